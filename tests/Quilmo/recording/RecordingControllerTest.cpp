/*
 * Drives a RecordingController against fake services and checks what reaches the recorders, files,
 * dialogs, tray and exporter. The fakes hold on to the controller's callbacks, so a test decides
 * when a listing arrives, an area is picked, a countdown ends, a recorder starts or finishes, and
 * an export completes. A full run opens a panel, delivers the sources, submits options, settles
 * the event loop, reports the start and then the finish; audio has one more step, the export.
 * Table tests call SetUp again for each case, which replaces the fakes and the controller, so
 * counters begin afresh.
 */
#include "recording/RecordingController.h"
#include "files/FileNames.h"
#include "support/FakeRecordingServices.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace LumzoTest;
using Quilmo::RecordingController;
using QuilmoCore::RecorderError;
using QuilmoCore::RecordingOptions;
namespace Phase = QuilmoCore::Phase;
namespace Target = QuilmoCore::Target;

namespace {

// Builds a 1920x1080 screen at scale 1 whose left edge is x, so one point equals one pixel in the
// size checks. Id 7 gives the name "S7".
Platform::ScreenInfo screenInfo(std::uint32_t id, double x)
{
    Platform::ScreenInfo s;
    s.displayId = id;
    s.frame = {{x, 0}, {1920, 1080}};
    s.scale = 1;
    s.name = QStringLiteral("S%1").arg(id);
    return s;
}

// Uses the same name, size and scale as screenInfo, so the listed displays and the screens looked
// up by id describe one layout.
RecordingSources::Display display(std::uint32_t id, double x)
{
    return {id, QStringLiteral("S%1").arg(id), {{{x, 0}, {1920, 1080}}, 1}};
}

class RecordingControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cases of a table start again from here.
        controller.reset();
        // Replaced only after the controller is gone, because that controller was built on
        // services from the previous fakes.
        fakes = std::make_unique<FakeRecording>();
        sources.displays = {display(7, 1920), display(1, 0)}; // the main display listed second
        // Window 42 sits on display 7, which is not the main one, so a recording that wrongly fell
        // back to the main display would show up as id 1.
        sources.windows = {{42, QStringLiteral("Editor — notas"), {800, 600}, 7}};
        sources.microphones = {{QStringLiteral("mic-a"), QStringLiteral("Mic A")},
                               {QStringLiteral("mic-b"), QStringLiteral("Mic B")}};
        // Display 1 covers x from 0 to 1920 and display 7 continues from 1920 to 3840; the ids
        // match those in the listing.
        fake().sources.screens = {{1, screenInfo(1, 0)}, {7, screenInfo(7, 1920)}};
        fake().sources.main = screenInfo(1, 0);
        fake().storedOptions.countdown = 0;
        fake().storedOptions.microphoneID.reset();
        controller = std::make_unique<RecordingController>(fake().services());
    }

    // Runs the events already waiting in the Qt loop, so that work posted by the last call is done
    // before the test looks at its effects.
    void settle() { QCoreApplication::processEvents(); }
    bool idle() const { return controller->state().isIdle(); }
    // The phase is a variant; this tells whether it currently holds the alternative P.
    template <typename P> bool in() const { return std::holds_alternative<P>(controller->state().phase); }

    // Opens the screen panel and answers the newest listing request with the current sources, so a
    // test must change sources before calling this. The controller has to be idle and permitted,
    // or it makes no request to answer.
    void openScreen()
    {
        controller->openPanel();
        fake().sources.loads.back()(sources);
    }
    void openAudio()
    {
        controller->openAudioPanel();
        fake().sources.loads.back()(sources);
    }
    // Through the panel to a recorder asked to start.
    FakeSession* toStart(RecordingOptions options)
    {
        openScreen();
        fake().panels.record(options);
        settle();
        return fake().recorders.made.empty() ? nullptr : fake().recorders.made.back();
    }
    // Goes one step further than toStart by reporting a start without an error; nullopt stands for
    // success in these callbacks.
    FakeSession* toRecording(RecordingOptions options = {})
    {
        FakeSession* session = toStart(options);
        if (session)
            session->started(std::nullopt);
        return session;
    }
    // Takes the audio panel but ends in the same kind of session as a screen recording. The
    // exporter gets its job only later, once onFinish has delivered the movie.
    FakeSession* toAudioRecording(QuilmoCore::AudioOptions options)
    {
        openAudio();
        fake().panels.recordAudio(options);
        settle();
        FakeSession* session = fake().recorders.made.back();
        session->started(std::nullopt);
        return session;
    }
    QString desktopFile(const QString& name) const { return fake().files.desktopFolder + QLatin1Char('/') + name; }

    FakeRecording& fake() const { return *fakes; }

    // Declared before the controller, so it is destroyed after it: members go in reverse order,
    // and the controller never outlives the services it was given.
    std::unique_ptr<FakeRecording> fakes;
    RecordingSources sources;
    std::unique_ptr<RecordingController> controller;
};

RecordingOptions withTarget(QuilmoCore::RecordingTarget target)
{
    RecordingOptions o;
    o.target = target;
    return o;
}

TEST_F(RecordingControllerTest, QuitAnswersInEveryPhaseAndWaitsOnlyForAFileBeingWritten)
{
    // Hides the namespace alias Phase inside this test, which is why the variant alternative below
    // is spelled with its full QuilmoCore path.
    enum class Phase { idle, choosing, selectingArea, countingDown, starting, recording, finishing, exporting };
    struct Case {
        Phase phase;
        bool waits;
    };
    // The split follows the recorder: up to the countdown none has been made and quitting need not
    // wait; from starting onwards a file may be in progress. The table covers both sides of that
    // border.
    for (const Case& c : {Case{Phase::idle, false}, Case{Phase::choosing, false}, Case{Phase::selectingArea, false},
                          Case{Phase::countingDown, false}, Case{Phase::starting, true}, Case{Phase::recording, true},
                          Case{Phase::finishing, true}, Case{Phase::exporting, true}}) {
        SCOPED_TRACE(int(c.phase));
        // The framework runs SetUp once before the test body; each further case needs its own call
        // to get an idle controller and empty counters.
        SetUp();
        FakeSession* session = nullptr;
        RecordingOptions options;
        switch (c.phase) {
        case Phase::idle:
            break;
        case Phase::choosing:
            openScreen();
            break;
        case Phase::selectingArea:
            openScreen();
            fake().panels.record(withTarget(Target::Area{}));
            break;
        case Phase::countingDown:
            options.countdown = 3;
            openScreen();
            fake().panels.record(options);
            ASSERT_TRUE(in<QuilmoCore::Phase::CountingDown>());
            break;
        // Leaves the session unanswered, so the quit request arrives while the start is still
        // pending.
        case Phase::starting:
            session = toStart(options);
            break;
        case Phase::recording:
            session = toRecording();
            break;
        // A stop has been requested but onFinish is held back, which keeps the controller in this
        // phase.
        case Phase::finishing:
            session = toRecording();
            controller->stop();
            break;
        // The options mean no microphone, system sound on and no countdown. By the time the export
        // runs the phase is already idle, so quitting must look at the pending export as well as
        // at the phase.
        case Phase::exporting:
            session = toAudioRecording({std::nullopt, true, 0});
            controller->stop();
            session->onFinish({session->output, std::nullopt});
            ASSERT_TRUE(idle());
            ASSERT_EQ(fake().exporter.jobs.size(), 1u);
            break;
        }
        int quits = 0;
        // True means the caller must wait for the callback; false means it can quit at once. The
        // callback count is checked only for the cases that wait.
        EXPECT_EQ(controller->pararParaSair([&] { ++quits; }), c.waits);
        if (!c.waits)
            continue;
        EXPECT_EQ(quits, 0);
        // A quit asked for during the start cannot end the recording yet. The stop goes out as
        // soon as the start is reported, and the recorder then finishes like any other.
        if (c.phase == Phase::starting) {
            session->started(std::nullopt); // the stream came up: stopped at once
            EXPECT_EQ(session->stops, 1);
        }
        if (c.phase == Phase::recording) {
            EXPECT_EQ(session->stops, 1);
        }
        // The last event differs: during an export it is the exporter's answer, in the other
        // phases the recorder's onFinish. In both cases the callback must have run exactly once
        // afterwards.
        if (c.phase == Phase::exporting) {
            fake().exporter.jobs.back().done(std::nullopt);
        } else {
            session->onFinish({session->output, std::nullopt});
        }
        EXPECT_EQ(quits, 1);
        EXPECT_TRUE(fake().dialogs.shown.empty()) << "quitting shows no result";
    }
}

// Two waits follow one another here: first for the recorder to finish the movie, then for the
// exporter to turn it into audio. Calling back after the first would end the program with the
// conversion unfinished.
TEST_F(RecordingControllerTest, QuitAfterAnAudioRecordingStopsWaitsForTheExportAndKeepsTheAudio)
{
    FakeSession* session = toAudioRecording({std::nullopt, true, 0});
    int quits = 0;
    EXPECT_TRUE(controller->pararParaSair([&] { ++quits; }));
    session->onFinish({session->output, std::nullopt});
    EXPECT_EQ(quits, 0) << "the conversion is still running";
    ASSERT_EQ(fake().exporter.jobs.size(), 1u);
    fake().exporter.jobs[0].done(std::nullopt);
    EXPECT_EQ(quits, 1);
    // The temporary movie is removed after the successful export, and nothing else is.
    EXPECT_EQ(fake().files.removed, std::vector<QString>{fake().files.temporaryMovie});
}

TEST_F(RecordingControllerTest, TargetResolvesToADisplayOrFailsWithItsReason)
{
    struct Case {
        const char* name;
        QuilmoCore::RecordingTarget target;
        bool noDisplays;
        bool windowGone;
        // Empty when the case is expected to fail; failure then holds the dialog text.
        std::optional<std::uint32_t> display;
        QString failure;
    };
    // message() wraps the bare reason in the sentence shown to the user, for example "Não deu para
    // gravar: a janela foi fechada.", so the table compares whole dialog texts.
    const QString noDisplay = RecorderError::failed(QStringLiteral("nenhuma tela encontrada")).message();
    const QString windowGone = RecorderError::failed(QStringLiteral("a janela foi fechada")).message();
    // Id 99 is not in the listing, so it resolves to the main display, 1. A missing window has no
    // such fallback and fails: window 42 gives display 7 while listed and an error once it is
    // gone.
    for (const Case& c : {
             Case{"main display is the main id, not the first listed", Target::MainDisplay{}, false, false, 1u, {}},
             Case{"a listed display", Target::Display{7}, false, false, 7u, {}},
             Case{"a display gone falls back to the main", Target::Display{99}, false, false, 1u, {}},
             Case{"a window records on its display", Target::Window{42}, false, false, 7u, {}},
             Case{"no display listed", Target::MainDisplay{}, true, false, std::nullopt, noDisplay},
             Case{"a window gone since listing", Target::Window{42}, false, true, std::nullopt, windowGone},
         }) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The lists are emptied after SetUp has filled them and before openScreen delivers them;
        // in any other order the controller would be answered with the full lists.
        if (c.noDisplays)
            sources.displays.clear();
        if (c.windowGone)
            sources.windows.clear();
        openScreen();
        fake().panels.record(withTarget(c.target));
        settle();
        if (c.display) {
            ASSERT_EQ(fake().recorders.made.size(), 1u);
            EXPECT_EQ(fake().recorders.made[0]->displayID, *c.display);
            EXPECT_TRUE(fake().dialogs.shown.empty());
        } else {
            EXPECT_TRUE(fake().recorders.made.empty());
            ASSERT_EQ(fake().dialogs.shown.size(), 1u);
            EXPECT_EQ(fake().dialogs.shown[0],
                      (ResultDialog{QStringLiteral("A gravação não deu certo"), c.failure, {}}));
            EXPECT_TRUE(idle());
        }
        EXPECT_EQ(fake().savedOptions.size(), 1u) << "the choice is kept even when it cannot record";
    }
}

// The window is still listed when it is chosen, so the target resolves and the countdown starts.
// The error appears only when the settings are worked out afterwards, and it must still end in a
// dialog and an idle controller.
TEST_F(RecordingControllerTest, AWindowClosedDuringTheCountdownFailsWhenTheCaptureIsBuilt)
{
    RecordingOptions options = withTarget(Target::Window{42});
    options.countdown = 3;
    openScreen();
    fake().panels.record(options);
    ASSERT_EQ(fake().countdown.runs, std::vector<int>{3});
    EXPECT_EQ(fake().recorders.made.size(), 0u);
    // Settings follow the window's size.
    fake().sources.checkError = RecorderError::failed(QStringLiteral("a janela foi fechada"));
    // Ends the countdown. The failure is handled inside this call, so the checks below need no
    // settle.
    fake().countdown.pending();
    EXPECT_TRUE(fake().recorders.made.empty());
    ASSERT_EQ(fake().dialogs.shown.size(), 1u);
    EXPECT_EQ(fake().dialogs.shown[0].message, QStringLiteral("Não deu para gravar: a janela foi fechada."));
    EXPECT_TRUE(idle());
}

// An area target does not record directly: the controller waits for the picker's answer. No area
// or one that is too small counts as a change of mind, not as a failure, so neither shows a
// dialog.
TEST_F(RecordingControllerTest, AreaRecordingGoesThroughTheSelector)
{
    openScreen();
    fake().panels.record(withTarget(Target::Area{}));
    ASSERT_TRUE(in<Phase::SelectingArea>());
    // Cancelled: idle, nothing shown.
    fake().areas.pending(std::nullopt);
    EXPECT_TRUE(idle());
    EXPECT_TRUE(fake().dialogs.shown.empty());

    // Too small: idle, nothing shown.
    openScreen();
    fake().panels.record(withTarget(Target::Area{}));
    // An area of 4x4 is below the smallest size accepted and ends like a cancelled selection.
    fake().areas.pending(AreaPicker::Area{screenInfo(7, 1920), {{2000, 100}, {4, 4}}});
    EXPECT_TRUE(idle());
    EXPECT_TRUE(fake().dialogs.shown.empty());

    openScreen();
    fake().panels.record(withTarget(Target::Area{}));
    // The rectangle lies on display 7, which spans x from 1920 to 3840. At scale 1 its width of
    // 400 becomes a capture width of 400.
    fake().areas.pending(AreaPicker::Area{screenInfo(7, 1920), {{2000, 100}, {400, 300}}});
    settle();
    ASSERT_EQ(fake().recorders.made.size(), 1u);
    EXPECT_EQ(fake().recorders.made[0]->displayID, 7u);
    EXPECT_EQ(fake().recorders.made[0]->settings.width, 400);
}

// A refused microphone leads to one question: go on without it or cancel. A screen recording can
// always go on without it, since the picture remains. An audio recording can do so only with
// system sound, because otherwise there is nothing to record and it is cancelled.
TEST_F(RecordingControllerTest, MicrophoneDecisionByKindAndSystemSound)
{
    using A = MicrophoneAccess;
    using D = MicrophoneDecision;
    enum class Result { withMicrophone, withoutMicrophone, cancelled };
    struct Case {
        const char* name;
        bool audio;
        bool systemAudio;
        A access;
        bool grants;
        D answer;
        Result result;
        int questions;
    };
    // The denied cases set grants to true and still expect one question: a grant counts only while
    // access is undecided. The screen case that cancels has system sound on, so the cancel wins
    // even though something could still be recorded.
    for (const Case& c : {
             Case{"allowed", false, false, A::authorized, true, D::cancel, Result::withMicrophone, 0},
             Case{"not decided, granted", false, false, A::notDetermined, true, D::cancel, Result::withMicrophone, 0},
             Case{"not decided, refused, then without", false, false, A::notDetermined, false, D::withoutMicrophone,
                  Result::withoutMicrophone, 1},
             Case{"screen denied, without, no system sound", false, false, A::denied, true, D::withoutMicrophone,
                  Result::withoutMicrophone, 1},
             Case{"screen denied, cancel", false, true, A::denied, true, D::cancel, Result::cancelled, 1},
             Case{"audio denied, without, system sound on", true, true, A::denied, true, D::withoutMicrophone,
                  Result::withoutMicrophone, 1},
             Case{"audio denied, without, nothing left", true, false, A::denied, true, D::withoutMicrophone,
                  Result::cancelled, 1},
             Case{"audio allowed", true, false, A::authorized, true, D::cancel, Result::withMicrophone, 0},
         }) {
        SCOPED_TRACE(c.name);
        SetUp();
        fake().microphone.access = c.access;
        fake().microphone.grants = c.grants;
        fake().microphone.question = c.answer;
        if (c.audio) {
            openAudio();
            fake().panels.recordAudio({QStringLiteral("mic-b"), c.systemAudio, 0});
        } else {
            openScreen();
            RecordingOptions options;
            options.microphoneID = QStringLiteral("mic-b");
            options.systemAudio = c.systemAudio;
            fake().panels.record(options);
        }
        settle();
        EXPECT_EQ(fake().microphone.questions, c.questions);
        // Neither the refusal nor the cancel counts as a failure, so no result dialog appears in
        // any case.
        EXPECT_TRUE(fake().dialogs.shown.empty());
        if (c.result == Result::cancelled) {
            EXPECT_TRUE(idle());
            EXPECT_TRUE(fake().recorders.made.empty());
            continue;
        }
        ASSERT_EQ(fake().recorders.made.size(), 1u);
        // The choice has to reach the recorder: the microphone id is dropped when recording
        // without it, while system sound stays as it was chosen.
        const auto& settings = fake().recorders.made[0]->settings;
        EXPECT_EQ(settings.microphoneID.has_value(), c.result == Result::withMicrophone);
        EXPECT_EQ(settings.capturesAudio, c.systemAudio);
    }
}

// The stored audio options name no microphone, so the panel fills in the default, "mic-b", and
// keeps the stored countdown of 5. Cancelling must also release the panel, or panel() would still
// point to it.
TEST_F(RecordingControllerTest, TheAudioPanelOpensWithThePreselectedMicrophone)
{
    fake().sources.defaultMicrophone = QStringLiteral("mic-b");
    fake().storedAudio = {std::nullopt, false, 5};
    openAudio();
    ASSERT_TRUE(fake().panels.audioOptions);
    EXPECT_EQ(fake().panels.audioOptions->microphoneID, QStringLiteral("mic-b"));
    EXPECT_EQ(fake().panels.audioOptions->countdown, 5);
    fake().panels.cancel();
    EXPECT_TRUE(idle());
    EXPECT_EQ(controller->panel(), nullptr);
}

TEST_F(RecordingControllerTest, EveryOutcomeShowsItsDialog)
{
    // These names and paths are taken from the first set of fakes and compared with later ones.
    // That works because each new set starts with the same clock and folders; a fake with a
    // running clock would break the table.
    const QString stamp = QuilmoCore::FileNames::recording(fake().clock);
    const QString audioName = QuilmoCore::FileNames::audio(fake().clock);
    const QString mov = desktopFile(stamp);
    const QString m4a = desktopFile(audioName);
    const QString temp = fake().files.temporaryMovie;
    struct Case {
        const char* name;
        bool audio;
        // Holds a file when the recording succeeded, or an error when it did not. A partial
        // recording is an error that carries the path of what was saved.
        RecorderResult result;
        std::optional<RecorderError> exportError;
        // Decides where the movie ends up after a failed conversion: normally it moves to the
        // Desktop under a recording name, but if the move fails it stays put and the dialog gives
        // the temporary path.
        bool moveFails;
        ResultDialog expected;
    };
    const auto failedTitle = QStringLiteral("A gravação não deu certo");
    const auto full = RecorderError::partial(mov, QStringLiteral("o disco encheu"));
    // Points at the temporary movie, yet the expected dialog names the m4a file: what was recorded
    // before the stop is still exported, and the reason is kept for the text.
    const auto fullAudio = RecorderError::partial(temp, QStringLiteral("o disco encheu"));
    const auto noExport = RecorderError::failed(QStringLiteral("sem som"));
    for (const Case& c : {
             Case{"saved", false, {mov, {}}, {}, false, {QStringLiteral("Gravação salva"), stamp, mov}},
             Case{"partial, with its reason",
                  false,
                  {{}, full},
                  {},
                  false,
                  {QStringLiteral("A gravação parou no meio"),
                   QStringLiteral("A gravação parou no meio, mas o que foi gravado está na Mesa.\no disco encheu"),
                   mov}},
             Case{"failed",
                  false,
                  {{}, RecorderError::failed(QStringLiteral("a tela sumiu"))},
                  {},
                  false,
                  {failedTitle, QStringLiteral("Não deu para gravar: a tela sumiu."), {}}},
             Case{"empty",
                  false,
                  {{}, RecorderError::empty()},
                  {},
                  false,
                  {failedTitle, QStringLiteral("A gravação ficou vazia."), {}}},
             Case{"audio saved", true, {temp, {}}, {}, false, {QStringLiteral("Áudio salvo"), audioName, m4a}},
             Case{"audio partial",
                  true,
                  {{}, fullAudio},
                  {},
                  false,
                  {QStringLiteral("O áudio parou no meio"),
                   QStringLiteral("O áudio parou no meio, mas o que foi gravado está na Mesa.\no disco encheu"), m4a}},
             Case{"audio conversion failed",
                  true,
                  {temp, {}},
                  noExport,
                  false,
                  {QStringLiteral("Não deu para converter o áudio"),
                   QStringLiteral("A gravação ficou na Mesa como vídeo: ") + stamp + QStringLiteral("."), mov}},
             Case{"audio conversion failed, movie could not move",
                  true,
                  {temp, {}},
                  noExport,
                  true,
                  {QStringLiteral("Não deu para converter o áudio"),
                   QStringLiteral("A gravação ficou como vídeo em: ") + temp + QStringLiteral("."), temp}},
             Case{"audio empty",
                  true,
                  {{}, RecorderError::empty()},
                  {},
                  false,
                  {failedTitle, QStringLiteral("A gravação ficou vazia."), {}}},
         }) {
        SCOPED_TRACE(c.name);
        SetUp();
        fake().files.moveFails = c.moveFails;
        FakeSession* session = c.audio ? toAudioRecording({std::nullopt, true, 0}) : toRecording();
        ASSERT_TRUE(session);
        // A screen recording writes straight to its final name on the Desktop, while audio is
        // first recorded into the temporary movie.
        EXPECT_EQ(session->output, c.audio ? temp : mov);
        controller->stop();
        session->onFinish(c.result);
        // An empty audio recording leaves nothing to convert, so no job exists and the dialog has
        // already been shown by onFinish.
        if (c.audio && !fake().exporter.jobs.empty()) {
            EXPECT_EQ(fake().exporter.jobs[0].target, m4a);
            fake().exporter.jobs[0].done(c.exportError);
        }
        ASSERT_EQ(fake().dialogs.shown.size(), 1u);
        EXPECT_EQ(fake().dialogs.shown[0], c.expected);
        EXPECT_TRUE(idle());
        // The tray is restored once per recording, also when an export follows the finish.
        EXPECT_EQ(fake().tray.restores, 1);
    }
}

TEST_F(RecordingControllerTest, TheDialogRevealsTheFileOrHandsFocusBack)
{
    FakeSession* session = toRecording();
    // The recorder finishes without having been asked to stop; with no error, that still counts as
    // a saved recording.
    session->onFinish({session->output, std::nullopt});
    ASSERT_EQ(fake().dialogs.answers.size(), 1u);
    // The same answer is invoked with both values to check both branches. True reveals the file
    // and leaves focus alone; false returns focus to where it was.
    fake().dialogs.answers[0](true);
    EXPECT_EQ(fake().dialogs.revealed, std::vector<QString>{session->output});
    EXPECT_EQ(fake().focusReturns, 0);
    fake().dialogs.answers[0](false);
    EXPECT_EQ(fake().focusReturns, 1);
}

// The folder is checked before the temporary movie is created, so the audio run leaves nothing to
// clean up either.
TEST_F(RecordingControllerTest, AnUnwritableDesktopFailsBeforeAnyFileIsMade)
{
    for (const bool audio : {false, true}) {
        SetUp();
        fake().files.writable = false;
        if (audio) {
            openAudio();
            fake().panels.recordAudio({std::nullopt, true, 0});
        } else {
            openScreen();
            fake().panels.record({});
        }
        settle();
        EXPECT_TRUE(fake().recorders.made.empty());
        EXPECT_TRUE(fake().files.existing.isEmpty()) << "no temporary file";
        ASSERT_EQ(fake().dialogs.shown.size(), 1u);
        EXPECT_TRUE(fake().dialogs.shown[0].message.startsWith(
            QStringLiteral("Não deu para gravar: o Lumzo não tem acesso à Mesa")));
        EXPECT_TRUE(idle());
        controller->openPanel();
        // One request came from the first panel and one from this call. A controller stuck outside
        // idle would have left the count at 1.
        EXPECT_EQ(fake().sources.loads.size(), 2u) << "the next command opens the panel again";
    }
}

TEST_F(RecordingControllerTest, ARecordingNeverTakesAnExistingName)
{
    const QString stamp = QuilmoCore::FileNames::recording(fake().clock);
    // The plain name and number 2 are both taken, so the search has to go on to 3 rather than stop
    // after one attempt.
    fake().files.existing = {desktopFile(stamp), desktopFile(FakeFiles::numbered(stamp, 2))};
    FakeSession* session = toRecording();
    EXPECT_EQ(session->output, desktopFile(FakeFiles::numbered(stamp, 3)));
}

TEST_F(RecordingControllerTest, TheTrayBecomesAStopButtonWithAClockWhileRecording)
{
    // An unset handler means that the key is not being listened for; the controller registers one
    // for a recording and drops it at the end.
    EXPECT_FALSE(fake().stopKey.pressed) << "no stop key while idle";
    EXPECT_FALSE(fake().lock.locked) << "no lock watch while idle";
    FakeSession* session = toRecording();
    ASSERT_TRUE(in<Phase::Recording>());
    EXPECT_TRUE(fake().tray.recording);
    EXPECT_TRUE(controller->statusItemStops());
    EXPECT_EQ(fake().tray.elapsed, QStringLiteral("● 0:00"));
    // The clock is moved by hand and the title refreshed directly, so no real time passes. The
    // 3600 seconds come out as 1:00:00, showing that hours appear only once they are needed.
    fake().clock = fake().clock.addSecs(3600);
    controller->updateTitle();
    EXPECT_EQ(fake().tray.elapsed, QStringLiteral("● 1:00:00"));

    ASSERT_TRUE(fake().tray.clicked);
    fake().tray.clicked();
    EXPECT_TRUE(in<Phase::Finishing>());
    EXPECT_EQ(session->stops, 1);
    // The handler must still be set in this phase, as it is called here; it is released only after
    // onFinish.
    fake().stopKey.pressed(); // a second way to stop while finishing does nothing more
    EXPECT_EQ(session->stops, 1);
    session->onFinish({session->output, std::nullopt});
    EXPECT_FALSE(fake().tray.recording);
    EXPECT_EQ(fake().tray.restores, 1);
    EXPECT_FALSE(fake().stopKey.pressed);
    EXPECT_FALSE(fake().lock.locked);
    EXPECT_FALSE(controller->statusItemStops());
}

TEST_F(RecordingControllerTest, TheStopKeyAndTheScreenLockStopARecording)
{
    for (const bool lock : {false, true}) {
        SetUp();
        FakeSession* session = toRecording();
        // Both routes end in an ordinary stop, so the result is reported as saved and not as
        // partial.
        lock ? fake().lock.locked() : fake().stopKey.pressed();
        EXPECT_TRUE(in<Phase::Finishing>());
        EXPECT_EQ(session->stops, 1);
        session->onFinish({session->output, std::nullopt});
        ASSERT_EQ(fake().dialogs.shown.size(), 1u);
        EXPECT_EQ(fake().dialogs.shown[0].title, QStringLiteral("Gravação salva"));
    }
}

TEST_F(RecordingControllerTest, TheCountdownRunsOnTheDisplayAndNothingLeavesIt)
{
    RecordingOptions options;
    options.countdown = 3;
    openScreen();
    fake().panels.record(options);
    ASSERT_EQ(fake().countdown.runs, std::vector<int>{3});
    // Neither a stop nor a new panel has an effect during the countdown: the phase stays, and the
    // single listing request is the one from openScreen. The recording then begins as if nothing
    // had been asked.
    controller->stop();
    controller->openPanel();
    EXPECT_TRUE(in<Phase::CountingDown>());
    EXPECT_EQ(fake().sources.loads.size(), 1u);
    fake().countdown.pending();
    ASSERT_EQ(fake().recorders.made.size(), 1u);
}

TEST_F(RecordingControllerTest, ARecorderThatFailsToStartLeavesNoFileAndAFinishDuringStartIsHandledOnce)
{
    FakeSession* session = toStart({});
    session->started(RecorderError::failed(QStringLiteral("sem X")));
    EXPECT_TRUE(fake().files.removed.empty()) << "a name on the Desktop may be someone else's by now";
    ASSERT_EQ(fake().dialogs.shown.size(), 1u);
    EXPECT_EQ(fake().dialogs.shown[0].message, QStringLiteral("Não deu para gravar: sem X."));
    EXPECT_TRUE(idle());

    SetUp();
    openAudio();
    fake().panels.recordAudio({std::nullopt, true, 0});
    settle();
    // Unlike the Desktop name above, the temporary movie was made for this recording alone, so a
    // failed start removes it. Audio mode must be cleared too, or the next recording would be
    // handled as audio.
    fake().recorders.made.back()->started(RecorderError::failed(QStringLiteral("sem som")));
    EXPECT_EQ(fake().files.removed, std::vector<QString>{fake().files.temporaryMovie}) << "the carrier goes";
    EXPECT_FALSE(controller->audioMode());

    SetUp();
    session = toStart({});
    // The finish arrives before the start is reported. It ends the recording and shows the dialog;
    // the late start must then change nothing, or the tray would show a recording that no longer
    // exists.
    session->onFinish({{}, RecorderError::empty()});
    session->started(std::nullopt);
    EXPECT_TRUE(idle());
    EXPECT_FALSE(fake().tray.recording);
    EXPECT_EQ(fake().dialogs.shown.size(), 1u);
}

TEST_F(RecordingControllerTest, AStartTheDesktopRefusesExplainsThePermissionInsteadOfFailing)
{
    for (const bool quitting : {false, true}) {
        SetUp();
        FakeSession* session = toStart({});
        bool quit = false;
        if (quitting) {
            EXPECT_TRUE(controller->pararParaSair([&] { quit = true; }));
        }
        // Set before started(), because the controller reads it while handling the error. It turns
        // the failure into a permission explanation, and the error's own text is not shown in a
        // dialog.
        session->refused = true;
        session->started(RecorderError::failed(QStringLiteral("Falta liberar a Gravação de Tela")));
        EXPECT_TRUE(idle());
        EXPECT_FALSE(fake().tray.recording);
        EXPECT_TRUE(fake().dialogs.shown.empty()) << "no failure dialog on top of the explanation";
        // Quitting meanwhile quits without explaining anything.
        EXPECT_EQ(fake().permissionExplanations, quitting ? 0 : 1);
        // A failed start also has to release a pending quit, since no onFinish will follow to do
        // it.
        EXPECT_EQ(quit, quitting);
    }
}

TEST_F(RecordingControllerTest, WithoutPermissionOrARecorderNothingOpens)
{
    fake().permitted = false;
    controller->openPanel();
    // The permission check comes before the listing, so the sources are never asked for.
    EXPECT_TRUE(fake().sources.loads.empty());
    EXPECT_TRUE(idle());

    // A changed copy of the services, given to a second controller, stands for a system that
    // cannot record; the fixture's own controller is unaffected.
    RecordingServices none = fake().services();
    none.recorders = nullptr;
    RecordingController unavailable(none);
    unavailable.openAudioPanel();
    EXPECT_TRUE(unavailable.state().isIdle());
    EXPECT_FALSE(unavailable.available());
}

TEST_F(RecordingControllerTest, AListingFailureShowsTheReason)
{
    controller->openPanel();
    // The listing callback takes either the sources or a reason as text. A reason closes the
    // attempt at once and is shown inside the usual failure sentence.
    fake().sources.loads.back()(QStringLiteral("o servidor de som não respondeu"));
    ASSERT_EQ(fake().dialogs.shown.size(), 1u);
    EXPECT_EQ(fake().dialogs.shown[0].message, QStringLiteral("Não deu para gravar: o servidor de som não respondeu."));
    EXPECT_TRUE(idle());
}

} // namespace
