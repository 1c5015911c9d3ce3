/*
 * Tests global shortcuts that go through the desktop portal, from the command table to the menu. A
 * fake portal serves one end of a private bus and PortalHotKeys talks to it from the other, so the
 * answers arrive through the event loop and the tests wait for a state before checking. One test
 * has the portal accept the shortcuts and activates one; the other has it offer none and follows
 * how the menu changes.
 */
#include "app/AppDelegate.h"
#include "app/CommandTable.h"
#include "app/CommandWiring.h"
#include "hotkeys/AtalhoGlobal.h"
#include "hotkeys/PortalHotKeys.h"
#include "menu/StatusMenu.h"
#include "support/FakeHotKeyService.h"
#include "support/FakeShortcutsPortal.h"
#include "support/PrivateSessionBus.h"

#include <QTest>
#include <gtest/gtest.h>

using LumzoTest::FakeShortcutsPortal;
using Platform::HotKeys::PortalHotKeys;

namespace {
QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

// The portal's service on a private bus in place of the desktop's own, for one test.
struct PortalEnvironment {
    // The bus comes first because the portal and the key service are built on its two connections,
    // and it is destroyed after them.
    LumzoTest::PrivateSessionBus bus;
    FakeShortcutsPortal portal{bus.server()};
    PortalHotKeys keys{bus.client()};
    LumzoTest::ManualScheduler scheduler;
    // AtalhoGlobal keeps its environment for the whole program, so it has to be set before a
    // command is registered.
    PortalEnvironment() { TarvenaKit::AtalhoGlobal::usarAmbiente({&keys, scheduler.agendar()}); }
    // Runs before the members are destroyed, so AtalhoGlobal is not left pointing at keys once
    // they are gone.
    ~PortalEnvironment() { TarvenaKit::AtalhoGlobal::usarAmbiente({}); }
};
} // namespace

TEST(PortalShortcuts, TheSixCommandsGoToOneSessionAndAPressRunsItsCommand)
{
    PortalEnvironment env;
    ASSERT_TRUE(env.bus.ready());
    QStringList ran;
    const auto atalhos = Quilmo::Commands::registerHotkeys(
        Quilmo::Commands::table(), [&ran](const Quilmo::Commands::Command& command) -> std::function<void()> {
            return [&ran, name = text(command.name)] { ran << name; };
        });
    // Registering just starts the exchange with the portal; until the state is bound, neither the
    // session nor the shortcuts can be checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return env.keys.state() == PortalHotKeys::State::bound; }, 5000));

    // One session for the six commands, not one each. The assertion also makes the front() below
    // valid.
    ASSERT_EQ(env.portal.callsOf("CreateSession").size(), 1u);
    QStringList listed;
    const auto created = env.portal.callsOf("CreateSession").front();
    for (const auto& s : created.shortcuts)
        listed << s.id + " | " + s.description + " | " + s.trigger;
    EXPECT_EQ(listed, (QStringList{
                          "captureScreen | Capturar tela | CTRL+SHIFT+1", "captureArea | Capturar área | CTRL+SHIFT+2",
                          "captureWindow | Capturar janela | CTRL+SHIFT+3", "recordScreen | Gravar tela | CTRL+SHIFT+4",
                          "recordAudio | Gravar áudio | CTRL+SHIFT+5", "extractText | Extrair texto | CTRL+SHIFT+6"}));
    for (const auto& atalho : atalhos)
        EXPECT_TRUE(atalho->registrado()) << qPrintable(atalho->nome());

    // The portal names a shortcut by its id, which is the command's name, and not by its keys.
    env.portal.activate(env.portal.lastSession(), QStringLiteral("captureArea"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }, 5000));
    EXPECT_EQ(ran, QStringList{"captureArea"});
}

TEST(PortalShortcuts, WithoutThePortalTheMenuTellsHowToBindTheCommands)
{
    PortalEnvironment env;
    ASSERT_TRUE(env.bus.ready());
    // Has to come before the commands are registered, as that is when the portal gets asked.
    env.portal.offersShortcuts = false;
    Quilmo::AppDelegate controller{Quilmo::AppServices{nullptr, [] {}, [](int) {}, {}}};
    std::unique_ptr<QMenu> menu = Quilmo::StatusMenu::build(controller);
    // Empty handlers will do, since no key is pressed here. The result is kept so that each
    // shortcut can be asked later whether it was registered.
    const auto atalhos = Quilmo::Commands::registerHotkeys(
        Quilmo::Commands::table(), [](const Quilmo::Commands::Command&) { return std::function<void()>{}; });
    QAction* area = menu->findChild<QAction*>(QStringLiteral("captureArea"));
    QAction* hint = menu->findChild<QAction*>(QString::fromLatin1(Quilmo::StatusMenu::kKeysHint));
    QAction* qr = menu->findChild<QAction*>(QStringLiteral("readQRCode"));
    ASSERT_TRUE(area && hint && qr);

    // While the portal has not answered, the keys are expected to work.
    Quilmo::StatusMenu::willOpen(controller, *menu);
    EXPECT_EQ(area->text(), QStringLiteral("Capturar área"));
    EXPECT_EQ(area->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+2")));
    EXPECT_FALSE(hint->isVisible());

    // The refusal arrives through the bus as well, so the menu may change just after this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return env.keys.state() == PortalHotKeys::State::absent; }, 5000));
    for (const auto& atalho : atalhos)
        EXPECT_FALSE(atalho->registrado()) << qPrintable(atalho->nome());
    // The menu brings its rows up to date when it is about to open, so the call is repeated after
    // the state changes.
    Quilmo::StatusMenu::willOpen(controller, *menu);
    // Qt shows what follows the tab in the shortcut column, so the flag takes the place of the
    // key, and the real shortcut has to be empty.
    EXPECT_EQ(area->text(), QStringLiteral("Capturar área\tlumzo --capture-area"));
    EXPECT_TRUE(area->shortcut().isEmpty());
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(hint->isEnabled());
    // A row without a system-wide key keeps its plain title.
    EXPECT_EQ(qr->text(), QStringLiteral("Ler QR code"));
    // The rows still run their commands from the menu.
    EXPECT_TRUE(area->isEnabled());
}
