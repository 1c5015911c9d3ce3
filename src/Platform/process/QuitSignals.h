#pragma once

#include <QObject>

class QSocketNotifier;

namespace Platform {

// Turns SIGTERM and SIGINT into a Qt signal on the main thread, so they go through the same
// quit decision as every other way of quitting.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    void quitRequested();

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace Platform
