/*
 * Leads a screen or sound recording from its panel to its result through asynchronous services.
 * The path runs through openChoice, listed, chosen or chosenAudio, countdown, start, began, stop
 * and finished; sound continues through audioEnding and exported. state_ holds the phase, and
 * attempt_ lets guarded callbacks of an earlier run fall silent. Failures at each step share one
 * clean-up and return the state machine through an event. A quit waiting in aoSair_ takes the
 * place of the result dialogs and is answered once no file is being written.
 */
#include "recording/RecordingController.h"

#include "common/Texts.h"
#include "files/FileNames.h"
#include "recording/MicrophonePermission.h"

#include "recording/AudioPreselection.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace Quilmo {

using QuilmoCore::RecorderError;
using QuilmoCore::RecordingEvent;
using QuilmoCore::RecordingOptions;
using QuilmoCore::tx;
namespace Phase = QuilmoCore::Phase;
namespace Target = QuilmoCore::Target;

namespace {
// QT_TRANSLATE_NOOP only marks these texts for translation; they must go through tx when used.
const char* const kFailedTitle = QT_TRANSLATE_NOOP("Lumzo", "A gravação não deu certo");
const char* const kNoDisplay = QT_TRANSLATE_NOOP("Lumzo", "nenhuma tela encontrada");
const char* const kWindowGone = QT_TRANSLATE_NOOP("Lumzo", "a janela foi fechada");
const char* const kDesktopDenied = QT_TRANSLATE_NOOP(
    "Lumzo", "o Lumzo não tem acesso à Mesa (Ajustes do Sistema › Privacidade e Segurança › Arquivos e Pastas)");
const char* const kNoTemporaryFile = QT_TRANSLATE_NOOP("Lumzo", "não deu para criar o arquivo temporário");

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The reason the recorder gave, on a line of its own below the message.
QString withReason(const QString& message, const QString& reason)
{
    return reason.isEmpty() ? message : message + QLatin1Char('\n') + reason;
}
} // namespace

// Wraps a callback so that it runs only while the controller exists and attempt_ still has the
// number it had at wrapping. A reply wrapped in attempt 4 is dropped once openChoice has moved on
// to 5. The wrapper itself reports nothing when it drops a call.
template <typename F> auto RecordingController::guarded(F f)
{
    return [weak = QPointer<RecordingController>(this), attempt = attempt_, f = std::move(f)](auto&&... args) {
        if (weak && weak->attempt_ == attempt)
            f(std::forward<decltype(args)>(args)...);
    };
}

RecordingController::RecordingController(RecordingServices services, QObject* parent)
    : QObject(parent), services_(std::move(services))
{
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &RecordingController::updateTitle);
}

// Gives back the stop key, the lock watch and the status item if the controller goes during a
// recording.
RecordingController::~RecordingController()
{
    restoreStatusItem();
}

void RecordingController::openPanel()
{
    openChoice(Kind::screen);
}

void RecordingController::openAudioPanel()
{
    openChoice(Kind::audio);
}

// The shared entry for both panels. It does nothing unless the state is idle, so a second command
// cannot open another panel over a running attempt.
void RecordingController::openChoice(Kind kind)
{
    if (!state_.isIdle() || !available())
        return;
    if (services_.screenPermission && !services_.screenPermission()) {
        state_.apply(RecordingEvent::commandWithoutPermission);
        return;
    }
    state_.apply(RecordingEvent::command);
    // Raised before guarded is called, so the listing callback carries the new number; in the
    // other order the controller would drop its own listing.
    ++attempt_;
    services_.sources->load(
        guarded([this, kind](SourceCatalog::Listing listing) { listed(kind, std::move(listing)); }));
}

void RecordingController::listed(Kind kind, SourceCatalog::Listing listing)
{
    // Cancelling does not change the attempt number, so the phase is checked as well before a
    // panel opens.
    if (!std::holds_alternative<Phase::Choosing>(state_.phase))
        return;
    if (const QString* error = std::get_if<QString>(&listing)) {
        fail(RecorderError::failed(*error), RecordingEvent::listingFailed);
        return;
    }
    // Kept as a member because chosen and fallbackDisplay look up displays and windows in it after
    // the panel has answered.
    sources_ = std::get<RecordingSources>(std::move(listing));
    QSet<QString> microphoneIDs;
    for (const auto& m : sources_.microphones)
        microphoneIDs.insert(m.id);

    if (kind == Kind::screen) {
        QSet<std::uint32_t> displayIDs, windowIDs;
        for (const auto& d : sources_.displays)
            displayIDs.insert(d.id);
        for (const auto& w : sources_.windows)
            windowIDs.insert(w.id);
        const RecordingOptions options = services_.loadOptions().validated(displayIDs, windowIDs, microphoneIDs);
        panel_ = services_.panels->openScreen(
            options, sources_, guarded([this](RecordingOptions chosenOptions) { chosen(chosenOptions); }),
            guarded([this] { cancel(RecordingEvent::panelClosed); }));
    } else {
        QuilmoCore::AudioOptions options = services_.loadAudioOptions().validated(microphoneIDs);
        // Comes after validated, so the preselection works on options already checked against the
        // listed microphones.
        options.microphoneID =
            preselectedMicrophone(options, sources_.microphones, services_.sources->defaultMicrophoneID());
        panel_ = services_.panels->openAudio(
            options, sources_.microphones,
            guarded([this](QuilmoCore::AudioOptions chosenOptions) { chosenAudio(chosenOptions); }),
            guarded([this] { cancel(RecordingEvent::panelClosed); }));
    }
    if (services_.activate)
        services_.activate();
}

// The quiet end, without a dialog. Its callers come before a recorder is made, so there is no
// stream or status item to undo.
void RecordingController::cancel(RecordingEvent event)
{
    panel_ = nullptr;
    audioMode_ = false;
    state_.apply(event);
}

// Prefers the main display if it is listed, then the first listed one; the result is empty only
// when no display is listed.
std::optional<RecordingSources::Display> RecordingController::fallbackDisplay() const
{
    const std::uint32_t mainID = services_.sources->mainDisplayID();
    for (const auto& d : sources_.displays)
        if (d.id == mainID)
            return d;
    if (!sources_.displays.empty())
        return sources_.displays.front();
    return std::nullopt;
}

// Picking an area is a phase of its own with its own ready event, so this must be asked before the
// phase changes.
RecordingEvent RecordingController::readyEvent() const
{
    return std::holds_alternative<Phase::SelectingArea>(state_.phase) ? RecordingEvent::areaReady
                                                                      : RecordingEvent::recordReady;
}

// Resolves the chosen target into a display plus an area or a window size, and passes them to
// prepare. The options are saved first, so they are remembered even when the recording then fails
// or is cancelled.
void RecordingController::chosen(const RecordingOptions& options)
{
    services_.saveOptions(options);
    panel_ = nullptr;
    // A display id that is not in the listing gives way to the fallback display instead of
    // failing.
    const auto displayWithID = [this](std::uint32_t id) -> std::optional<RecordingSources::Display> {
        for (const auto& d : sources_.displays)
            if (d.id == id)
                return d;
        return fallbackDisplay();
    };

    if (std::holds_alternative<Target::Area>(options.target)) {
        // Applied before the picker opens, because prepare and readyEvent look at this phase to
        // choose their area events.
        state_.apply(RecordingEvent::recordArea);
        services_.areas->select(guarded([this, options](std::optional<AreaPicker::Area> area) {
            if (!area) {
                cancel(RecordingEvent::selectionCancelled);
                return;
            }
            // Built from the picker's own screen rather than looked up in sources_, so the
            // rectangle and the scale belong to the same screen.
            const RecordingSources::Display display{
                area->screen.displayId, area->screen.name, {area->screen.frame, area->screen.scale}};
            prepare(options, display, area->rect, std::nullopt, area->screen);
        }));
        return;
    }
    if (const auto* window = std::get_if<Target::Window>(&options.target)) {
        const auto listed = std::find_if(sources_.windows.begin(), sources_.windows.end(),
                                         [&](const RecordingSources::Window& w) { return w.id == window->id; });
        std::optional<RecordingSources::Display> display;
        if (listed != sources_.windows.end())
            display = displayWithID(listed->displayID);
        // display is set only for a window found in the list, so this check also protects the use
        // of `listed` below.
        if (!display) {
            fail(RecorderError::failed(tx(kWindowGone)), RecordingEvent::recordImpossible);
            return;
        }
        prepare(options, *display, std::nullopt, listed->size, services_.sources->screen(display->id));
        return;
    }
    std::optional<RecordingSources::Display> display;
    if (const auto* chosenDisplay = std::get_if<Target::Display>(&options.target))
        display = displayWithID(chosenDisplay->id);
    else
        display = fallbackDisplay();
    if (!display) {
        fail(RecorderError::failed(tx(kNoDisplay)), RecordingEvent::recordImpossible);
        return;
    }
    prepare(options, *display, std::nullopt, std::nullopt, services_.sources->screen(display->id));
}

// Makes the recording settings, settles the microphone if one was chosen, and hands over to
// countdown. The settings come first, so nobody is asked about a microphone for a recording that
// cannot be made.
void RecordingController::prepare(const RecordingOptions& options, const RecordingSources::Display& display,
                                  const std::optional<QuilmoCore::Rect>& area,
                                  const std::optional<QuilmoCore::Size>& windowSize,
                                  const std::optional<Platform::ScreenInfo>& screen)
{
    // A settings value that cannot exist (an area too small or off the display) ends quietly.
    const RecordingEvent unusable = std::holds_alternative<Phase::SelectingArea>(state_.phase)
                                        ? RecordingEvent::areaUnusable
                                        : RecordingEvent::recordImpossible;
    const auto settings = QuilmoCore::RecordingSettings::make(options, display.geometry, area, windowSize);
    if (!settings) {
        cancel(unusable);
        return;
    }
    if (!options.microphoneID) {
        countdown(options.countdown, options.target, *settings, display.id, screen);
        return;
    }
    // Everything is captured by value, because the answer may arrive after this call has returned
    // and its reference parameters are gone.
    settleMicrophone(*options.microphoneID, [this, options, display, area, windowSize, screen, settings,
                                             unusable](MicrophoneDecision decision) {
        switch (decision) {
        case MicrophoneDecision::allowed:
            countdown(options.countdown, options.target, *settings, display.id, screen);
            break;
        case MicrophoneDecision::withoutMicrophone: {
            // The settings are made again from a copy without the microphone. The options saved
            // earlier keep it, so the choice is still there next time.
            RecordingOptions without = options;
            without.microphoneID.reset();
            const auto again = QuilmoCore::RecordingSettings::make(without, display.geometry, area, windowSize);
            if (!again)
                cancel(unusable);
            else
                countdown(without.countdown, without.target, *again, display.id, screen);
            break;
        }
        case MicrophoneDecision::cancel:
            cancel(RecordingEvent::microphoneCancelled);
            break;
        }
    });
}

// Guards the decision, so an answer that arrives after a new attempt has begun is dropped.
void RecordingController::settleMicrophone(const QString& microphoneID, std::function<void(MicrophoneDecision)> done)
{
    ensureMicrophone(*services_.microphone, microphoneID, guarded(std::move(done)));
}

// A sound recording follows the same route as a screen recording from countdown on. It still needs
// a display for the target check and the recorder, so it fails when none is listed.
void RecordingController::chosenAudio(const QuilmoCore::AudioOptions& options)
{
    services_.saveAudioOptions(options);
    panel_ = nullptr;
    const auto display = fallbackDisplay();
    if (!display) {
        fail(RecorderError::failed(tx(kNoDisplay)), RecordingEvent::recordImpossible);
        return;
    }
    const auto screen = services_.sources->screen(display->id);
    const auto go = [this, display, screen](const QuilmoCore::AudioOptions& chosenOptions) {
        // Set before countdown because start reads it to choose the output file; later the endings
        // read it to choose conversion or clean-up.
        audioMode_ = true;
        countdown(chosenOptions.countdown, Target::MainDisplay{},
                  QuilmoCore::RecordingSettings::audioOnly(chosenOptions), display->id, screen);
    };
    if (!options.microphoneID) {
        go(options);
        return;
    }
    settleMicrophone(*options.microphoneID, [this, options, go](MicrophoneDecision decision) {
        // Declining the microphone leaves something to record only if the computer's sound is on:
        // with it the recording goes ahead on that alone, without it the attempt is cancelled.
        if (decision == MicrophoneDecision::allowed)
            go(options);
        else if (decision == MicrophoneDecision::withoutMicrophone && options.systemAudio)
            go({std::nullopt, true, options.countdown});
        else
            cancel(RecordingEvent::microphoneCancelled);
    });
}

void RecordingController::countdown(qint64 seconds, const QuilmoCore::RecordingTarget& target,
                                    const QuilmoCore::RecordingSettings& settings, std::uint32_t displayID,
                                    std::optional<Platform::ScreenInfo> screen)
{
    // readyEvent is evaluated against the phase as it still is, so an area recording leaves its
    // own phase with areaReady.
    state_.apply(readyEvent());
    // The main screen shows the countdown when the display has no screen information.
    if (!screen)
        screen = services_.sources->mainScreen();
    auto begin = guarded([this, target, settings, displayID] { start(target, settings, displayID); });
    if (!screen || seconds < 1) {
        // Goes through the event loop rather than calling directly, so start never runs inside the
        // callback that led here. This is the path for 0 seconds, or when there is no screen to
        // count down on.
        QTimer::singleShot(0, this, begin);
        return;
    }
    services_.countdown->run(static_cast<int>(seconds), *screen, begin);
}

// Checks the target, then the desktop folder, and only then makes the output file and the
// recorder, so the earlier failures have no file to clean up.
void RecordingController::start(const QuilmoCore::RecordingTarget& target,
                                const QuilmoCore::RecordingSettings& settings, std::uint32_t displayID)
{
    services_.sources->checkTarget(
        target, displayID, guarded([this, target, settings, displayID](std::optional<RecorderError> error) {
            if (error) {
                fail(*error, RecordingEvent::startFailed);
                return;
            }
            const QString desktop = services_.files->desktop();
            // Sound recordings are checked too, although they begin in a temporary file, because
            // their converted result goes to the desktop.
            if (desktop.isEmpty() || !services_.files->canWrite(desktop)) {
                fail(RecorderError::failed(tx(kDesktopDenied)), RecordingEvent::startFailed);
                return;
            }
            const std::optional<QString> output =
                audioMode_ ? services_.files->createTemporaryMovie()
                           : services_.files->createUnique(desktop, QuilmoCore::FileNames::recording(services_.now()));
            if (!output) {
                fail(RecorderError::failed(tx(audioMode_ ? kNoTemporaryFile : kDesktopDenied)),
                     RecordingEvent::startFailed);
                return;
            }
            output_ = *output;
            // Set before the recorder is made and started, since its result may arrive before the
            // answer to start; finished recognizes that case by starting_. The flag also makes
            // writesAFile true while the phase is not yet Recording.
            starting_ = true;
            finishedEarly_ = false;
            recorder_ = services_.recorders->make(target, displayID, settings, *output,
                                                  guarded([this](RecorderResult result) { finished(result); }));
            recorder_->start(guarded([this](std::optional<RecorderError> startError) { startAnswered(startError); }));
        }));
}

// Handles the answer to the recorder's start: no error means the stream runs and began takes over.
void RecordingController::startAnswered(std::optional<RecorderError> error)
{
    starting_ = false;
    if (finishedEarly_)
        return; // its result has been handled already
    if (error) {
        // A recorder that fails to start leaves no file; the carrier's private folder is ours.
        if (audioMode_)
            services_.files->remove(output_);
        // Asked at this point because both endings below move recorder_ away.
        if (recorder_ && recorder_->permissionRefused()) {
            refused();
            return;
        }
        fail(*error, RecordingEvent::startFailed);
        return;
    }
    began();
}

// Takes the moment of the stream's answer as the start of the elapsed time, then offers three ways
// to stop: the key, the screen lock and the status item. All share one stopper, and a second call
// finds the phase changed and does nothing.
void RecordingController::began()
{
    state_.apply(RecordingEvent::streamStarted, services_.now());
    const QPointer<RecordingController> weak(this);
    const auto stopper = [weak] {
        if (weak)
            weak->stop();
    };
    services_.stopKey->grab(stopper);
    services_.lock->watch(stopper);
    services_.tray->showRecording(stopper);
    trayShown_ = true;
    // Shows the time at once; the timer's first tick comes a second later.
    updateTitle();
    timer_.start();
    // A quit that came while the stream was starting stops it now.
    if (aoSair_)
        stop();
}

void RecordingController::updateTitle()
{
    const auto* recording = std::get_if<Phase::Recording>(&state_.phase);
    if (!recording || !trayShown_)
        return;
    // Computed from the start moment on each tick, so late ticks do not add up; 2500 ms gives 2.5
    // seconds.
    const double seconds = static_cast<double>(recording->since.msecsTo(services_.now())) / 1000.0;
    services_.tray->setElapsed(QStringLiteral("● ") + QuilmoCore::Elapsed::string(seconds));
}

// Changes the phase and asks the recorder to end. The key, the lock watch and the status item stay
// until finished brings the result.
void RecordingController::stop()
{
    if (!std::holds_alternative<Phase::Recording>(state_.phase))
        return;
    state_.apply(RecordingEvent::stopRequested);
    if (recorder_)
        recorder_->stop();
}

// starting_ covers the time between making the file and the Recording phase. exports_ counts
// running conversions, which go on after the recording itself has ended.
bool RecordingController::writesAFile() const
{
    return std::holds_alternative<Phase::Recording>(state_.phase) ||
           std::holds_alternative<Phase::Finishing>(state_.phase) || starting_ || exports_ > 0;
}

// Returns false, without keeping `done`, when no file is being written, so the caller can quit at
// once. Returns true when `done` will be called later by quitIfDone. While the stream is starting,
// stop has no effect yet and began makes up for it.
bool RecordingController::pararParaSair(std::function<void()> done)
{
    // A stream still starting, or an audio conversion, holds a file that must be finished too.
    if (!writesAFile())
        return false;
    aoSair_ = std::move(done);
    stop();
    return true;
}

// Runs on every ending, including those before began, so each part must cope with nothing having
// been set up; trayShown_ pairs restore with an earlier showRecording.
void RecordingController::restoreStatusItem()
{
    timer_.stop();
    if (services_.stopKey)
        services_.stopKey->release();
    if (services_.lock)
        services_.lock->unwatch();
    if (trayShown_) {
        trayShown_ = false;
        services_.tray->restore();
    }
}

void RecordingController::retireRecorder()
{
    // The session may be the caller on the stack: it is destroyed from the event loop.
    if (!recorder_)
        return;
    // recorder_ is empty after the move, so a second call returns early and stop no longer reaches
    // the old recorder.
    retired_.push_back(std::move(recorder_));
    QTimer::singleShot(0, this, [this] { retired_.clear(); });
}

// Cleans up like fail, then leaves the explanation to the permission callback. A waiting quit
// takes precedence over that explanation.
void RecordingController::refused()
{
    // The permission's own explanation takes the place of the failure dialog.
    restoreStatusItem();
    retireRecorder();
    panel_ = nullptr;
    audioMode_ = false;
    state_.apply(RecordingEvent::startFailed);
    if (aoSair_) {
        quitIfDone();
        return;
    }
    if (services_.permissionRefused)
        services_.permissionRefused();
}

// The common end for errors that the user is told about. The clean-up repeats harmlessly when the
// failure came before any recorder or status item existed.
void RecordingController::fail(const RecorderError& error, RecordingEvent event)
{
    restoreStatusItem();
    retireRecorder();
    panel_ = nullptr;
    audioMode_ = false;
    // Must precede show: with a quit waiting, show asks writesAFile, which reads the phase, and an
    // old phase would hold the quit back.
    state_.apply(event);
    show({tx(kFailedTitle), error.message(), std::nullopt});
}

// Receives the recorder's result, whether it was stopped or ended by itself, and shows it as
// saved, partial or failed; sound recordings go on to audioEnding.
void RecordingController::finished(const RecorderResult& result)
{
    // The result came before the answer to start; this tells startAnswered to leave the ended
    // recording alone.
    if (starting_)
        finishedEarly_ = true;
    starting_ = false;
    restoreStatusItem();
    retireRecorder();
    state_.apply(RecordingEvent::recorderFinished);
    if (audioMode_) {
        // Cleared before the conversion begins, since a screen recording may start while it runs
        // and must not be taken for sound.
        audioMode_ = false;
        audioEnding(result);
        return;
    }
    if (!result.error && result.file) {
        show({tx("Gravação salva"), fileName(*result.file), *result.file});
        return;
    }
    // A result with neither a file nor an error is treated as an empty recording.
    const RecorderError error = result.error.value_or(RecorderError::empty());
    if (const auto* partial = std::get_if<RecorderError::Partial>(&error.kind)) {
        show({tx("A gravação parou no meio"), withReason(error.message(), partial->reason), partial->file});
        return;
    }
    show({tx(kFailedTitle), error.message(), std::nullopt});
}

// Picks the movie to convert: the whole file, or a partial one together with a note for the final
// dialog. With neither, the temporary file is removed and the failure shown.
void RecordingController::audioEnding(const RecorderResult& result)
{
    std::optional<QString> movie;
    std::optional<QString> note;
    if (!result.error && result.file) {
        movie = result.file;
    } else if (result.error) {
        if (const auto* partial = std::get_if<RecorderError::Partial>(&result.error->kind)) {
            movie = partial->file;
            note = withReason(tx("O áudio parou no meio, mas o que foi gravado está na Mesa."), partial->reason);
        }
    }
    if (!movie) {
        services_.files->remove(output_); // whatever is left of the carrier, and its folder
        show({tx(kFailedTitle), result.error.value_or(RecorderError::empty()).message(), std::nullopt});
        return;
    }
    const QString desktop = services_.files->desktop();
    // The export creates its file whole and never replaces one: it gets a name that is free.
    const std::optional<QString> target =
        desktop.isEmpty() ? std::nullopt
                          : services_.files->freeName(desktop, QuilmoCore::FileNames::audio(services_.now()));
    if (!target) {
        // Treated as a failed conversion, so the movie is still kept; the empty target is not read
        // on that path.
        exported(*movie, QString(), desktop, note, RecorderError::failed(tx(kDesktopDenied)));
        return;
    }
    // Counted before the export is called, so a quit requested during the conversion waits for it.
    ++exports_;
    // Not tied to the attempt: a new recording may start while the conversion runs.
    const QPointer<RecordingController> weak(this);
    // The callback carries its own copies of both paths, because output_ may belong to the next
    // recording by the time it runs.
    services_.exporter->exportM4a(
        *movie, *target, [weak, movie = *movie, target = *target, desktop, note](std::optional<RecorderError> error) {
            if (!weak)
                return;
            // Lowered before exported, which ends in show; if this conversion were still counted,
            // a quit waiting for it would get no answer.
            --weak->exports_;
            weak->exported(movie, target, desktop, note, error);
        });
}

// The movie is removed only after a successful conversion. After a failed one it is what remains
// of the recording, so it is kept as a video, on the desktop if it can be moved there.
void RecordingController::exported(const QString& movie, const QString& target, const QString& desktop,
                                   const std::optional<QString>& note, const std::optional<RecorderError>& error)
{
    if (!error) {
        services_.files->remove(movie);
        if (note)
            show({tx("O áudio parou no meio"), *note, target});
        else
            show({tx("Áudio salvo"), fileName(target), target});
        return;
    }
    const QString kept =
        desktop.isEmpty()
            ? movie
            : services_.files->moveUnique(movie, desktop, QuilmoCore::FileNames::recording(services_.now()));
    const QString title = tx("Não deu para converter o áudio");
    // When the move failed the movie is still where it was recorded: say where.
    if (kept != movie)
        show({title, tx("A gravação ficou na Mesa como vídeo: ") + fileName(kept) + QLatin1Char('.'), kept});
    else
        show({title, tx("A gravação ficou como vídeo em: ") + kept + QLatin1Char('.'), kept});
}

// Results reach the user through here. With a quit waiting, the dialog is skipped and the quit is
// attempted instead.
void RecordingController::show(const ResultDialog& dialog)
{
    if (aoSair_) {
        quitIfDone();
        return;
    }
    if (services_.activate)
        services_.activate();
    const QPointer<RecordingController> weak(this);
    // The file path is copied into the callback, since `dialog` is only a reference. Without a
    // file, or when the user does not ask to see it, the focus is handed back.
    services_.dialogs->show(dialog, [weak, file = dialog.file](bool reveal) {
        if (!weak)
            return;
        if (reveal && file)
            weak->services_.dialogs->reveal(*file);
        else if (weak->services_.focusBack)
            weak->services_.focusBack();
    });
}

// Runs the stored quit callback once nothing is being written. If a recording ends while a
// conversion is still counted, this returns, and that conversion's own result brings control back
// here.
void RecordingController::quitIfDone()
{
    if (!aoSair_ || writesAFile())
        return;
    // Taken out and cleared before the call, so that code reached from `done` cannot run it a
    // second time.
    auto done = std::move(aoSair_);
    aoSair_ = nullptr;
    done();
}

} // namespace Quilmo
