/*
 * Drives AtalhoGlobal against a fake key service and a fake scheduler, so presses, refusals and
 * retries happen only when a test asks for them. A shortcut registers its key on construction, and
 * a refused attempt leaves a retry with the scheduler. A press is matched by signature and number
 * and its callback is queued, so a test must deliver posted events before it sees the effect.
 * Releasing or unregistering a shortcut has to disarm whatever is still queued or pending for it.
 */
#include "hotkeys/AtalhoGlobal.h"

#include "support/FakeHotKeyService.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

using LumzoTest::FakeHotKeyEnvironment;
using Platform::HotKeys::HotKeyId;
using Platform::HotKeys::kBadAccess;
using Platform::HotKeys::kOk;
using TarvenaKit::AtalhoGlobal;

namespace {
constexpr std::uint32_t kTRVN = 0x5452564E;
constexpr QKeyCombination kCtrlShift1(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_1);
constexpr QKeyCombination kCtrlShift2(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_2);
constexpr QKeyCombination kCtrlSuperEsc(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_Escape);

// Delivers what is waiting in Qt's queue for every receiver, without running an event loop. This
// lets a test look at the state between a press and its callback.
void runPosted()
{
    QCoreApplication::sendPostedEvents(nullptr, 0);
}
} // namespace

TEST(AtalhoGlobal, NumbersFollowOneAnotherAndNameTheKey)
{
    // Declared before the shortcuts so that it is destroyed after them: a shortcut that goes away
    // still unregisters its key with this service.
    FakeHotKeyEnvironment env;
    AtalhoGlobal first(kCtrlShift1, QStringLiteral("Ctrl+Shift+1"), [] {});
    AtalhoGlobal second(kCtrlSuperEsc, [] {});
    // Only the difference is checked, because other tests in the same process may have used up
    // numbers already.
    EXPECT_EQ(second.numero(), first.numero() + 1);
    // Without a name of its own, a shortcut is named as the desktop's settings write its keys.
    EXPECT_EQ(second.nome(), QStringLiteral("Ctrl+Super+Esc"));
    EXPECT_EQ(AtalhoGlobal::nomeDe(kCtrlShift1), QStringLiteral("Ctrl+Shift+1"));
    // The combined flags carry no order of their own, so the name follows a fixed one: Ctrl, Alt,
    // Shift, Super, then the key.
    EXPECT_EQ(AtalhoGlobal::nomeDe(QKeyCombination(
                  Qt::MetaModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, Qt::Key_F4)),
              QStringLiteral("Ctrl+Alt+Shift+Super+F4"));
    EXPECT_EQ(AtalhoGlobal::kAssinatura, kTRVN);
    ASSERT_EQ(env.service.attempts.size(), 2u);
    EXPECT_EQ(env.service.attempts[0].id, (HotKeyId{kTRVN, first.numero()}));
    EXPECT_EQ(env.service.attempts[0].keys, kCtrlShift1);
    EXPECT_EQ(env.service.attempts[1].keys, kCtrlSuperEsc);
    EXPECT_EQ(env.service.attempts[1].id, (HotKeyId{kTRVN, second.numero()}));
    EXPECT_TRUE(first.registrado());
    // One handler for the whole process.
    EXPECT_EQ(env.service.installs, 1);
}

TEST(AtalhoGlobal, APressRunsTheCallbackAfterTheHandlerReturns)
{
    FakeHotKeyEnvironment env;
    int first = 0, second = 0;
    AtalhoGlobal a(kCtrlShift1, QStringLiteral("Ctrl+Shift+1"), [&] { ++first; });
    AtalhoGlobal b(kCtrlShift2, QStringLiteral("Ctrl+Shift+2"), [&] { ++second; });

    // The press reports true as soon as the shortcut is recognised, although its callback has not
    // run yet.
    EXPECT_TRUE(env.service.press({kTRVN, b.numero()}));
    EXPECT_EQ(second, 0) << "the callback must not run inside the platform's handler";
    runPosted();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);

    // Another program's signature, or a number nobody has: not ours.
    EXPECT_FALSE(env.service.press({0x41424344, a.numero()}));
    EXPECT_FALSE(env.service.press({kTRVN, b.numero() + 1000}));
    runPosted();
    EXPECT_EQ(first, 0);
}

TEST(AtalhoGlobal, AReleasedShortcutNeverFires)
{
    FakeHotKeyEnvironment env;
    int fired = 0;
    auto shortcut = std::make_unique<AtalhoGlobal>(kCtrlShift1, QStringLiteral("Ctrl+Shift+1"), [&] { ++fired; });
    const std::uint32_t number = shortcut->numero();
    // Only one key is registered at this point, so the first entry is its handle. It must be read
    // now, since the release below takes the key away.
    const auto handle = env.service.registered.begin()->first;

    // Pressed, then released before the queued callback runs.
    EXPECT_TRUE(env.service.press({kTRVN, number}));
    // The callback is already queued here. Destroying the shortcut has to cancel it, or it would
    // run for an object that no longer exists.
    shortcut.reset();
    runPosted();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(env.service.unregistered, std::vector<Platform::HotKeys::Handle>{handle});
    EXPECT_FALSE(env.service.press({kTRVN, number}));
}

TEST(AtalhoGlobal, ACallbackMayReleaseItsOwnShortcut)
{
    FakeHotKeyEnvironment env;
    std::unique_ptr<AtalhoGlobal> shortcut;
    int fired = 0;
    shortcut = std::make_unique<AtalhoGlobal>(kCtrlSuperEsc, QStringLiteral("Ctrl+Super+Esc"), [&] {
        ++fired;
        // This destroys the shortcut while its own callback is running, so the code that made the
        // call must not touch the object afterwards.
        shortcut.reset();
    });
    env.service.press({kTRVN, shortcut->numero()});
    runPosted();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(shortcut);
}

TEST(AtalhoGlobal, ARefusedKeyIsRetriedEverySecondAndPickedUpWhenFreed)
{
    FakeHotKeyEnvironment env;
    // Each attempt uses up one refusal, and an attempt with none left succeeds. Three refusals
    // therefore mean one failed attempt at construction, two failed retries and a third that
    // works: 4 attempts in 3 rounds.
    env.service.refusals = {kBadAccess, kBadAccess, kBadAccess};
    LumzoTest::LogCapture log("org.tarvena.Lumzo.tarvenakit");
    AtalhoGlobal shortcut(kCtrlShift1, QStringLiteral("Ctrl+Shift+1"), [] {});
    EXPECT_FALSE(shortcut.registrado());
    int rounds = 0;
    while (!env.scheduler.pending.empty()) {
        EXPECT_EQ(env.scheduler.pending.front().delay, std::chrono::milliseconds(1000));
        env.scheduler.runDue();
        ++rounds;
    }
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(env.service.attempts.size(), 4u);
    EXPECT_TRUE(shortcut.registrado());
    // Refusals that end in success are not logged.
    EXPECT_TRUE(log.messages.isEmpty());
}

TEST(AtalhoGlobal, GivesUpAfterTenAttemptsWithOneLogLine)
{
    FakeHotKeyEnvironment env;
    // More refusals than the limit of 10 attempts, so the shortcut stops by its own count and not
    // because the key became free.
    env.service.refusals = std::deque<int>(20, kBadAccess);
    LumzoTest::LogCapture log("org.tarvena.Lumzo.tarvenakit");
    AtalhoGlobal shortcut(kCtrlShift1, QStringLiteral("Ctrl+Shift+1"), [] {});
    while (env.scheduler.runDue()) {
    }
    EXPECT_EQ(env.service.attempts.size(), 10u);
    EXPECT_FALSE(shortcut.registrado());
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0], QStringLiteral("atalho Ctrl+Shift+1: não registrou (10)"));
    EXPECT_EQ(log.types[0], QtCriticalMsg);
}

TEST(AtalhoGlobal, APendingRetryOfAReleasedShortcutDoesNothing)
{
    FakeHotKeyEnvironment env;
    env.service.refusals = {kBadAccess};
    auto shortcut = std::make_unique<AtalhoGlobal>(kCtrlShift1, QStringLiteral("Ctrl+Shift+1"), [] {});
    ASSERT_EQ(env.scheduler.pending.size(), 1u);
    shortcut.reset();
    // The scheduler still holds the retry of a destroyed shortcut. Running it must neither reach
    // the object nor schedule another, so the count stays at the one attempt from construction.
    env.scheduler.runDue();
    EXPECT_EQ(env.service.attempts.size(), 1u);
    EXPECT_TRUE(env.scheduler.pending.empty());
}

TEST(AtalhoGlobal, UnregisterAndRegisterAgain)
{
    FakeHotKeyEnvironment env;
    int fired = 0;
    AtalhoGlobal shortcut(kCtrlShift1, QStringLiteral("Ctrl+Shift+1"), [&] { ++fired; });
    shortcut.registrarDeNovo(); // registered already: nothing
    EXPECT_EQ(env.service.attempts.size(), 1u);

    // Unregistering frees the key but keeps the object, its number and its callback, so it can
    // register again later.
    shortcut.desregistrar();
    EXPECT_FALSE(shortcut.registrado());
    EXPECT_EQ(env.service.unregistered.size(), 1u);
    EXPECT_FALSE(env.service.press({kTRVN, shortcut.numero()}));

    shortcut.registrarDeNovo();
    EXPECT_TRUE(shortcut.registrado());
    EXPECT_EQ(env.service.attempts.size(), 2u);
    EXPECT_EQ(env.service.attempts[1].id.id, shortcut.numero()) << "the number stays the object's own";
    EXPECT_TRUE(env.service.press({kTRVN, shortcut.numero()}));
    runPosted();
    EXPECT_EQ(fired, 1);
}

TEST(AtalhoGlobal, ARetryFromBeforeAnUnregistrationStopsThere)
{
    FakeHotKeyEnvironment env;
    env.service.refusals = {kBadAccess, kBadAccess};
    AtalhoGlobal shortcut(kCtrlShift1, QStringLiteral("Ctrl+Shift+1"), [] {});
    // The retry from construction stays in the scheduler; unregistering only makes it stale.
    shortcut.desregistrar();
    shortcut.registrarDeNovo(); // refused once more: a new retry is pending beside the old one
    ASSERT_EQ(env.scheduler.pending.size(), 2u);
    // Both retries come due together. Construction and the second registration made 2 attempts,
    // and the new chain adds a third, which succeeds as the refusals are used up. A stale retry
    // that still acted could try the key again.
    env.scheduler.runDue();
    // Only the new chain tried again.
    EXPECT_EQ(env.service.attempts.size(), 3u);
    EXPECT_TRUE(shortcut.registrado());
}

TEST(AtalhoGlobal, AHandlerThatCannotBeInstalledIsLoggedAndTriedAgainByTheNextShortcut)
{
    FakeHotKeyEnvironment env;
    env.service.installStatus = -1;
    LumzoTest::LogCapture log("org.tarvena.Lumzo.tarvenakit");
    int fired = 0;
    AtalhoGlobal first(kCtrlShift1, QStringLiteral("Ctrl+Shift+1"), [&] { ++fired; });
    EXPECT_FALSE(first.registrado());
    // Without a handler no press could arrive, so the key is not even requested.
    EXPECT_TRUE(env.service.attempts.empty());
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0], QStringLiteral("atalhos: não instalou o tratador (-1)"));

    env.service.installStatus = kOk;
    AtalhoGlobal second(kCtrlShift2, QStringLiteral("Ctrl+Shift+2"), [] {});
    // The count includes the failed installation: one for each shortcut created. After a success,
    // later shortcuts share the handler.
    EXPECT_EQ(env.service.installs, 2);
    EXPECT_TRUE(second.registrado());
    // The first one was never put among the live shortcuts.
    EXPECT_FALSE(env.service.press({kTRVN, first.numero()}));
}

TEST(AtalhoGlobal, AKeyTheDesktopTurnsDownLaterIsNoLongerRegisteredAndSaysSo)
{
    FakeHotKeyEnvironment env;
    LumzoTest::LogCapture log("org.tarvena.Lumzo.tarvenakit");
    // The label carries a stable name and a readable description for the service. Log lines still
    // use the key names.
    AtalhoGlobal area(kCtrlShift2, AtalhoGlobal::Rotulo{QStringLiteral("captureArea"), QStringLiteral("Capturar área")},
                      [] {});
    AtalhoGlobal stop(kCtrlSuperEsc, [] {});
    ASSERT_EQ(env.service.attempts.size(), 2u);
    // The label goes to the service; a key without one is listed by its keys.
    EXPECT_EQ(env.service.attempts[0].name, QStringLiteral("captureArea"));
    EXPECT_EQ(env.service.attempts[0].description, QStringLiteral("Capturar área"));
    // The fallback name is the key text in lower case joined with hyphens, while the description
    // keeps the text as shown to people.
    EXPECT_EQ(env.service.attempts[1].name, QStringLiteral("ctrl-super-esc"));
    EXPECT_EQ(env.service.attempts[1].description, QStringLiteral("Ctrl+Super+Esc"));
    ASSERT_TRUE(area.registrado());
    // The fake calls this hook for a refusal that arrives after registration had succeeded, so it
    // must be set before it is used below.
    ASSERT_TRUE(env.service.failure);

    // The first registration took the first handle.
    const auto handle = env.service.registered.begin()->first;
    env.service.failure(handle, Platform::HotKeys::kRefused);
    // The handle decides which shortcut is affected: only the one that owns it loses its
    // registration, and the other stays active.
    EXPECT_FALSE(area.registrado());
    EXPECT_TRUE(stop.registrado());
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages.front(), QStringLiteral("atalho Ctrl+Shift+2: não registrou (-3)"));
    // Nothing is retried: the desktop's answer stands.
    EXPECT_TRUE(env.scheduler.pending.empty());
    // Unknown handles are ignored.
    env.service.failure(handle + 1000, Platform::HotKeys::kRefused);
    EXPECT_TRUE(stop.registrado());
}
