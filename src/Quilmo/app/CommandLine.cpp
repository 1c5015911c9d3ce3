#include "app/CommandLine.h"

namespace Quilmo::CommandLine {

std::optional<QString> commandMethod(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        for (const Flag& f : kCommandFlags)
            if (arguments[i] == QLatin1String(f.flag))
                return QString::fromLatin1(f.method);
    return std::nullopt;
}

bool wantsHelp(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
}

QString helpText()
{
    QString text = QStringLiteral("Usage: lumzo [IMAGE...]\n"
                                  "       lumzo COMMAND\n\n"
                                  "Starts Lumzo in the system tray and opens each IMAGE in an editor.\n\n"
                                  "Commands (sent to the running Lumzo, which is started when needed):\n");
    for (const Flag& f : kCommandFlags)
        text += QStringLiteral("  %1\n").arg(QString::fromLatin1(f.flag));
    text += QStringLiteral("\nFor scripts (need no display, start nothing):\n"
                           "  --read-code FILE   print the codes in an image file, one per line;\n"
                           "                     exit 0 with codes, 1 with none, 2 when FILE is not an image\n"
                           "  --read-text FILE   print the text read in an image file;\n"
                           "                     exit 0 with text, 1 with none, 2 when FILE is not an image\n");
    return text;
}

} // namespace Quilmo::CommandLine
