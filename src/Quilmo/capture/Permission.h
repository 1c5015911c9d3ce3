#pragma once

#include "desktop/Alerts.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace Quilmo::Permission {
// X11 grants screen capture to every client of the display.
bool granted();
// Makes sure the permission is there, asking the user when it is not; true when granted.
bool ensure();
// The explanation of a missing permission and its answers, for a system that refused a capture
// itself (it asks the user only when a capture is made); true when capturing may go on now.
bool explain();

// What the gate asks of the desktop. On X11 `granted` is always true, so the rest is reached
// only on a system that can refuse capture, and in tests through a fake.
class Desk {
public:
    virtual ~Desk() = default;
    virtual bool granted() = 0;
    // Asks the system for the permission; true when it is granted at once.
    virtual bool request() = 0;
    virtual void activate() = 0;
    virtual int alert(const Platform::AlertRequest& alert) = 0;
    virtual void openSettings() = 0;
    // Whether openSettings() leads anywhere: where no settings page grants capture, the alert
    // offers no button for one.
    virtual bool opensSettings() { return true; }
    // The packaged program that can be started again, or empty (a bare executable).
    virtual QString bundlePath() = 0;
    // The controller's question about unsaved work; true when the program may quit.
    virtual bool confirmExit() = 0;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    virtual void terminate() = 0;
    virtual qint64 processId() = 0;
};

// Null restores the desktop's own.
void setDesk(Desk* desk);

// The controller's exit path, for the restart: asking about unsaved work, then quitting.
void setExitPath(std::function<bool()> confirmExit, std::function<void()> quit);

// Restarts the program: once the user agrees to quit, a shell waits for this process to end
// and starts the bundle again. The bundle's path is the shell's $0, never part of the script.
void relaunch();
QStringList relaunchArguments(qint64 pid, const QString& bundlePath);
} // namespace Quilmo::Permission
