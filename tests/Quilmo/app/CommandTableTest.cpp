/*
 * Holds the command table to its promise that one entry is enough to give a command its flag, help
 * line, menu row, global key and bus method. The fixture adds a made-up command to a copy of the
 * table and passes that copy to the code that builds each of these. Handlers that note the
 * command's name in a shared list show which command ran, so the list is cleared between the
 * stages. Further tests check the real table for duplicates, its keys and its handlers, and the
 * help and version flags.
 */
#include "app/CommandTable.h"
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/CommandWiring.h"
#include "hotkeys/AtalhoGlobal.h"
#include "menu/StatusMenu.h"
#include "support/FakeHotKeyService.h"
#include "support/PrivateSessionBus.h"

#include <QDBusPendingCall>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using Quilmo::AppDelegate;
using Quilmo::Commands::Command;
using Quilmo::Commands::MenuGroup;
using Quilmo::Commands::RowKind;

namespace {
// The length is passed along because a string_view need not end in a NUL.
QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

// The program's table with one more command, written in that one place only.
std::vector<Command> tableWithANewCommand()
{
    const auto table = Quilmo::Commands::table();
    std::vector<Command> extended(table.begin(), table.end());
    // Appended last, so its key is also the last one registered, which the key test relies on.
    // Ctrl+Shift+9 stays clear of the real keys, which use 1 to 6.
    extended.push_back({"testCommand", "TestCommand", "--test-command", "run the test command", "Comando de teste",
                        MenuGroup::images, RowKind::plain,
                        QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_9)});
    return extended;
}

// The fake hotkey environment is declared first, so it is in place before the controller is built
// and outlives it.
struct CommandsFixture : ::testing::Test {
    LumzoTest::FakeHotKeyEnvironment hotkeys;
    AppDelegate controller{Quilmo::AppServices{nullptr, [] {}, [](int) {}}};
    std::vector<Command> table = tableWithANewCommand();
    QStringList ran;

    // Each command runs by recording its name.
    Quilmo::Commands::HandlerFor recordingHandlers()
    {
        // The name is copied into the handler, which may run long after the reference to the
        // command is gone.
        return [this](const Command& command) { return [this, name = text(command.name)] { ran << name; }; };
    }
    std::unique_ptr<QMenu> buildMenu() { return Quilmo::StatusMenu::build(controller, table, recordingHandlers()); }
};
} // namespace

TEST_F(CommandsFixture, ACommandInTheTableReachesTheFlagsTheHelpTheMenuTheBusAndTheKeys)
{
    // Flags and --help.
    const QString help = Quilmo::CommandLine::helpText(table);
    for (const Command& command : table) {
        if (command.flag.empty())
            continue;
        // The extended table is passed in, so the lookup cannot succeed through a fixed list of
        // flags.
        EXPECT_EQ(Quilmo::CommandLine::commandMethod({"lumzo", text(command.flag)}, table), text(command.busMethod));
        // The space after the flag keeps a longer flag with the same beginning from passing for
        // this one.
        EXPECT_TRUE(help.contains(text(command.flag) + QLatin1Char(' '))) << command.flag;
        EXPECT_TRUE(help.contains(text(command.help))) << command.help;
    }

    // The menu: a row per command, which runs that command.
    const auto menu = buildMenu();
    for (const Command& command : table) {
        if (!command.menuTitle)
            continue;
        const QString name = text(command.name);
        // The delayed captures row opens a submenu, so it is found as a QMenu and stood for by
        // that menu's own action; the other rows are plain actions.
        QAction* row = command.kind == RowKind::delayedCaptures ? menu->findChild<QMenu*>(name)->menuAction()
                                                                : menu->findChild<QAction*>(name);
        ASSERT_TRUE(row) << command.name;
        // findChild() also looks inside submenus, so this makes sure that the row is in the menu
        // itself.
        EXPECT_EQ(menu->actions().contains(row), true) << command.name;
    }
    QAction* added = menu->findChild<QAction*>(QStringLiteral("testCommand"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->text(), QStringLiteral("Comando de teste"));
    EXPECT_EQ(added->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+9")));
    EXPECT_TRUE(added->isVisible());
    added->trigger();
    // The handler may run after trigger() has returned, so the test lets the event loop turn until
    // a name arrives.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }, 2000));
    EXPECT_EQ(ran, QStringList{"testCommand"});

    // The system-wide keys: every command that has one, in table order, each running its command.
    ran.clear();
    // The result is kept because the press below takes the key's number from its last entry, the
    // added command.
    const auto keys = Quilmo::Commands::registerHotkeys(table, recordingHandlers());
    std::vector<QKeyCombination> expected;
    for (const Command& command : table)
        if (Quilmo::Commands::hasKey(command.hotkey))
            expected.push_back(command.hotkey);
    std::vector<QKeyCombination> grabbed;
    for (const auto& attempt : hotkeys.service.attempts)
        grabbed.push_back(attempt.keys);
    // Comparing whole lists also catches a key grabbed twice, in another order or for a command
    // without one.
    EXPECT_EQ(grabbed, expected);
    ASSERT_FALSE(keys.empty());
    EXPECT_TRUE(hotkeys.service.press({TarvenaKit::AtalhoGlobal::kAssinatura, keys.back()->numero()}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }, 2000));
    EXPECT_EQ(ran, QStringList{"testCommand"});

    // The bus: every command that has a method, and that method runs it.
    ran.clear();
    const auto handlers = Quilmo::Commands::busHandlers(table, recordingHandlers());
    for (const Command& command : table) {
        if (!command.busMethod.empty()) {
            EXPECT_TRUE(handlers.contains(text(command.busMethod))) << command.busMethod;
        }
    }
    // A private bus keeps the test away from the desktop's session bus and from a running copy of
    // the program.
    LumzoTest::PrivateSessionBus bus;
    ASSERT_TRUE(bus.ready());
    QObject owner;
    ASSERT_TRUE(Platform::CommandBus::exportOn(bus.server(), &owner, handlers));
    const QDBusMessage call = QDBusMessage::createMethodCall(
        bus.server().baseService(), QString::fromLatin1(Platform::CommandBus::kPath),
        QString::fromLatin1(Platform::CommandBus::kInterface), QStringLiteral("TestCommand"));
    // Caller and handler live in the same thread, so a blocking call would keep the handler from
    // being served. The call is started without waiting and the loop below serves it.
    QDBusPendingCall pending = bus.client().asyncCall(call, 5000);
    // The reply and the handler's run can come in either order, so both are awaited.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished() && !ran.isEmpty(); }, 5000));
    EXPECT_FALSE(pending.isError()) << pending.error().message().toStdString();
    EXPECT_EQ(ran, QStringList{"testCommand"});
}

TEST(CommandTable, NamesFlagsAndMethodsAreEachOnceAndTheKeysAreTheSix)
{
    // Each value is looked up before it is added, so the second use of a name, method or flag is
    // what fails. Empty methods and flags are left out, as several commands may lack them.
    QSet<QString> names, methods, flags;
    for (const Command& command : Quilmo::Commands::table()) {
        EXPECT_FALSE(names.contains(text(command.name))) << command.name;
        names << text(command.name);
        if (!command.busMethod.empty()) {
            EXPECT_FALSE(methods.contains(text(command.busMethod))) << command.busMethod;
            methods << text(command.busMethod);
            // A bus command is also a flag with its help line, so scripts reach every one.
            EXPECT_TRUE(command.flag.starts_with("--")) << command.name;
            EXPECT_FALSE(command.help.empty()) << command.name;
        }
        if (!command.flag.empty()) {
            EXPECT_FALSE(flags.contains(text(command.flag))) << command.flag;
            flags << text(command.flag);
        }
    }
    // Ctrl+Shift+1 to 6, in this order; reading a QR code has none.
    QStringList keyed;
    // QKeySequence writes portable text by default, so the expected strings hold in any language.
    for (const Command& command : Quilmo::Commands::table())
        if (Quilmo::Commands::hasKey(command.hotkey))
            keyed << text(command.name) + QLatin1Char('=') + QKeySequence(command.hotkey).toString();
    EXPECT_EQ(keyed,
              (QStringList{"captureScreen=Ctrl+Shift+1", "captureArea=Ctrl+Shift+2", "captureWindow=Ctrl+Shift+3",
                           "recordScreen=Ctrl+Shift+4", "recordAudio=Ctrl+Shift+5", "extractText=Ctrl+Shift+6"}));
}

TEST(CommandTable, EveryCommandOfTheControllerRunsSomething)
{
    AppDelegate controller{Quilmo::AppServices{nullptr, [] {}, [](int) {}}};
    // The delayed captures row just opens a submenu and has no handler of its own; each other row
    // must have one.
    for (const Command& command : Quilmo::Commands::table())
        EXPECT_EQ(bool(controller.handlerFor(command)), command.kind != RowKind::delayedCaptures) << command.name;
    // A name the controller does not know gives an empty handler, which callers can test before
    // calling.
    const Command unknown{"noSuchCommand", {}, {}, {}, nullptr};
    EXPECT_FALSE(controller.handlerFor(unknown));
}

TEST(CommandLine, HelpAndVersion)
{
    struct Case {
        QStringList arguments;
        bool help, version;
    };
    // The flags count anywhere after the program path, so "a.png --version" still asks for the
    // version.
    const Case cases[] = {
        {{"lumzo"}, false, false},
        {{"lumzo", "--help"}, true, false},
        {{"lumzo", "-h"}, true, false},
        {{"lumzo", "--version"}, false, true},
        {{"lumzo", "a.png", "--version"}, false, true},
        {{"--version"}, false, false}, // the program path itself is never a flag
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quilmo::CommandLine::wantsHelp(c.arguments), c.help) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(Quilmo::CommandLine::wantsVersion(c.arguments), c.version) << c.arguments.join(' ').toStdString();
    }
    EXPECT_TRUE(Quilmo::CommandLine::versionText().startsWith(QStringLiteral("lumzo ")));
    // The text carries its own line end, so whoever prints it need not add one.
    EXPECT_TRUE(Quilmo::CommandLine::versionText().endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(Quilmo::CommandLine::helpText().contains(QStringLiteral("--version")));
}
