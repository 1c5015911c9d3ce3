#pragma once

#include "recording/RecordingServices.h"

#include <QObject>
#include <memory>

class QSystemTrayIcon;

namespace Quilmo {

class RecordingController;

// The recording controller wired to this desktop: panels, dialogs, the tray icon, the stop
// key, the screen-lock watch, files on the Desktop, the microphone check, and the recorder.
// Owns every piece it hands the controller, and the controller itself.
class DesktopRecording : public QObject {
    Q_OBJECT
public:
    DesktopRecording(QSystemTrayIcon* statusItem, QObject* parent = nullptr);
    ~DesktopRecording() override;

    RecordingController* controller() const { return controller_; }
    // False while this build has no recorder: the record commands are then unavailable.
    bool available() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    RecordingController* controller_ = nullptr;
};

} // namespace Quilmo
