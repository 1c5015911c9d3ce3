/*
 * Replaces the sources, recorder, panels, dialogs, files and other services behind a recording,
 * and bundles them into one value for the controller. Source listings, recorder starts, exports,
 * area choices and countdowns keep their callbacks for the test to call, which lets it stop
 * between any two steps. Target checks and microphone questions are answered inside the call, from
 * fields set beforehand. File operations touch no disk: a set of paths plays that part.
 */
#pragma once

#include "recording/RecordingServices.h"

#include <QSet>
#include <QWidget>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Fakes for everything the recording controller reaches; each keeps what it was asked and
// holds its answers until the test gives them.
namespace LumzoTest {

using namespace Quilmo;

class FakeSources final : public SourceCatalog {
public:
    // One entry for each load, so a test can answer them late or out of order.
    std::vector<std::function<void(Listing)>> loads;
    std::vector<std::pair<QuilmoCore::RecordingTarget, std::uint32_t>> checks;
    std::optional<QuilmoCore::RecorderError> checkError;
    std::map<std::uint32_t, Platform::ScreenInfo> screens;
    std::optional<Platform::ScreenInfo> main;
    std::uint32_t mainID = 1;
    std::optional<QString> defaultMicrophone;

    void load(std::function<void(Listing)> done) override { loads.push_back(std::move(done)); }
    void checkTarget(const QuilmoCore::RecordingTarget& target, std::uint32_t displayID,
                     std::function<void(std::optional<QuilmoCore::RecorderError>)> done) override
    {
        checks.emplace_back(target, displayID);
        // The answer arrives before this call returns, so callers are exercised with a callback
        // that runs inside their own request.
        done(checkError);
    }
    std::optional<Platform::ScreenInfo> screen(std::uint32_t id) override
    {
        const auto it = screens.find(id);
        // Only screens placed in the map exist; another id gives an empty result, like a display
        // that was unplugged.
        return it == screens.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<Platform::ScreenInfo> mainScreen() override { return main; }
    std::uint32_t mainDisplayID() override { return mainID; }
    std::optional<QString> defaultMicrophoneID() override { return defaultMicrophone; }
};

class FakeSession final : public RecorderSession {
public:
    QuilmoCore::RecordingTarget target;
    std::uint32_t displayID = 0;
    QuilmoCore::RecordingSettings settings;
    QString output;
    std::function<void(RecorderResult)> onFinish;
    // Held from start() on: calling it with no error reports a successful start, and `onFinish`
    // later delivers the result. Neither fires by itself, not even after stop().
    std::function<void(std::optional<QuilmoCore::RecorderError>)> started;
    int stops = 0;
    bool refused = false; // the desktop's answer to the start was no
    // Points to a flag of the test's that must outlive the session; it is how a test learns that
    // the session is gone without touching the freed object.
    bool* destroyed = nullptr;

    ~FakeSession() override
    {
        if (destroyed)
            *destroyed = true;
    }
    void start(std::function<void(std::optional<QuilmoCore::RecorderError>)> s) override { started = std::move(s); }
    void stop() override { ++stops; }
    bool permissionRefused() const override { return refused; }
};

class FakeRecorders final : public RecorderFactory {
public:
    std::vector<FakeSession*> made; // owned by the controller

    std::unique_ptr<RecorderSession> make(const QuilmoCore::RecordingTarget& target, std::uint32_t displayID,
                                          const QuilmoCore::RecordingSettings& settings, const QString& output,
                                          std::function<void(RecorderResult)> onFinish) override
    {
        auto session = std::make_unique<FakeSession>();
        session->target = target;
        session->displayID = displayID;
        session->settings = settings;
        session->output = output;
        session->onFinish = std::move(onFinish);
        // The plain pointer is noted before ownership passes to the caller, and it dangles once
        // that caller drops the session.
        made.push_back(session.get());
        return session;
    }
};

class FakeExporter final : public AudioExporter {
public:
    struct Job {
        QString movie, target;
        std::function<void(std::optional<QuilmoCore::RecorderError>)> done;
    };
    // Exports stay open until the test calls a job's `done`, with an error or without.
    std::vector<Job> jobs;
    void exportM4a(const QString& movie, const QString& target,
                   std::function<void(std::optional<QuilmoCore::RecorderError>)> done) override
    {
        jobs.push_back({movie, target, std::move(done)});
    }
};

class FakePanels final : public RecordingPanels {
public:
    std::optional<QuilmoCore::RecordingOptions> screenOptions;
    std::optional<QuilmoCore::AudioOptions> audioOptions;
    std::function<void(QuilmoCore::RecordingOptions)> record;
    std::function<void(QuilmoCore::AudioOptions)> recordAudio;
    // Shared by both panels, so it belongs to whichever was opened last.
    std::function<void()> cancel;
    int opened = 0;
    // Both panels return this same widget and it stays owned here, so callers must not delete it.
    // Being a QWidget, it needs a QApplication to exist before the fakes are built.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    QWidget* openScreen(const QuilmoCore::RecordingOptions& options, const RecordingSources&,
                        std::function<void(QuilmoCore::RecordingOptions)> onRecord,
                        std::function<void()> onCancel) override
    {
        ++opened;
        screenOptions = options;
        record = std::move(onRecord);
        cancel = std::move(onCancel);
        return window.get();
    }
    QWidget* openAudio(const QuilmoCore::AudioOptions& options, const std::vector<RecordingSources::Microphone>&,
                       std::function<void(QuilmoCore::AudioOptions)> onRecord, std::function<void()> onCancel) override
    {
        ++opened;
        audioOptions = options;
        recordAudio = std::move(onRecord);
        cancel = std::move(onCancel);
        return window.get();
    }
};

class FakeDialogs final : public ResultDialogs {
public:
    std::vector<ResultDialog> shown;
    // Parallel to `shown`: the answer at an index belongs to the dialog at that index.
    std::vector<std::function<void(bool)>> answers;
    std::vector<QString> revealed;
    void show(const ResultDialog& dialog, std::function<void(bool)> answered) override
    {
        shown.push_back(dialog);
        answers.push_back(std::move(answered));
    }
    void reveal(const QString& file) override { revealed.push_back(file); }
};

class FakeMicrophone final : public MicrophoneGate {
public:
    MicrophoneAccess access = MicrophoneAccess::authorized;
    bool grants = true;
    MicrophoneDecision question = MicrophoneDecision::withoutMicrophone;
    // Counted apart, so a test can tell a mere look at the access from a request to the user or
    // the question about going on without sound.
    int statuses = 0, requests = 0, questions = 0;
    void status(const QString&, std::function<void(MicrophoneAccess)> done) override
    {
        ++statuses;
        done(access);
    }
    void request(const QString&, std::function<void(bool)> done) override
    {
        ++requests;
        done(grants);
    }
    void askWithoutMicrophone(std::function<void(MicrophoneDecision)> done) override
    {
        ++questions;
        done(question);
    }
};

class FakeAreas final : public AreaPicker {
public:
    // Holds the latest selection only; calling it with an empty value means no area was chosen.
    std::function<void(std::optional<Area>)> pending;
    void select(std::function<void(std::optional<Area>)> done) override { pending = std::move(done); }
};

class FakeCountdown final : public CountdownRunner {
public:
    std::vector<int> runs;
    // `runs` keeps the length of each countdown, but only the latest one can be finished from
    // here.
    std::function<void()> pending;
    void run(int seconds, const Platform::ScreenInfo&, std::function<void()> done) override
    {
        runs.push_back(seconds);
        pending = std::move(done);
    }
};

class FakeTray final : public RecordingTray {
public:
    bool recording = false;
    int restores = 0;
    QString elapsed;
    std::function<void()> clicked;
    void showRecording(std::function<void()> c) override
    {
        recording = true;
        clicked = std::move(c);
    }
    void setElapsed(const QString& text) override { elapsed = text; }
    void restore() override
    {
        // The elapsed text is left as it was, so a test can still read the last time shown.
        recording = false;
        ++restores;
    }
};

class FakeStopKey final : public StopKey {
public:
    std::function<void()> pressed;
    int releases = 0;
    void grab(std::function<void()> p) override { pressed = std::move(p); }
    void release() override
    {
        // Counts only releases of a key that is held: grab, release, release gives 1, so extra
        // calls during cleanup do not disturb the count.
        if (pressed)
            ++releases;
        pressed = nullptr;
    }
};

class FakeLock final : public LockWatch {
public:
    std::function<void()> locked;
    void watch(std::function<void()> l) override { locked = std::move(l); }
    // An empty `locked` therefore tells a test that nobody is watching the lock.
    void unwatch() override { locked = nullptr; }
};

class FakeFiles final : public RecordingFileStore {
public:
    QString desktopFolder = QStringLiteral("/home/u/Mesa");
    bool writable = true;
    // The paths that count as taken. Creating, moving and removing files only edits this set.
    QSet<QString> existing;
    std::vector<QString> removed;
    bool moveFails = false;
    QString temporaryMovie = QStringLiteral("/tmp/lumzo-rec-1/lumzo-A.mov");

    QString desktop() override { return desktopFolder; }
    bool canWrite(const QString&) override { return writable; }
    std::optional<QString> freeName(const QString& folder, const QString& name) override
    {
        // Tries numbers from 1 until a path is free: with "a.mov" and "a (2).mov" taken it returns
        // "a (3).mov". It always ends with a path, which is why createUnique can dereference the
        // result unchecked.
        for (int n = 1;; ++n) {
            const QString path = folder + QLatin1Char('/') + numbered(name, n);
            if (!existing.contains(path))
                return path;
        }
    }
    std::optional<QString> createUnique(const QString& folder, const QString& name) override
    {
        auto path = freeName(folder, name);
        // Claims the name at once, so a second call with the same name gets the next number.
        existing.insert(*path);
        return path;
    }
    std::optional<QString> createTemporaryMovie() override
    {
        // The path is the same on each call; a test that needs two different movies must change
        // `temporaryMovie` in between.
        existing.insert(temporaryMovie);
        return temporaryMovie;
    }
    void remove(const QString& path) override
    {
        removed.push_back(path);
        existing.remove(path);
    }
    QString moveUnique(const QString& from, const QString& folder, const QString& name) override
    {
        // A failed move returns the source path and leaves the set alone, so the caller learns
        // where the file still is.
        if (moveFails)
            return from;
        // The source is freed before the new name is sought, so moving a file onto its own path
        // keeps its name instead of adding a number.
        existing.remove(from);
        return *createUnique(folder, name);
    }

    static QString numbered(const QString& name, int n)
    {
        if (n == 1)
            return name;
        // The number goes before the last dot: "a.b.mov" with 2 becomes "a.b (2).mov". Names need
        // an extension for this to work.
        const int dot = int(name.lastIndexOf(QLatin1Char('.')));
        return name.left(dot) + QStringLiteral(" (%1)").arg(n) + name.mid(dot);
    }
};

// All of the fakes, wired into one services value.
struct FakeRecording {
    FakeSources sources;
    FakeRecorders recorders;
    FakeExporter exporter;
    FakePanels panels;
    FakeDialogs dialogs;
    FakeMicrophone microphone;
    FakeAreas areas;
    FakeCountdown countdown;
    FakeTray tray;
    FakeStopKey stopKey;
    FakeLock lock;
    FakeFiles files;
    bool permitted = true;
    QuilmoCore::RecordingOptions storedOptions;
    QuilmoCore::AudioOptions storedAudio;
    // Saves are only collected here and do not change `storedOptions`, so a later load still
    // returns what the test set.
    std::vector<QuilmoCore::RecordingOptions> savedOptions;
    std::vector<QuilmoCore::AudioOptions> savedAudio;
    // Time stands still until the test assigns another value, which keeps anything built from it
    // repeatable.
    QDateTime clock = QDateTime(QDate(2026, 12, 26), QTime(14, 5, 9));
    int focusReturns = 0;
    int permissionExplanations = 0;

    RecordingServices services()
    {
        // The value returned owns none of the fakes: its functions capture `this` and the rest are
        // plain pointers, so this struct must stay in place and outlive whatever uses them. Fields
        // are read at the time of each call, so changing `permitted` or `clock` halfway through a
        // test takes effect at once.
        RecordingServices s;
        s.screenPermission = [this] { return permitted; };
        s.permissionRefused = [this] { ++permissionExplanations; };
        s.loadOptions = [this] { return storedOptions; };
        s.saveOptions = [this](const QuilmoCore::RecordingOptions& o) { savedOptions.push_back(o); };
        s.loadAudioOptions = [this] { return storedAudio; };
        s.saveAudioOptions = [this](const QuilmoCore::AudioOptions& o) { savedAudio.push_back(o); };
        s.now = [this] { return clock; };
        s.focusBack = [this] { ++focusReturns; };
        s.sources = &sources;
        s.recorders = &recorders;
        s.exporter = &exporter;
        s.panels = &panels;
        s.dialogs = &dialogs;
        s.microphone = &microphone;
        s.areas = &areas;
        s.countdown = &countdown;
        s.tray = &tray;
        s.stopKey = &stopKey;
        s.lock = &lock;
        s.files = &files;
        return s;
    }
};

} // namespace LumzoTest
