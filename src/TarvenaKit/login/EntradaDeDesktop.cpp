#include "login/EntradaDeDesktop.h"

namespace TarvenaKit::EntradaDeDesktop {
namespace {

// Characters that force an argument into double quotes.
bool reservado(QChar c)
{
    static const QString reservados = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reservados.contains(c);
}

// The string-type escapes every value of a desktop file takes.
QString escaparValor(const QString& s)
{
    QString out;
    for (const QChar c : s) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else
            out += c;
    }
    return out;
}

std::optional<QString> desescaparValor(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('\\')) {
            out += s[i];
            continue;
        }
        if (++i == s.size())
            return std::nullopt;
        switch (s[i].unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

std::optional<QString> execPara(const QString& programa)
{
    if (programa.isEmpty())
        return std::nullopt;
    bool citar = false;
    QString arg;
    for (const QChar c : programa) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
        if (reservado(c))
            citar = true;
        // Inside quotes these four take a backslash; a field code's percent is doubled always.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            arg += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            arg += QLatin1Char('%');
        arg += c;
    }
    return escaparValor(citar ? QLatin1Char('"') + arg + QLatin1Char('"') : arg);
}

std::optional<QString> programaDoExec(const QString& exec)
{
    const auto valor = desescaparValor(exec);
    if (!valor)
        return std::nullopt;
    const QString s = valor->trimmed();
    QString out;
    qsizetype i = 0;
    if (s.startsWith(QLatin1Char('"'))) {
        for (i = 1; i < s.size(); ++i) {
            const QChar c = s[i];
            if (c == QLatin1Char('"'))
                break;
            if (c == QLatin1Char('\\')) {
                if (++i == s.size())
                    return std::nullopt;
                out += s[i];
            } else if (c == QLatin1Char('%')) {
                if (++i == s.size() || s[i] != QLatin1Char('%'))
                    return std::nullopt;
                out += QLatin1Char('%');
            } else {
                out += c;
            }
        }
        if (i == s.size())
            return std::nullopt; // no closing quote
        return out;
    }
    for (; i < s.size() && s[i] != QLatin1Char(' '); ++i) {
        if (s[i] == QLatin1Char('%')) {
            if (++i == s.size() || s[i] != QLatin1Char('%'))
                return std::nullopt;
        }
        out += s[i];
    }
    return out.isEmpty() ? std::nullopt : std::optional<QString>(out);
}

} // namespace TarvenaKit::EntradaDeDesktop
