#include "recording/RecordingController.h"

namespace Quilmo {

RecordingController::RecordingController(QSystemTrayIcon* statusItem, QObject* parent)
    : QObject(parent), statusItem_(statusItem)
{}

void RecordingController::stop() {}
void RecordingController::openPanel() {}
void RecordingController::openAudioPanel() {}

bool RecordingController::pararParaSair(std::function<void()>)
{
    return !state_.isIdle();
}

} // namespace Quilmo
