/*
 * Drives PortalHotKeys against a fake shortcuts portal on a private session bus, from registering
 * keys to receiving their presses. Program holds the service under test and records what its press
 * and failure handlers report, while the fake portal records the calls it gets and sends
 * activations. Registration only queues work: the session and its bindings are settled through the
 * event loop, so the tests wait for a State before they send presses. Where something must not
 * happen, they drain the bus before they check the records.
 */
#include "hotkeys/PortalHotKeys.h"

#include "support/FakeShortcutsPortal.h"
#include "support/PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

using LumzoTest::FakeShortcutsPortal;
using Platform::HotKeys::Handle;
using Platform::HotKeys::HotKey;
using Platform::HotKeys::HotKeyId;
using Platform::HotKeys::kOk;
using Platform::HotKeys::kRefused;
using Platform::HotKeys::kUnavailable;
using Platform::HotKeys::PortalHotKeys;
using State = Platform::HotKeys::PortalHotKeys::State;

namespace {
constexpr std::uint32_t kSig = 0x5452564E;

// The name doubles as the shortcut id that the portal sees and sends back with a press. Names and
// descriptions are read as UTF-8, which the accented descriptions need.
HotKey key(const char* name, const char* description, Qt::Key k,
           Qt::KeyboardModifiers modifiers = Qt::ControlModifier | Qt::ShiftModifier)
{
    return {QKeyCombination(modifiers, k), QString::fromUtf8(name), QString::fromUtf8(description)};
}

// The program's side: the service on the client connection, the presses and refusals it reported.
struct Program {
    explicit Program(QDBusConnection bus) : keys(bus)
    {
        // Both handlers capture this, so a Program has to stay at the address where it was built.
        keys.installHandler([this](HotKeyId id) {
            // Only the number is kept, since the keys registered here share the signature kSig.
            pressed.push_back(id.id);
            return true;
        });
        // Refusals arrive by handle, not by key number; a second one for the same handle would
        // overwrite the first.
        keys.installFailureHandler([this](Handle h, int status) { refused[h] = status; });
    }
    // A status of kOk only means that the key was accepted for now. The portal's verdict comes
    // later, and a refusal then shows up in refused under the returned handle.
    Handle add(const HotKey& k, std::uint32_t number)
    {
        Handle h = 0;
        EXPECT_EQ(keys.registerHotKey(k, {kSig, number}, h), kOk) << qPrintable(k.name);
        return h;
    }
    bool settle(State state)
    {
        // Processes events while it waits and gives false if the state is not reached within five
        // seconds.
        return QTest::qWaitFor([&] { return keys.state() == state; }, 5000);
    }

    PortalHotKeys keys;
    std::vector<std::uint32_t> pressed;
    std::map<Handle, int> refused;
};

// Lets signals already on the bus arrive.
void drain()
{
    // There is no event to wait for when nothing should arrive, so this is a fixed span that keeps
    // the loop running.
    QTest::qWait(100);
}
} // namespace

TEST(PortalHotKeys, TriggersAreSpelledAsThePortalReadsThem)
{
    // The expected order puts ALT before SHIFT even though the case names Shift first. Letters are
    // lower case, and keys go by their X symbol names, so PageDown is spelled Next.
    const struct {
        QKeyCombination keys;
        const char* trigger;
    } cases[] = {
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_1), "CTRL+SHIFT+1"},
        {QKeyCombination(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_Escape), "CTRL+LOGO+Escape"},
        {QKeyCombination(Qt::AltModifier, Qt::Key_A), "ALT+a"},
        {QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_F12), "ALT+SHIFT+F12"},
        {QKeyCombination(Qt::NoModifier, Qt::Key_Print), "Print"},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_PageDown), "CTRL+Next"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::HotKeys::portalTrigger(c.keys), QString::fromLatin1(c.trigger)) << c.trigger;
}

TEST(PortalHotKeys, OneSessionCarriesTheKeysOfOneTurnAndPressesComeBackForIt)
{
    LumzoTest::PrivateSessionBus bus;
    ASSERT_TRUE(bus.ready());
    // The portal and the program sit on separate connections, so the program sees the portal as
    // another sender on the bus.
    FakeShortcutsPortal portal(bus.server());
    Program program(bus.client());
    // Both keys are added before the loop runs again, which is why a single CreateSession call is
    // expected to carry the two of them in the order they were added.
    const Handle area = program.add(key("captureArea", "Capturar área", Qt::Key_2), 2);
    program.add(key("extractText", "Extrair texto", Qt::Key_6), 6);
    ASSERT_TRUE(program.settle(State::bound));
    EXPECT_TRUE(program.keys.available());

    ASSERT_EQ(portal.callsOf("CreateSession").size(), 1u);
    const auto created = portal.callsOf("CreateSession").front();
    EXPECT_EQ(created.options.value("session_handle_token").toString(), QStringLiteral("lumzo"));
    ASSERT_EQ(created.shortcuts.size(), 2u);
    EXPECT_EQ(created.shortcuts[0].id, QStringLiteral("captureArea"));
    EXPECT_EQ(created.shortcuts[0].description, QStringLiteral("Capturar área"));
    EXPECT_EQ(created.shortcuts[0].trigger, QStringLiteral("CTRL+SHIFT+2"));
    EXPECT_EQ(created.shortcuts[1].id, QStringLiteral("extractText"));
    // The documented flow binds them too, in the session just made.
    ASSERT_EQ(portal.callsOf("BindShortcuts").size(), 1u);
    EXPECT_EQ(portal.callsOf("BindShortcuts").front().session, portal.lastSession());
    EXPECT_EQ(portal.callsOf("BindShortcuts").front().shortcuts.size(), 2u);
    EXPECT_EQ(program.keys.session(), portal.lastSession());

    portal.activate(portal.lastSession(), QStringLiteral("captureArea"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.pressed.empty(); }, 5000));
    EXPECT_EQ(program.pressed, std::vector<std::uint32_t>{2});

    // Not ours: another session, a forged sender, an id we never gave, a key given back. The
    // portal's last press comes after all of them (the forged one is made to reach the bus first
    // by a call on the forger's own connection), so it must be the only one that counts.
    program.pressed.clear();
    // Gives the key back while the session still holds it, so a later captureArea activation must
    // be dropped on the program's side.
    program.keys.unregisterHotKey(area);
    portal.activate(portal.lastSession() + QStringLiteral("x"), QStringLiteral("extractText"));
    QDBusConnection forger = bus.another();
    portal.activate(portal.lastSession(), QStringLiteral("extractText"), forger);
    forger.interface()->isServiceRegistered(QLatin1String(FakeShortcutsPortal::kService));
    portal.activate(portal.lastSession(), QStringLiteral("recordScreen"));
    portal.activate(portal.lastSession(), QStringLiteral("captureArea"));
    portal.activate(portal.lastSession(), QStringLiteral("extractText"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.pressed.empty(); }, 5000));
    drain();
    // A single 6 is the genuine press. Had the forged activation or the one for the other session
    // counted, there would be more than one 6, and a press of the returned key would have added a
    // 2.
    EXPECT_EQ(program.pressed, std::vector<std::uint32_t>{6});
    EXPECT_TRUE(program.refused.empty());
}

TEST(PortalHotKeys, AKeyAddedLaterMakesANewSessionWithEveryKeyAndAKnownOneNone)
{
    LumzoTest::PrivateSessionBus bus;
    ASSERT_TRUE(bus.ready());
    FakeShortcutsPortal portal(bus.server());
    Program program(bus.client());
    program.add(key("captureScreen", "Capturar tela", Qt::Key_1), 1);
    ASSERT_TRUE(program.settle(State::bound));
    const QString first = portal.lastSession();

    const Handle stop = program.add(
        key("stopRecording", "Parar a gravação", Qt::Key_Escape, Qt::ControlModifier | Qt::MetaModifier), 7);
    // The state may still read bound from the first session, so waiting for it alone could succeed
    // too early. The second BindShortcuts call shows that the new session is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal.callsOf("BindShortcuts").size() == 2; }, 5000));
    ASSERT_TRUE(program.settle(State::bound));
    // The new session takes the same token, so the desktop files the keys where it did before.
    EXPECT_EQ(portal.closedSessions, QStringList{first});
    EXPECT_EQ(portal.lastSession(), first);
    const auto second = portal.callsOf("CreateSession").back();
    ASSERT_EQ(second.shortcuts.size(), 2u);
    EXPECT_EQ(second.shortcuts[0].id, QStringLiteral("captureScreen"));
    EXPECT_EQ(second.shortcuts[1].id, QStringLiteral("stopRecording"));
    EXPECT_EQ(second.shortcuts[1].trigger, QStringLiteral("CTRL+LOGO+Escape"));

    // Given back and taken again (the next recording): the session already holds it.
    program.keys.unregisterHotKey(stop);
    program.add(key("stopRecording", "Parar a gravação", Qt::Key_Escape, Qt::ControlModifier | Qt::MetaModifier), 8);
    portal.activate(portal.lastSession(), QStringLiteral("stopRecording"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.pressed.empty(); }, 5000));
    // The press must carry 8, the number of the latest registration, and not the 7 that the same
    // shortcut had before.
    EXPECT_EQ(program.pressed, std::vector<std::uint32_t>{8});
    EXPECT_EQ(portal.callsOf("CreateSession").size(), 2u);
}

TEST(PortalHotKeys, TheBindingsAnswerDecidesWhichKeysStay)
{
    // An empty list: the desktop took the keys when the session was made. A list: what it names.
    const struct {
        QStringList answered;
        std::vector<std::uint32_t> refusedNumbers;
    } cases[] = {
        {{}, {}},
        {{QStringLiteral("captureScreen")}, {2}},
    };
    for (const auto& c : cases) {
        LumzoTest::PrivateSessionBus bus;
        ASSERT_TRUE(bus.ready());
        FakeShortcutsPortal portal(bus.server());
        portal.boundIds = c.answered;
        Program program(bus.client());
        // The failure handler reports handles, so this map turns them back into the key numbers
        // that the cases list.
        std::map<Handle, std::uint32_t> numbers;
        numbers[program.add(key("captureScreen", "Capturar tela", Qt::Key_1), 1)] = 1;
        numbers[program.add(key("captureArea", "Capturar área", Qt::Key_2), 2)] = 2;
        ASSERT_TRUE(program.settle(State::bound));
        std::vector<std::uint32_t> refused;
        for (const auto& [handle, status] : program.refused) {
            EXPECT_EQ(status, kRefused);
            refused.push_back(numbers[handle]);
        }
        EXPECT_EQ(refused, c.refusedNumbers) << c.answered.join(',').toStdString();
        EXPECT_TRUE(program.keys.available());

        portal.activate(portal.lastSession(), QStringLiteral("captureArea"));
        portal.activate(portal.lastSession(), QStringLiteral("captureScreen"));
        // An empty answer refuses nothing and leaves 2 - 0 = 2 presses to wait for. An answer that
        // names only captureScreen refuses key 2 and leaves 2 - 1 = 1.
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.pressed.size() == 2 - c.refusedNumbers.size(); }, 5000));
        drain();
        // Checked again after draining, because the wait ends as soon as the count is reached and
        // would miss a press that came later.
        EXPECT_EQ(program.pressed.size(), 2 - c.refusedNumbers.size());
    }
}

TEST(PortalHotKeys, WithoutTheInterfaceOrWithTheSessionTurnedDownThereAreNoKeys)
{
    // The three ways to end without keys: the interface is not offered, creating the session is
    // turned down, or the session is made and binding is turned down. A portal response other than
    // 0 means the request did not succeed.
    const struct {
        bool offers;
        uint createResponse;
        uint bindResponse;
        State state;
        int status;
    } cases[] = {
        {false, 0, 0, State::absent, kUnavailable},
        {true, 1, 0, State::refused, kRefused},
        {true, 0, 2, State::refused, kRefused},
    };
    for (const auto& c : cases) {
        LumzoTest::PrivateSessionBus bus;
        ASSERT_TRUE(bus.ready());
        FakeShortcutsPortal portal(bus.server());
        portal.offersShortcuts = c.offers;
        portal.createResponse = c.createResponse;
        portal.bindResponse = c.bindResponse;
        Program program(bus.client());
        // Registered while the probe is still out: accepted, then turned down.
        const Handle h = program.add(key("captureScreen", "Capturar tela", Qt::Key_1), 1);
        ASSERT_TRUE(program.settle(c.state));
        EXPECT_FALSE(program.keys.available());
        // Comparing the whole map also checks that no other handle was reported.
        EXPECT_EQ(program.refused, (std::map<Handle, int>{{h, c.status}}));
        // Later ones are refused at once, and nothing asks the user again.
        Handle later = 0;
        // Once the state is settled, the refusal is the return value itself, with the same status
        // that the failure handler gave for the first key.
        EXPECT_EQ(program.keys.registerHotKey(key("captureArea", "Capturar área", Qt::Key_2), {kSig, 2}, later),
                  c.status);
        drain();
        // At most one call: a session that was turned down has already used it, and the second
        // registration must not add another.
        EXPECT_LE(portal.callsOf("CreateSession").size(), 1u);
    }
}
