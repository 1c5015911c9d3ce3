/*
 * Checks how the screen and audio recording panels turn stored options and the lists of displays,
 * windows and microphones into controls, and the controls back into options. A test builds a
 * panel, changes its widgets directly or by key presses, and reads the answer from chosen(),
 * onRecord or onCancel. Callbacks are set before the key press or close that fires them. The last
 * test needs no widget: it covers the rule that picks which microphone to offer.
 */
#include "recording/AudioPanel.h"
#include "recording/AudioPreselection.h"
#include "recording/RecorderPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

using Quilmo::AudioPanel;
using Quilmo::RecorderPanel;
using Quilmo::RecordingSources;
using QuilmoCore::AudioOptions;
using QuilmoCore::RecordingOptions;
namespace Target = QuilmoCore::Target;

namespace {

// The display ids are 1 and 7 while their positions are 0 and 1, so code that takes an id for a
// position gives a wrong label or a wrong answer.
RecordingSources twoDisplaysOneWindow()
{
    RecordingSources s;
    s.displays = {{1, QStringLiteral("Principal"), {}}, {7, QStringLiteral("Lateral <b>"), {}}};
    s.windows = {{42, QStringLiteral("Editor — notas"), {800, 600}, 1}};
    s.microphones = {{QStringLiteral("mic-a"), QStringLiteral("Mic A")}};
    return s;
}

// Leaves the other options at their defaults, so the cases of the target table differ in their
// target alone.
RecordingOptions withTarget(QuilmoCore::RecordingTarget target)
{
    RecordingOptions o;
    o.target = target;
    return o;
}

// Reads the flags from the model, where the popup keeps the state of each row. The cast holds
// while the popup has the standard item model QComboBox creates by default; another model would
// give null and crash on the next line.
bool itemSelectable(const QComboBox& popup, int index)
{
    const auto* model = qobject_cast<const QStandardItemModel*>(popup.model());
    return model->item(index)->isEnabled() && model->item(index)->isSelectable();
}

TEST(RecorderPanel, FillsTheTargetMenuInOrderWithExactTexts)
{
    RecorderPanel panel(RecordingOptions{}, twoDisplaysOneWindow(), 1);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Gravar tela"));
    QComboBox& t = *panel.targetPopup();
    // Two displays, the separator, the header, one window, one further row and the area make
    // seven. ASSERT stops the test on another count, since the indices below would then point at
    // the wrong rows.
    ASSERT_EQ(t.count(), 7);
    EXPECT_EQ(t.itemText(0), QStringLiteral("Tela 1 — Principal"));
    // The number is the place in the list, not the id: display 7 is listed second and reads "Tela
    // 2". Its name must arrive with the angle brackets intact.
    EXPECT_EQ(t.itemText(1), QStringLiteral("Tela 2 — Lateral <b>"));
    EXPECT_FALSE(itemSelectable(t, 2)) << "separator";
    EXPECT_EQ(t.itemText(3), QStringLiteral("Janelas"));
    EXPECT_FALSE(itemSelectable(t, 3)) << "the header stays disabled";
    EXPECT_EQ(t.itemText(4).trimmed(), QStringLiteral("Editor — notas"));
    EXPECT_EQ(t.itemText(6), QStringLiteral("Área…"));
    EXPECT_EQ(panel.micPopup()->itemText(0), QStringLiteral("Nenhum"));
    // Collected and compared as one list, so an extra, missing or moved entry fails too.
    QStringList countdowns;
    for (int i = 0; i < panel.countdownPopup()->count(); ++i)
        countdowns << panel.countdownPopup()->itemText(i);
    EXPECT_EQ(countdowns, (QStringList{QStringLiteral("Nenhuma"), QStringLiteral("3 segundos"),
                                       QStringLiteral("5 segundos"), QStringLiteral("10 segundos")}));
}

// The panel picks its item while it is built, so nothing is shown or clicked before the checks.
// MainDisplay carries no id and is answered with a concrete display: here the first one,
// Display{1}. Without displays the choice must pass over the rows that cannot be chosen and land
// on window 42, and without windows as well, on the area.
TEST(RecorderPanel, SelectsTheStoredTargetOrTheFirstChoosableItem)
{
    struct Case {
        const char* name;
        QuilmoCore::RecordingTarget target;
        bool noDisplays;
        bool noWindows;
        QString selected;
        QuilmoCore::RecordingTarget answered;
    };
    for (const Case& c : {
             Case{"main display: the first display", Target::MainDisplay{}, false, false,
                  QStringLiteral("Tela 1 — Principal"), Target::Display{1}},
             Case{"a display", Target::Display{7}, false, false, QStringLiteral("Tela 2 — Lateral <b>"),
                  Target::Display{7}},
             Case{"a window", Target::Window{42}, false, false, QStringLiteral("Editor — notas"), Target::Window{42}},
             Case{"area", Target::Area{}, false, false, QStringLiteral("Área…"), Target::Area{}},
             Case{"no display listed: not the separator", Target::MainDisplay{}, true, false,
                  QStringLiteral("Editor — notas"), Target::Window{42}},
             Case{"nothing but the area", Target::MainDisplay{}, true, true, QStringLiteral("Área…"), Target::Area{}},
         }) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, because the clears below empty its lists in place.
        RecordingSources sources = twoDisplaysOneWindow();
        if (c.noDisplays)
            sources.displays.clear();
        if (c.noWindows)
            sources.windows.clear();
        RecorderPanel panel(withTarget(c.target), sources, 1);
        EXPECT_EQ(panel.targetPopup()->currentText().trimmed(), c.selected);
        EXPECT_EQ(panel.chosen().target, c.answered);
        if (c.noWindows) {
            // With both lists empty, just one row stands before this text, which takes the place
            // of the window rows.
            EXPECT_EQ(panel.targetPopup()->findText(QStringLiteral("Nenhuma janela aberta")), 1);
        }
    }
}

TEST(RecorderPanel, EchoHintFollowsTheMicrophoneOnly)
{
    RecordingOptions options;
    options.systemAudio = false;
    RecorderPanel panel(options, twoDisplaysOneWindow(), 1);
    // A child widget is not visible until its window is shown, so without this the checks for a
    // visible hint would fail whatever the panel did.
    panel.show();
    EXPECT_FALSE(panel.echoHint()->isVisible());
    panel.micPopup()->setCurrentIndex(1);
    EXPECT_TRUE(panel.echoHint()->isVisible());
    // Turning system sound on changes nothing here: the microphone alone had already brought the
    // hint up.
    panel.systemAudio()->setChecked(true);
    EXPECT_TRUE(panel.echoHint()->isVisible());
    panel.micPopup()->setCurrentIndex(0);
    EXPECT_FALSE(panel.echoHint()->isVisible());
}

// The checkbox shows what this session can do, the option keeps what was stored. With clickRings
// false the box is disabled and unticked, yet the record still carries showClicks true, so in this
// state the answer cannot be read back from the box.
TEST(RecorderPanel, WithoutPressesToSeeTheRingsAreOffAndTheStoredChoiceStays)
{
    RecordingOptions stored;
    stored.showClicks = true;
    RecordingSources sources = twoDisplaysOneWindow();
    sources.clickRings = false;
    RecorderPanel panel(stored, sources, 1);
    std::vector<RecordingOptions> records;
    panel.onRecord = [&](RecordingOptions o) { records.push_back(o); };
    panel.show();
    EXPECT_FALSE(panel.clicks()->isEnabled());
    EXPECT_FALSE(panel.clicks()->isChecked());
    QTest::keyClick(&panel, Qt::Key_Return);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].showClicks) << "the choice is kept for a session that can draw them";
}

TEST(RecorderPanel, ReturnRecordsTheControlsAndEscapeOrCloseCancelsOnce)
{
    RecordingOptions stored;
    stored.countdown = 5;
    stored.microphoneID = QStringLiteral("mic-a");
    {
        RecorderPanel panel(stored, twoDisplaysOneWindow(), 1);
        std::vector<RecordingOptions> records;
        int cancels = 0;
        panel.onRecord = [&](RecordingOptions o) { records.push_back(o); };
        panel.onCancel = [&] { ++cancels; };
        panel.show();
        EXPECT_EQ(panel.countdownPopup()->currentText(), QStringLiteral("5 segundos"));
        panel.clicks()->setChecked(false);
        QTest::keyClick(&panel, Qt::Key_Return);
        ASSERT_EQ(records.size(), 1u);
        // Only the target and the unticked clicks differ from what was stored: the default target
        // comes back as the first display, while the countdown of 5 and the microphone must pass
        // through unchanged.
        RecordingOptions expected = stored;
        expected.target = Target::Display{1};
        expected.showClicks = false;
        EXPECT_EQ(records[0], expected);
        panel.close();
        EXPECT_EQ(cancels, 0) << "closing after recording does not cancel";
        EXPECT_FALSE(panel.isVisible());
    }
    // 0 is the Escape key, 1 closing the window, 2 a direct cancelTapped(). Each gets a new panel,
    // since a panel reports its end just once.
    for (const int way : {0, 1, 2}) {
        SCOPED_TRACE(way);
        RecorderPanel panel(stored, twoDisplaysOneWindow(), 1);
        int cancels = 0, records = 0;
        panel.onRecord = [&](RecordingOptions) { ++records; };
        panel.onCancel = [&] { ++cancels; };
        panel.show();
        if (way == 0)
            QTest::keyClick(&panel, Qt::Key_Escape);
        else if (way == 1)
            panel.close();
        else
            panel.cancelTapped();
        // Without a memory of the first cancel, this second close could raise the count to 2.
        panel.close();
        EXPECT_EQ(cancels, 1);
        EXPECT_EQ(records, 0);
    }
}

TEST(AudioPanel, RecordIsEnabledOnlyWithSomethingToRecordAndTheHintNeedsBoth)
{
    const std::vector<RecordingSources::Microphone> mics{{QStringLiteral("mic-a"), QStringLiteral("Mic A")}};
    // Neither a microphone nor system sound is chosen, so Return must not get past the disabled
    // button.
    AudioPanel panel(AudioOptions{std::nullopt, false, 0}, mics);
    int records = 0;
    panel.onRecord = [&](AudioOptions) { ++records; };
    panel.show();
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Gravar áudio"));
    EXPECT_EQ(panel.micPopup()->currentText(), QStringLiteral("Nenhum"));
    EXPECT_FALSE(panel.recordButton()->isEnabled());
    QTest::keyClick(&panel, Qt::Key_Return);
    EXPECT_EQ(records, 0) << "Return with nothing to record does nothing";
    EXPECT_TRUE(panel.isVisible());

    struct Case {
        int mic;
        bool system;
        bool enabled;
        bool hint;
    };
    // The four combinations share one panel, but each sets both controls, so none depends on the
    // one before. A microphone without system sound enables the button and shows no hint, unlike
    // in the screen panel.
    for (const Case& c : {Case{0, true, true, false}, Case{1, false, true, false}, Case{1, true, true, true},
                          Case{0, false, false, false}}) {
        panel.micPopup()->setCurrentIndex(c.mic);
        panel.systemAudio()->setChecked(c.system);
        EXPECT_EQ(panel.recordButton()->isEnabled(), c.enabled) << c.mic << c.system;
        EXPECT_EQ(panel.echoHint()->isVisible(), c.hint) << c.mic << c.system;
    }
    // The table ends with both controls off, so a microphone is picked again. The count was still
    // 0, which makes the 1 below this key press alone.
    panel.micPopup()->setCurrentIndex(1);
    QTest::keyClick(&panel, Qt::Key_Return);
    EXPECT_EQ(records, 1);
}

TEST(AudioPanel, OpensWithTheGivenMicrophoneAndCancelsOnce)
{
    const std::vector<RecordingSources::Microphone> mics{{QStringLiteral("mic-a"), QStringLiteral("Mic A")},
                                                         {QStringLiteral("mic-b"), QStringLiteral("Mic B")}};
    AudioPanel panel(AudioOptions{QStringLiteral("mic-b"), true, 10}, mics);
    // mic-b is second in the list, so falling back to the first microphone or to none would show.
    // Untouched controls must give back exactly the options passed in.
    EXPECT_EQ(panel.chosen(), (AudioOptions{QStringLiteral("mic-b"), true, 10}));
    int cancels = 0;
    panel.onCancel = [&] { ++cancels; };
    panel.show();
    QTest::keyClick(&panel, Qt::Key_Escape);
    panel.close();
    EXPECT_EQ(cancels, 1);
}

// A stored microphone wins even over a different default. With none stored, system sound being on
// leaves the microphone at none. Otherwise the default input is taken if it is listed, then the
// first one listed: the default "monitor" against the list a, b gives a. An empty list gives none
// even though a default exists.
TEST(AudioPreselection, StoredThenNoneForSystemSoundThenDefaultThenFirst)
{
    const std::vector<RecordingSources::Microphone> mics{{QStringLiteral("a"), QStringLiteral("A")},
                                                         {QStringLiteral("b"), QStringLiteral("B")}};
    const std::optional<QString> none;
    struct Case {
        const char* name;
        AudioOptions validated;
        std::vector<RecordingSources::Microphone> listed;
        std::optional<QString> defaultMic;
        std::optional<QString> expected;
    };
    for (const Case& c : {
             Case{"stored", {QStringLiteral("b"), true, 0}, mics, QStringLiteral("a"), QStringLiteral("b")},
             Case{"system sound alone", {none, true, 0}, mics, QStringLiteral("a"), none},
             Case{"the default input", {none, false, 0}, mics, QStringLiteral("b"), QStringLiteral("b")},
             Case{"a default not listed: the first",
                  {none, false, 0},
                  mics,
                  QStringLiteral("monitor"),
                  QStringLiteral("a")},
             Case{"no default: the first", {none, false, 0}, mics, none, QStringLiteral("a")},
             Case{"nothing listed", {none, false, 0}, {}, QStringLiteral("a"), none},
         }) {
        EXPECT_EQ(Quilmo::preselectedMicrophone(c.validated, c.listed, c.defaultMic), c.expected) << c.name;
    }
}

} // namespace
