#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

namespace Platform {

// The program's commands on the session bus, so the desktop's own shortcuts, scripts and the
// command-line flags reach the running copy.
namespace CommandBus {

inline constexpr const char* kService = "org.tarvena.Lumzo";
inline constexpr const char* kPath = "/org/tarvena/Lumzo";
inline constexpr const char* kInterface = "org.tarvena.Lumzo.Commands";

// One method per handler, named by its key; each takes nothing and answers nothing.
using Handlers = std::map<QString, std::function<void()>>;

// A reading of an image file's text: the exit status the command line gives, the text for its
// standard output and the message for its errors.
struct TextAnswer {
    int status = 1;
    QString output;
    QString message;
};
using TextReply = std::function<void(const TextAnswer&)>;
// Reads the image file at an absolute path and calls the reply once, on the main thread.
using TextFileReader = std::function<void(const QString& path, TextReply reply)>;

// Exports the handlers and takes the service name. False (with a log line) when the bus or
// the name is not to be had; the program then runs without its bus commands. With a reader,
// the method ReadTextFile(path) answers (status, output, message) for an image file.
bool serve(QObject* owner, Handlers handlers, TextFileReader reader = {});
// The same on a given connection, without taking the service name (tests use a private bus).
bool exportOn(QDBusConnection bus, QObject* owner, Handlers handlers, TextFileReader reader = {});

enum class CallResult { delivered, noBus, notStarted, failed };

// Calls a command on the running copy. When none runs, the bus starts an installed copy (its
// service file); without one, starts `executable` and delivers the command once its service is
// up, waiting at most `startTimeoutMs`. Blocks: only for the
// short-lived command-line client, never inside the running program.
CallResult call(const QString& method, const QString& executable, int startTimeoutMs, QString* error);

// Asks the running copy to read the text of the image file at an absolute path. Absent when no
// copy runs or it gives no answer within `timeoutMs`; never starts one. Blocks, like call().
std::optional<TextAnswer> readTextFile(const QString& absolutePath, int timeoutMs);

} // namespace CommandBus
} // namespace Platform
