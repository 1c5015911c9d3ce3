#pragma once

#include <QString>

namespace Platform::CrashHandler {

// Where reports of fatal signals go: $XDG_STATE_HOME/lumzo/DiagnosticReports.
QString reportsFolder();

// The first line of every report: JSON with bug_type "309" and facts about the program only
// (never the environment, arguments, clipboard or memory). Under 4096 bytes.
QByteArray headerLine(const QString& appName, const QString& version, const QString& system);

// Installs the handler for SEGV, BUS, FPE, ILL, ABRT and TRAP on an alternate stack. On a fatal
// signal it writes `<executable>-<date>-<time>.ips` (mode 0600) into `folder`: the header line,
// then a backtrace; then it lets the signal end the process as it would have. Call once, early.
void install(const QString& folder, const QByteArray& header, const char* executableName);

} // namespace Platform::CrashHandler
