#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace Platform {

// The program's commands on the session bus, so the desktop's own shortcuts, scripts and the
// command-line flags reach the running copy.
namespace CommandBus {

inline constexpr const char* kService = "org.tarvena.Lumzo";
inline constexpr const char* kPath = "/org/tarvena/Lumzo";
inline constexpr const char* kInterface = "org.tarvena.Lumzo.Commands";

// Method names on the bus, one per command.
QStringList commandNames();

using Handlers = std::map<QString, std::function<void()>>;

// Exports the handlers and takes the service name. False (with a log line) when the bus or
// the name is not to be had; the program then runs without its bus commands.
bool serve(QObject* owner, Handlers handlers);

enum class CallResult { delivered, noBus, notStarted, failed };

// Calls a command on the running copy. When none runs, starts `executable` and delivers the
// command once its service is up, waiting at most `startTimeoutMs`. Blocks: only for the
// short-lived command-line client, never inside the running program.
CallResult call(const QString& method, const QString& executable, int startTimeoutMs, QString* error);

} // namespace CommandBus
} // namespace Platform
