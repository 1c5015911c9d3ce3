/*
 * Drives a recorder through a fake engine that reports stream events from its own thread, and
 * checks how each sequence of events, stops and timeouts is judged. Most tests follow the same
 * path: start the recorder, report through the engine's last stream, then run the event loop until
 * a signal arrives. The verdict also depends on the output file, so that is written before the
 * closing reports. The last tests need no events: they check the request built for the engine and
 * when the program's own sounds are silenced.
 */
#include "recording/Recorder.h"
#include "support/FakeRecorderEngine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Quilmo::Recorder;
using Quilmo::RecordingResult;
using QuilmoCore::RecorderError;
using TestSupport::FakeRecorderEngine;
using Events = Platform::StreamEvents;

// What the engine does on its thread, and when the user stops.
struct Script {
    const char* name;
    // Decides how a clean close is judged: after a stop by the user a written file is saved, while
    // a stream that ended by itself is at best partial.
    bool userStops;
    qint64 fileBytes; // written before the reports run; 0: an empty file
    // Run by the fake stream's report(), so the order of calls in it is the order in which the
    // recorder hears of them.
    std::function<void(Events*)> reports;
    // Expected:
    const char* result; // "saved", "partial", "empty", "failed"
    QString reason;     // for partial and failed
    // In the table the file stays for saved and partial endings and is removed for empty and
    // failed ones. Bytes alone do not save it: 500 bytes with no firstPacketWritten still count as
    // empty.
    bool fileKept;
};

// A result holds either a QString, for a saved recording, or an error; an error that is neither
// partial nor empty is called failed.
QString kindOf(const RecordingResult& r)
{
    if (std::holds_alternative<QString>(r))
        return "saved";
    const auto& e = std::get<RecorderError>(r);
    return e.isPartial() ? "partial" : e.isEmpty() ? "empty" : "failed";
}

QString reasonOf(const RecordingResult& r)
{
    if (std::holds_alternative<QString>(r))
        return {};
    const auto& e = std::get<RecorderError>(r);
    if (const auto* p = std::get_if<RecorderError::Partial>(&e.kind))
        return p->reason;
    if (const auto* f = std::get_if<RecorderError::Failed>(&e.kind))
        return f->reason;
    // An empty recording has no reason of its own, so its rows in the table expect an empty
    // string.
    return {};
}

class RecorderTest : public ::testing::TestWithParam<Script> {
protected:
    // Declared before output, whose initialiser asks it for the path. The folder and its files go
    // away with the fixture.
    QTemporaryDir dir;
    QString output = dir.filePath("movie.mov");
    // Shared with the recorder, so a test can reach lastStream after start() and feed it events.
    std::shared_ptr<FakeRecorderEngine> engine = std::make_shared<FakeRecorderEngine>();

    std::unique_ptr<Recorder> make()
    {
        QuilmoCore::RecordingSettings settings;
        settings.width = 640;
        settings.height = 480;
        auto recorder = std::make_unique<Recorder>(QuilmoCore::Filter::Display{1, QRect(0, 0, 640, 480), 1, {}},
                                                   settings, output, engine);
        // Short timers: the rules are the same at any length.
        recorder->setTiming({150, 100});
        return recorder;
    }
    // Plays the part of the engine's writer. It replaces what was there, and the bytes are on disk
    // on return because the file closes with the scope.
    void writeFile(qint64 bytes)
    {
        QFile f(output);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
    }
};

// Each row runs once through the same steps: start, capture running, file on disk, an optional
// stop, then the row's reports. Exactly one finished signal must come out, on the main thread.
TEST_P(RecorderTest, ReportsOnceHowTheRecordingEnded)
{
    const Script& s = GetParam();
    auto recorder = make();
    QSignalSpy finished(recorder.get(), &Recorder::finished);
    QSignalSpy running(recorder.get(), &Recorder::captureStarted);
    QThread* mainThread = QThread::currentThread();
    QThread* emittedOn = nullptr;
    // Connected without a receiver object, so the lambda runs directly on whichever thread emits
    // the signal. With a receiver Qt could queue the call, and the thread recorded would be the
    // receiver's.
    QObject::connect(recorder.get(), &Recorder::finished, [&] { emittedOn = QThread::currentThread(); });

    recorder->start();
    // The stream exists only once start() has asked the engine for it, so this must hold before
    // lastStream is used.
    ASSERT_TRUE(engine->lastStream && engine->lastStream->started);
    engine->lastStream->report([](Events* e) { e->captureRunning(); });
    // Ensures the recorder has handled the start before anything ends it; otherwise a stop could
    // overtake captureRunning, and the row would test another order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return running.count() == 1; }, 2000));
    writeFile(s.fileBytes);
    // Comes before the reports, because a stream error after the user's stop must not turn a saved
    // recording into a partial one.
    if (s.userStops)
        recorder->stop();
    engine->lastStream->report(s.reports);

    // Rows whose file never closes end only through the watchdog, so the limit is far above the
    // short times set in make().
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() >= 1; }, 3000)) << s.name;
    // Every later end signal (the watchdog, a late close) is ignored.
    QTest::qWait(300);
    ASSERT_EQ(finished.count(), 1) << s.name;
    EXPECT_EQ(emittedOn, mainThread);
    const auto result = finished.at(0).at(0).value<RecordingResult>();
    EXPECT_EQ(kindOf(result), QString(s.result)) << s.name;
    EXPECT_EQ(reasonOf(result), s.reason) << s.name;
    EXPECT_EQ(QFile::exists(output), s.fileKept) << s.name;
    // The stop must also reach the stream, not just change how the end is judged.
    if (s.userStops) {
        EXPECT_TRUE(engine->lastStream->stopped);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Endings, RecorderTest, ::testing::Values(
    Script{"stop then the file closes", true, 500,
           [](Events* e) { e->firstPacketWritten(); e->fileClosed(std::nullopt); }, "saved", {}, true},
    // From one thread, in order: the first packet is never judged after the end (else a good
    // recording could be judged empty and deleted).
    Script{"first packet and close back to back", false, 500,
           [](Events* e) { e->firstPacketWritten(); e->streamStopped("x"); e->fileClosed(std::nullopt); },
           "partial", "x", true},
    Script{"stream stopped before the first packet, empty file", false, 0,
           [](Events* e) { e->streamStopped("y"); e->fileClosed(std::nullopt); }, "failed", "y", false},
    Script{"never started but the file has bytes", true, 500,
           [](Events* e) { e->fileClosed(std::nullopt); }, "empty", {}, false},
    Script{"an error after the user stopped does not spoil it", true, 500,
           [](Events* e) { e->firstPacketWritten(); e->streamStopped("z"); e->fileClosed(std::nullopt); },
           "saved", {}, true},
    // The watchdog fires while the writer is still closing: partial, never saved.
    Script{"watchdog while the file is still open", true, 500,
           [](Events* e) { e->firstPacketWritten(); }, "partial", "o arquivo não foi fechado a tempo", true},
    Script{"watchdog with nothing written", true, 0,
           [](Events*) {}, "failed", "o arquivo não foi fechado a tempo", false},
    Script{"stream error and the file never closes", false, 500,
           [](Events* e) { e->firstPacketWritten(); e->streamStopped("o disco ficou cheio"); },
           "partial", "o disco ficou cheio", true},
    Script{"a failed close after a stream error keeps the stream's reason", false, 500,
           [](Events* e) { e->firstPacketWritten(); e->streamStopped("a janela foi fechada");
                           e->fileClosed(QString("não deu para gravar no arquivo")); },
           "partial", "a janela foi fechada", true}
), [](const auto& testInfo) {
    // Test names may hold only letters, digits and underscores, so "stop then the file closes"
    // becomes stop_then_the_file_closes. Rows must still differ after the replacement, since
    // duplicate names are refused.
    std::string n = testInfo.param.name;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (char& c : n) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});
// clang-format on

TEST_F(RecorderTest, AFailedStartLeavesAFileThatWasAlreadyThereAndReportsNoEnd)
{
    // Stands for an older file of the user's at the chosen path. Its 42 bytes are counted at the
    // end to show that the failed start neither removed nor emptied it.
    writeFile(42);
    auto recorder = make();
    QSignalSpy failed(recorder.get(), &Recorder::startFailed);
    QSignalSpy finished(recorder.get(), &Recorder::finished);
    recorder->start();
    engine->lastStream->report([](Events* e) { e->startFailed("o arquivo já existe"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() == 1; }, 2000));
    const auto error = failed.at(0).at(0).value<RecorderError>();
    EXPECT_EQ(error.message(), QString("Não deu para gravar: o arquivo já existe."));
    recorder->stop(); // nothing to stop: no watchdog, no end
    // Longer than both times set in make(), so a watchdog started by mistake would have fired by
    // now.
    QTest::qWait(300);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(QFile(output).size(), 42);
}

TEST_F(RecorderTest, DroppingARecorderStopsItsStreamAndNothingArrivesLater)
{
    auto recorder = make();
    bool destroyed = false;
    QObject::connect(recorder.get(), &QObject::destroyed, [&] { destroyed = true; });
    recorder->start();
    engine->lastStream->report([](Events* e) {
        e->captureRunning();
        e->firstPacketWritten();
    });
    // Waits until the engine's thread has made both reports. The main thread has not run its event
    // loop since, so they are still queued when the recorder goes.
    engine->lastStream->join();
    recorder.reset(); // the queued reports die with it
    EXPECT_TRUE(destroyed);
    // Runs the event loop once more, so that a report which outlived the recorder would be
    // delivered now, while the test can still notice it.
    QTest::qWait(50);
}

TEST(RecorderSpec, DescribesTheStreamFromTheFilterAndSettings)
{
    QuilmoCore::RecordingSettings settings;
    settings.width = 202;
    settings.height = 100;
    // Deliberately fractional: at scale 2 it would be 203.4 × 100.4 pixels, but the request is
    // expected to have the 202 × 100 of the settings.
    settings.sourceRect = QuilmoCore::Rect(100, 550, 101.7, 50.2);
    settings.framesPerSecond = 1;
    settings.capturesAudio = true;
    settings.microphoneID = QString("virtmic");
    settings.showsCursor = true;
    // A display at root pixels (1920, 0) of scale 2: display-local points go through its scale.
    const QuilmoCore::Filter::Display display{7, QRect(1920, 0, 2880, 1800), 2, {}};
    const auto streamRequest = Recorder::streamSpec(display, settings, "/tmp/x.mov");
    const auto& area = std::get<Platform::StreamSpec::RootArea>(streamRequest.source).rootPixels;
    // The corner is scaled and then moved by the display's origin: x = 1920 + 100 × 2 = 2120 and y
    // = 0 + 550 × 2 = 1100.
    EXPECT_EQ(area, QRect(1920 + 200, 1100, 202, 100));
    EXPECT_EQ(streamRequest.outputSize, QSize(202, 100));
    EXPECT_EQ(streamRequest.framesPerSecond, 1); // one frame a second for an audio-only carrier
    EXPECT_TRUE(streamRequest.systemSound);
    EXPECT_EQ(streamRequest.microphone, std::optional<QString>("virtmic"));
    EXPECT_TRUE(streamRequest.drawPointer);
    EXPECT_FALSE(streamRequest.drawClicks);

    // Without a source rectangle the whole display is taken, even though width and height still
    // say 202 × 100.
    settings.sourceRect.reset();
    const auto whole = Recorder::streamSpec(display, settings, "/tmp/x.mov");
    EXPECT_EQ(std::get<Platform::StreamSpec::RootArea>(whole.source).rootPixels, display.rootPixels);
    const auto window = Recorder::streamSpec(QuilmoCore::Filter::Window{4021}, settings, "/tmp/x.mov");
    EXPECT_EQ(std::get<Platform::StreamSpec::Window>(window.source).windowId, 4021u);
}

TEST(RecorderSounds, OwnSoundsAreSilencedOnlyWhileTheComputersSoundIsRecorded)
{
    auto engine = std::make_shared<FakeRecorderEngine>();
    QTemporaryDir dir;
    for (const bool computerSound : {true, false}) {
        QuilmoCore::RecordingSettings settings;
        settings.capturesAudio = computerSound;
        Recorder recorder(QuilmoCore::Filter::Display{}, settings, dir.filePath("m.mov"), engine);
        // Nothing is silenced before start(), whatever the settings say.
        EXPECT_FALSE(recorder.silencesOwnSounds());
        recorder.start();
        EXPECT_EQ(recorder.silencesOwnSounds(), computerSound);
    }
}

} // namespace

// Here the picture comes from a PipeWire stream, so areas are counted in stream pixels from the
// stream's own corner, and the stream's size may differ from the display's.
TEST(RecorderSpec, PlacesTheRecordingOnAScreencastStream)
{
    struct Case {
        const char* name;
        QuilmoCore::CaptureFilter filter;
        std::optional<QuilmoCore::Rect> sourceRect; // display-local points
        QSize settingsSize;
        QSize streamSize;
        // Absent means the whole stream is used.
        std::optional<QRect> area; // stream pixels
        QSize outputSize;
    };
    const QuilmoCore::Filter::Display scale2{7, QRect(1920, 0, 2880, 1800), 2, {}};
    const Case cases[] = {
        {"whole display", scale2, std::nullopt, QSize(2880, 1800), QSize(2880, 1800), std::nullopt, QSize(2880, 1800)},
        // The stream's origin is the display's own corner, wherever the display lies on the desktop.
        {"area at the display's scale", scale2, QuilmoCore::Rect(100, 50, 101, 50), QSize(202, 100), QSize(2880, 1800),
         QRect(200, 100, 202, 100), QSize(202, 100)},
        // A stream at half the display's pixels: the area shrinks with it; the output stays.
        {"area of a smaller stream", scale2, QuilmoCore::Rect(100, 50, 101, 50), QSize(202, 100), QSize(1440, 900),
         QRect(100, 50, 101, 50), QSize(202, 100)},
        {"window the desktop chose", QuilmoCore::Filter::Window{0xffffffffu}, std::nullopt, QSize(1440, 900),
         QSize(641, 479), std::nullopt, QSize(640, 478)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuilmoCore::RecordingSettings settings;
        settings.width = c.settingsSize.width();
        settings.height = c.settingsSize.height();
        settings.sourceRect = c.sourceRect;
        // Both are switched on so that the two checks for false at the end show that the stream
        // overrides the settings.
        settings.showsCursor = true;
        settings.showMouseClicks = true;
        Platform::StreamSpec::PipeWire stream;
        // Each round hands over a descriptor of its own; passing 0 itself would give away the
        // process's standard input.
        stream.remote = Platform::OwnedFd(::dup(0));
        stream.nodeId = 44;
        stream.streamSize = c.streamSize;
        const auto request = Recorder::streamSpec(c.filter, settings, "/tmp/x.mov", std::move(stream));
        const auto* source = std::get_if<Platform::StreamSpec::PipeWire>(&request.source);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->nodeId, 44u);
        EXPECT_TRUE(source->remote.valid());
        // For the smaller stream, 100 points are 200 display pixels, and 1440/2880 halves them to
        // 100 stream pixels.
        EXPECT_EQ(source->area, c.area);
        // The window's size comes from its stream, not from the 1440 × 900 in the settings, and
        // odd sides drop to even ones: 641 × 479 becomes 640 × 478.
        EXPECT_EQ(request.outputSize, c.outputSize);
        // The desktop draws the pointer into the stream; presses are not ours to see.
        EXPECT_FALSE(request.drawPointer);
        EXPECT_FALSE(request.drawClicks);
    }
}
