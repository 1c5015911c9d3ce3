#include "app/OpenImageDialog.h"

#include "common/Texts.h"

#include <QFileDialog>
#include <QImageReader>
#include <QMimeDatabase>
#include <set>

namespace Quilmo::OpenImageDialog {

using QuilmoCore::tx;

QStringList imagePatterns()
{
    // The desktop's type list knows each format's usual names; a format it has no entry for
    // is still offered under its own name.
    std::set<QString> patterns;
    const QMimeDatabase types;
    for (const QByteArray& name : QImageReader::supportedMimeTypes())
        for (const QString& pattern : types.mimeTypeForName(QString::fromLatin1(name)).globPatterns())
            if (pattern.startsWith(QLatin1String("*.")))
                patterns.insert(pattern.toLower());
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.insert(QStringLiteral("*.") + QString::fromLatin1(format).toLower());
    return QStringList(patterns.begin(), patterns.end());
}

void configure(QFileDialog& dialog)
{
    dialog.setWindowTitle(tx("Abrir imagem…"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // One filter of every image, named plainly: the per-format labels of the type list name
    // other operating systems, and a per-format list would start the user on one format only.
    const QString images =
        tx("Imagens") + QStringLiteral(" (") + imagePatterns().join(QLatin1Char(' ')) + QLatin1Char(')');
    const QString everything = tx("Todos os arquivos") + QStringLiteral(" (*)");
    dialog.setNameFilters({images, everything});
    dialog.selectNameFilter(images);
}

} // namespace Quilmo::OpenImageDialog
