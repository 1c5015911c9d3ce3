// Records one target for a given time into a given file with the real engine, and prints what
// happened as one JSON line. For the end-to-end tests and the measurements in bench/.
//
//   lumzo-record-driver --out FILE --seconds N [--display :1] [--window ID | --rect X,Y,W,H]
//       [--size WxH] [--fps N] [--system-sound] [--microphone NAME] [--pointer] [--clicks]
//       [--preset NAME] [--threads N]
// SIGTERM or SIGINT stop the recording early, like the stop button.

#include "recording/Recorder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Both ends of a socket pair: the signal handler writes to [1] and the event loop watches [0].
// They stay -1 until main creates the pair.
int signalPipe[2] = {-1, -1};
// Runs in signal context, where Qt calls and allocation are not allowed, so it only writes one
// byte with write(). The stop itself happens later, in the notifier's slot on the event loop.
void onSignal(int)
{
    const char c = 1;
    (void)!::write(signalPipe[1], &c, 1);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"out", "movie file", "file"},
                       {"seconds", "how long", "n", "3"},
                       {"display", "X display", "name"},
                       {"window", "client window id", "id"},
                       {"rect", "root pixels x,y,w,h", "rect"},
                       {"size", "output WxH", "size"},
                       {"fps", "frames per second", "n", "60"},
                       {"system-sound", "record the default sink's monitor"},
                       {"microphone", "source name", "name"},
                       {"pointer", "draw the pointer"},
                       {"clicks", "draw click rings"},
                       {"preset", "x264 preset", "name", "ultrafast"},
                       {"threads", "encoder threads", "n", "0"}});
    parser.process(app);
    // Exit code 2 means wrong usage; 1 is kept for a recording that could not start.
    if (!parser.isSet("out")) {
        std::fprintf(stderr, "--out is required\n");
        return 2;
    }

    QuilmoCore::RecordingSettings settings;
    settings.framesPerSecond = parser.value("fps").toLongLong();
    settings.capturesAudio = parser.isSet("system-sound");
    if (parser.isSet("microphone"))
        settings.microphoneID = parser.value("microphone");
    settings.showsCursor = parser.isSet("pointer");
    settings.showMouseClicks = parser.isSet("clicks");

    QuilmoCore::CaptureFilter filter;
    // Stands when --rect is absent or does not have exactly four parts. It also gives the output
    // size of a --window recording without --size, which is then 1920x1080 whatever the window
    // measures.
    QRect rect(0, 0, 1920, 1080);
    if (parser.isSet("rect")) {
        const auto parts = parser.value("rect").split(',');
        if (parts.size() == 4)
            rect = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
    }
    // --window wins when --rect is given too. Base 0 lets the id be decimal or hex, so 0x1e and 30
    // name the same window.
    if (parser.isSet("window"))
        filter = QuilmoCore::Filter::Window{parser.value("window").toUInt(nullptr, 0)};
    else
        filter = QuilmoCore::Filter::Display{1, rect, 1, {}};
    QSize size = rect.size();
    if (parser.isSet("size")) {
        const auto parts = parser.value("size").split('x');
        if (parts.size() == 2)
            size = QSize(parts[0].toInt(), parts[1].toInt());
    }
    // Clearing the lowest bit rounds an odd size down to an even one: 1365x767 is recorded as
    // 1364x766.
    settings.width = size.width() & ~1;
    settings.height = size.height() & ~1;

    Quilmo::Recorder recorder(filter, settings, parser.value("out"));
    recorder.setDisplayName(parser.value("display").toUtf8());
    recorder.setEncoder(parser.value("preset"), parser.value("threads").toInt());

    QJsonObject report;
    QElapsedTimer clock;
    clock.start();
    // -1 means nobody asked to stop; the report then leaves out stopToClosedMs.
    qint64 stopAt = -1;

    // The handlers go in only once the pair exists, so they never write to a descriptor of -1.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
    }
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        // The byte must be taken out, or the notifier would fire again on every turn of the loop.
        char c = 0;
        (void)!::read(signalPipe[0], &c, 1);
        stopAt = clock.elapsed();
        recorder.stop();
    });

    QObject::connect(&recorder, &Quilmo::Recorder::captureStarted, [&] {
        report["startedMs"] = double(clock.elapsed());
        std::printf("{\"event\":\"started\"}\n");
        std::fflush(stdout);
        // The time runs from the start of capture, not of the process, so setup does not shorten
        // the movie. Fractions work: 0.5 gives 500 ms.
        QTimer::singleShot(int(parser.value("seconds").toDouble() * 1000), &recorder, [&] {
            stopAt = clock.elapsed();
            recorder.stop();
        });
    });
    QObject::connect(&recorder, &Quilmo::Recorder::startFailed, [&](const QuilmoCore::RecorderError& e) {
        report["result"] = "startFailed";
        report["message"] = e.message();
        // Relies on a start failure always carrying the Failed kind; std::get throws on any other.
        report["reason"] = std::get<QuilmoCore::RecorderError::Failed>(e.kind).reason;
        app.exit(1);
    });
    QObject::connect(&recorder, &Quilmo::Recorder::finished, [&](const Quilmo::RecordingResult& result) {
        const auto stats = recorder.stats();
        if (stopAt >= 0)
            report["stopToClosedMs"] = double(clock.elapsed() - stopAt);
        // A result holding a string is a saved movie; otherwise it holds the error, whose kind
        // decides between partial, empty and failed.
        if (std::holds_alternative<QString>(result)) {
            report["result"] = "saved";
        } else {
            const auto& e = std::get<QuilmoCore::RecorderError>(result);
            report["result"] = e.isPartial() ? "partial" : e.isEmpty() ? "empty" : "failed";
            report["message"] = e.message();
            if (const auto* p = std::get_if<QuilmoCore::RecorderError::Partial>(&e.kind))
                report["reason"] = p->reason;
            if (const auto* f = std::get_if<QuilmoCore::RecorderError::Failed>(&e.kind))
                report["reason"] = f->reason;
        }
        // Counts go in as doubles, exact up to 2^53.
        report["slots"] = double(stats.gridSlots);
        report["frames"] = double(stats.framesTaken);
        report["stillSlots"] = double(stats.stillSlots);
        report["missedSlots"] = double(stats.missedSlots);
        report["droppedFrames"] = double(stats.droppedFrames);
        report["audioSamples"] = double(stats.audioSamples);
        report["bytes"] = double(stats.bytesWritten);
        // Exit code 0 even for a partial, empty or failed recording: callers must read "result" to
        // tell them apart.
        app.exit(0);
    });
    recorder.start();
    // The slots above fill the report while the loop runs, so it is printed only after exec
    // returns, as the last line, following the "started" event if there was one.
    const int code = app.exec();
    std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
    return code;
}
