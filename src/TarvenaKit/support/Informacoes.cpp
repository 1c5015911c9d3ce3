/*
 * Gathers the facts for a support message from Qt, uname and a few system files. doApp reads the
 * sources and hands their text to sistemaDe and processadorDe, which only parse, so they can be
 * run on any text.
 */
#include "support/Informacoes.h"

#include "AppIdentity.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <sys/utsname.h>

namespace TarvenaKit {
namespace {

// A file that cannot be opened reads as empty, and the parsers then use their fallback. The limit
// bounds the read whatever the size of the file.
QString lerPequeno(const QString& caminho, qint64 limite = 64 * 1024)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(limite));
}

QString ouInterrogacao(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QStringLiteral("?") : t;
}

} // namespace

// PRETTY_NAME="Debian" with kernel "6.1" gives "Debian (Linux 6.1)". Without that entry the name
// is "Linux", and an empty kernel leaves out the brackets.
QString Informacoes::sistemaDe(const QString& osRelease, const QString& kernel)
{
    static const QRegularExpression pretty(QStringLiteral("^PRETTY_NAME=\"?([^\"\\n]*)\"?\\s*$"),
                                           QRegularExpression::MultilineOption);
    const QString nome = pretty.match(osRelease).captured(1).trimmed();
    QString out = nome.isEmpty() ? QStringLiteral("Linux") : nome;
    if (!kernel.trimmed().isEmpty())
        out += QLatin1String(" (Linux ") + kernel.trimmed() + QLatin1Char(')');
    return out;
}

// Takes the first "model name" line, though the text may repeat it for each core; with none the
// result is "?".
QString Informacoes::processadorDe(const QString& cpuinfo)
{
    static const QRegularExpression model(QStringLiteral("^model name\\s*:\\s*(.+)$"),
                                          QRegularExpression::MultilineOption);
    return ouInterrogacao(model.match(cpuinfo).captured(1));
}

Informacoes Informacoes::doApp()
{
    Informacoes info;
    info.nome = QString::fromLatin1(Platform::kAppName);
    info.versao = ouInterrogacao(QCoreApplication::applicationVersion());
    info.compilacao = info.versao;
    // If uname fails the kernel stays empty, and sistemaDe gives the distribution alone.
    utsname u{};
    const QString kernel = ::uname(&u) == 0 ? QString::fromUtf8(u.release) : QString();
    info.sistema = sistemaDe(lerPequeno(QStringLiteral("/etc/os-release")), kernel);
    info.modelo = ouInterrogacao(lerPequeno(QStringLiteral("/sys/devices/virtual/dmi/id/product_name"), 256));
    info.processador = processadorDe(lerPequeno(QStringLiteral("/proc/cpuinfo")));
    // Turns a locale name such as pt_BR into pt-BR.
    info.idioma = ouInterrogacao(QLocale().name().replace(QLatin1Char('_'), QLatin1Char('-')));
    return info;
}

} // namespace TarvenaKit
