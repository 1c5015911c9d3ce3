/*
 * Checks the recording state machine, the choice of outcome at the end and the text for elapsed
 * time. The state machine is tested against a table: each phase is tried with each listed event,
 * and a pair missing from the table must be refused without changing the phase. A separate test
 * walks one recording from start to finish. Outcome and elapsed time are computed from their
 * arguments alone, checked row by row.
 */
#include "recording/RecordingState.h"

#include <gtest/gtest.h>
#include <map>
#include <utility>

using namespace QuilmoCore;
using E = RecordingEvent;

namespace {

// Two different times, so that a recording's stored start shows which of them it came from.
const QDateTime started = QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0), Qt::UTC);
const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(10, 5, 0), Qt::UTC);

// The position in this array is the phase number used in `allowed` and in the expected hot key
// actions, so a reordering here has to be made there too.
const RecordingPhase phases[] = {Phase::Idle{},         Phase::Choosing{},         Phase::SelectingArea{},
                                 Phase::CountingDown{}, Phase::Recording{started}, Phase::Finishing{}};

// Only events listed here are tried. The assertion on the variant's size stops the build when a
// phase is added, but a new event has to be entered by hand.
const E events[] = {E::commandWithoutPermission,
                    E::command,
                    E::listingFailed,
                    E::panelClosed,
                    E::recordArea,
                    E::recordImpossible,
                    E::recordReady,
                    E::microphoneCancelled,
                    E::selectionCancelled,
                    E::areaUnusable,
                    E::areaReady,
                    E::streamStarted,
                    E::startFailed,
                    E::recorderFinished,
                    E::stopRequested};

// The whole transition table, by phase index; every pair not listed is refused.
const std::map<std::pair<std::size_t, E>, RecordingPhase> allowed = {
    {{0, E::commandWithoutPermission}, Phase::Idle{}},
    {{0, E::command}, Phase::Choosing{}},
    {{1, E::listingFailed}, Phase::Idle{}},
    {{1, E::panelClosed}, Phase::Idle{}},
    {{1, E::recordArea}, Phase::SelectingArea{}},
    {{1, E::recordImpossible}, Phase::Idle{}},
    {{1, E::recordReady}, Phase::CountingDown{}},
    {{1, E::microphoneCancelled}, Phase::Idle{}},
    {{2, E::selectionCancelled}, Phase::Idle{}},
    {{2, E::areaUnusable}, Phase::Idle{}},
    {{2, E::areaReady}, Phase::CountingDown{}},
    {{2, E::microphoneCancelled}, Phase::Idle{}},
    {{3, E::streamStarted}, Phase::Recording{now}},
    {{3, E::startFailed}, Phase::Idle{}},
    {{3, E::recorderFinished}, Phase::Idle{}},
    {{4, E::stopRequested}, Phase::Finishing{}},
    {{4, E::recorderFinished}, Phase::Idle{}},
    {{5, E::recorderFinished}, Phase::Idle{}},
};

} // namespace

TEST(RecordingState, EveryPhaseWithEveryEvent)
{
    static_assert(std::variant_size_v<RecordingPhase> == 6);
    for (std::size_t p = 0; p < std::size(phases); ++p) {
        for (const E event : events) {
            SCOPED_TRACE(testing::Message() << "phase " << p << ", event " << static_cast<int>(event));
            const auto it = allowed.find({p, event});
            RecordingState state{phases[p]};
            const bool moved = state.apply(event, now);
            if (it == allowed.end()) {
                EXPECT_FALSE(moved);
                EXPECT_EQ(state.phase, phases[p]) << "a refused event leaves the phase alone";
            } else {
                EXPECT_TRUE(moved);
                EXPECT_EQ(state.phase, it->second);
            }
        }
    }
}

TEST(RecordingState, HotKeyActionOfEachPhase)
{
    const HotKeyAction expected[] = {HotKeyAction::openPanel, HotKeyAction::showPanel, HotKeyAction::ignore,
                                     HotKeyAction::ignore,    HotKeyAction::stop,      HotKeyAction::ignore};
    for (std::size_t p = 0; p < std::size(phases); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(RecordingState{phases[p]}.hotKeyAction(), expected[p]);
        EXPECT_EQ(RecordingState{phases[p]}.isIdle(), p == 0);
    }
    EXPECT_EQ(RecordingState().hotKeyAction(), HotKeyAction::openPanel);
}

TEST(RecordingState, AFullRecordingDatesItsStartAndReturnsToIdle)
{
    RecordingState s;
    // Goes from idle through choosing and selecting an area to counting down; `ASSERT_TRUE` ends
    // the test at a refused step, as the later ones build on it.
    for (const E e : {E::command, E::recordArea, E::areaReady})
        ASSERT_TRUE(s.apply(e, now));
    EXPECT_FALSE(s.apply(E::command, now)) << "the countdown cannot be interrupted";
    // Passes the other time, so the stored start must come from this event and not from the
    // earlier ones.
    ASSERT_TRUE(s.apply(E::streamStarted, started));
    EXPECT_EQ(s.phase, RecordingPhase{Phase::Recording{started}});
    EXPECT_NE(s.phase, RecordingPhase{Phase::Recording{now}});
    ASSERT_TRUE(s.apply(E::stopRequested, now));
    EXPECT_FALSE(s.apply(E::stopRequested, now)) << "a second stop is ignored";
    ASSERT_TRUE(s.apply(E::recorderFinished, now));
    EXPECT_TRUE(s.isIdle());
}

TEST(RecordingOutcome, DecidesFromFileAndError)
{
    struct Case {
        const char* name;
        bool started;
        qint64 fileSize;
        std::optional<QString> error;
        bool userStopped;
        RecordingOutcome expected;
    };
    const QString err = QStringLiteral("O disco encheu");
    // With a started recording and a size other than 0 there is a file, and an error makes it
    // partial unless the user had stopped. Without one the result is empty, or failed if there is
    // an error that the user's stop doesn't excuse. A size of -1 still counts as a file, so the
    // size has to be compared with 0 and not tested for being positive.
    const Case cases[] = {
        {"clean file", true, 2048, {}, false, Outcome::Saved{}},
        {"error after the user stopped is forgiven", true, 10, err, true, Outcome::Saved{}},
        {"error mid-recording keeps the file", true, 10, err, false, Outcome::Partial{err}},
        {"never started, bytes on disk", false, 500, {}, false, Outcome::Empty{}},
        {"started, empty file, no error", true, 0, {}, true, Outcome::Empty{}},
        {"started, empty file, error", true, 0, err, false, Outcome::Failed{err}},
        {"never started, error", false, 0, err, false, Outcome::Failed{err}},
        {"never started, error, user stopped", false, 0, err, true, Outcome::Empty{}},
        {"unreadable size counts as a file", true, -1, {}, false, Outcome::Saved{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decideOutcome(c.started, c.fileSize, c.error, c.userStopped), c.expected);
    }
    // Equality compares the kind as well as the message, which the table's checks depend on.
    EXPECT_NE(RecordingOutcome{Outcome::Partial{err}}, RecordingOutcome{Outcome::Failed{err}});
    EXPECT_NE(RecordingOutcome{Outcome::Failed{err}}, RecordingOutcome{Outcome::Failed{"outro"}});
}

TEST(Elapsed, FormatsMinutesBelowAnHourAndHoursFromThere)
{
    struct Case {
        double seconds;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are cut, not rounded: 59.99 stays 0:59. Hours aren't turned into days, so 360000
    // seconds read 100:00:00, and 36125 splits into 10 hours, 2 minutes and 5 seconds. NaN needs
    // its own row because a comparison such as `seconds < 0` is false for it.
    for (const Case c : {Case{0, "0:00"}, Case{0.99, "0:00"}, Case{59, "0:59"}, Case{59.99, "0:59"}, Case{60, "1:00"},
                         Case{65.9, "1:05"}, Case{3599, "59:59"}, Case{3599.9, "59:59"}, Case{3600, "1:00:00"},
                         Case{36125, "10:02:05"}, Case{86399, "23:59:59"}, Case{360000, "100:00:00"}, Case{-5, "0:00"},
                         Case{-0.5, "0:00"}, Case{nan, "0:00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Elapsed::string(c.seconds), QString::fromLatin1(c.text));
    }
}
