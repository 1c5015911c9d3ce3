/*
 * Reads what the process arguments ask for and builds the --help and --version texts, leaving the
 * printing and exiting to the caller. A command flag is looked up in a command table and becomes a
 * bus method name; the overloads without a table use Commands::table(), so lookup and help draw on
 * the same rows.
 */
#include "app/CommandLine.h"

#include "app/Version.h"

namespace Quilmo::CommandLine {

namespace {
QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

// An omitted `b` is empty and is left out of the comparison, otherwise an empty argument would
// count as a match.
bool hasOption(const QStringList& arguments, const QString& a, const QString& b = {})
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i] == a || (!b.isEmpty() && arguments[i] == b))
            return true;
    return false;
}
} // namespace

std::optional<QString> commandMethod(const QStringList& arguments, std::span<const Commands::Command> table)
{
    // Index 0 is the program path. Arguments form the outer loop, so their order decides, not the
    // table's: "--quit --capture-area" gives "Quit".
    for (qsizetype i = 1; i < arguments.size(); ++i)
        for (const Commands::Command& command : table)
            if (!command.flag.empty() && !command.busMethod.empty() && arguments[i] == text(command.flag))
                return text(command.busMethod);
    return std::nullopt;
}

std::optional<QString> commandMethod(const QStringList& arguments)
{
    return commandMethod(arguments, Commands::table());
}

bool wantsHelp(const QStringList& arguments)
{
    return hasOption(arguments, QStringLiteral("--help"), QStringLiteral("-h"));
}

bool wantsVersion(const QStringList& arguments)
{
    return hasOption(arguments, QStringLiteral("--version"));
}

QString versionText()
{
    return QStringLiteral("lumzo %1\n").arg(QString::fromLatin1(kVersion));
}

QString helpText(std::span<const Commands::Command> table)
{
    // Two spaces, 18 padded characters and one space start the descriptions at column 21, as "
    // --read-code FILE   " does below. A longer flag is not cut; it pushes its description right.
    constexpr qsizetype kFlagWidth = 18; // the descriptions line up with those of the script flags
    QString out = QStringLiteral("Usage: lumzo [IMAGE...]\n"
                                 "       lumzo COMMAND\n\n"
                                 "Starts Lumzo in the system tray and opens each IMAGE in an editor.\n\n"
                                 "Commands (sent to the running Lumzo, which is started when needed):\n");
    for (const Commands::Command& command : table) {
        // The same two conditions as in commandMethod, so help lists just the flags that it
        // accepts.
        if (command.flag.empty() || command.busMethod.empty())
            continue;
        out += QStringLiteral("  ") + text(command.flag).leftJustified(kFlagWidth) + QLatin1Char(' ') +
               text(command.help) + QLatin1Char('\n');
    }
    out += QStringLiteral("\nFor scripts (need no display, start nothing):\n"
                          "  --read-code FILE   print the codes in an image file, one per line;\n"
                          "                     exit 0 with codes, 1 with none, 2 when FILE is not an image\n"
                          "  --read-text FILE   print the text read in an image file;\n"
                          "                     exit 0 with text, 1 with none, 2 when FILE is not an image\n"
                          "\n"
                          "  --help, -h         print this help and exit\n"
                          "  --version          print the version and exit\n");
    return out;
}

QString helpText()
{
    return helpText(Commands::table());
}

} // namespace Quilmo::CommandLine
