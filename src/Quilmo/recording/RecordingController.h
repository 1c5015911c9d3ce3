#pragma once

#include "recording/RecordingState.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QSystemTrayIcon;

namespace Quilmo {

// Runs screen and audio recordings. Not built yet: stays idle, and its panels do not open.
class RecordingController : public QObject {
    Q_OBJECT
public:
    explicit RecordingController(QSystemTrayIcon* statusItem, QObject* parent = nullptr);

    const QuilmoCore::RecordingState& state() const { return state_; }
    void stop();
    void openPanel();
    void openAudioPanel();
    QWidget* panel() const { return panel_; }
    // True when a recording is under way or finishing: `done` then runs once it has ended.
    bool pararParaSair(std::function<void()> done);

private:
    QSystemTrayIcon* statusItem_;
    QuilmoCore::RecordingState state_;
    QPointer<QWidget> panel_;
};

} // namespace Quilmo
