#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

class QDBusServiceWatcher;

namespace Platform {

// Tells when this session's screen locks: the screen saver's ActiveChanged(true) on the session
// bus, and logind's Lock for our own login on the system bus. A signal counts only when its
// sender owns the name it speaks for; any other program on the bus could send the same
// signal to stop a recording.
class ScreenLockWatch : public QObject {
    Q_OBJECT
public:
    explicit ScreenLockWatch(QObject* parent = nullptr);
    // For tests: the buses to listen on.
    ScreenLockWatch(QDBusConnection session, QDBusConnection system, QObject* parent = nullptr);
    ~ScreenLockWatch() override;

    static constexpr const char* kScreenSaverName = "org.freedesktop.ScreenSaver";
    static constexpr const char* kLoginName = "org.freedesktop.login1";

signals:
    void locked();

private slots:
    void screenSaverActiveChanged(bool active, const QDBusMessage& message);
    void sessionLock(const QDBusMessage& message);

private:
    void followOwner(QDBusConnection& bus, const QString& name, QString* owner);
    void listenForSessionLock();

    QDBusConnection session_;
    QDBusConnection system_;
    QString screenSaverOwner_;
    QString loginOwner_;
    QString sessionPath_;
};

} // namespace Platform
