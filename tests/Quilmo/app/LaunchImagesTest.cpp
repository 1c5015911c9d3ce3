/*
 * Checks the two ways an image file gets into the program: launch arguments and the open dialog.
 * LaunchImages::read() takes the arguments and reports through two callbacks, one for decoded
 * images and one for a notice on each argument it skips. The dialog is configured and inspected
 * without being shown.
 */
#include "app/LaunchImages.h"
#include "app/OpenImageDialog.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString writeImage(const QTemporaryDir& dir, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

// A file that exists and can be read but is not an image, and whose name has no suffix to give
// that away.
QString writeText(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    (void)file.open(QIODevice::WriteOnly);
    file.write("root:x:0:0:root:/root:/bin/bash\n");
    return path;
}
} // namespace

TEST(LaunchImages, OpensTheImagesAndNamesEverySkippedArgument)
{
    QTemporaryDir dir;
    const QString png = writeImage(dir, "a.png", {32, 20});
    const QString missing = dir.filePath("missing.png");
    const QString text = writeText(dir, "passwd");
    const QString jpeg = writeImage(dir, "b.jpg", {64, 48});

    std::vector<QSize> opened;
    QStringList notices;
    // Notices keep the order of the arguments, and a bad argument does not stop the later ones:
    // the JPEG at the end still opens. A folder counts as "not an image", not as missing, and a
    // lone "-" is an unknown option, not standard input. The program name gets no notice.
    Quilmo::LaunchImages::read(
        {"lumzo", "--bogus", png, missing, text, dir.path(), "-", jpeg},
        [&](const QImage& image) { opened.push_back(image.size()); },
        [&](const QString& notice) { notices << notice; });

    EXPECT_EQ(opened, (std::vector<QSize>{{32, 20}, {64, 48}}));
    EXPECT_EQ(notices, (QStringList{
                           "--bogus: unknown option, skipped",
                           missing + ": no such file, skipped",
                           text + ": not an image, skipped",
                           dir.path() + ": not an image, skipped",
                           "-: unknown option, skipped",
                       }));
}

TEST(OpenImageDialog, StartsOnEveryImageTheDecoderReadsUnderAPlainLabel)
{
    QFileDialog dialog;
    Quilmo::OpenImageDialog::configure(dialog);
    const QStringList filters = dialog.nameFilters();
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(dialog.selectedNameFilter(), filters[0]);
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("Imagens ("))) << filters[0].toStdString();
    // The space or bracket after the pattern matters: without it "*.tif" would be found inside
    // "*.tiff" and a missing entry would go unseen.
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif", "*.ppm", "*.tif", "*.tiff"})
        EXPECT_TRUE(filters[0].contains(QLatin1String(pattern) + QLatin1Char(' ')) ||
                    filters[0].contains(QLatin1String(pattern) + QLatin1Char(')')))
            << pattern;
    EXPECT_EQ(filters[1], QStringLiteral("Todos os arquivos (*)"));
    // No label of another system's formats.
    for (const QString& filter : filters)
        for (const char* word : {"Windows", "Mac", "OS X", "Microsoft"})
            EXPECT_FALSE(filter.contains(QLatin1String(word), Qt::CaseInsensitive)) << filter.toStdString();
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Abrir imagem…"));
}
