#include "bus/CommandBus.h"

#include "log/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

namespace Platform::CommandBus {

namespace {

// The exported object: one scriptable slot per command, each forwarding to its handler.
class CommandObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tarvena.Lumzo.Commands")
public:
    CommandObject(QObject* parent, Handlers handlers) : QObject(parent), handlers_(std::move(handlers)) {}

public slots:
    Q_SCRIPTABLE void CaptureScreen() { run("CaptureScreen"); }
    Q_SCRIPTABLE void CaptureArea() { run("CaptureArea"); }
    Q_SCRIPTABLE void CaptureWindow() { run("CaptureWindow"); }
    Q_SCRIPTABLE void RecordScreen() { run("RecordScreen"); }
    Q_SCRIPTABLE void RecordAudio() { run("RecordAudio"); }
    Q_SCRIPTABLE void ExtractText() { run("ExtractText"); }
    Q_SCRIPTABLE void ReadQRCode() { run("ReadQRCode"); }
    Q_SCRIPTABLE void PinClipboard() { run("PinClipboard"); }
    Q_SCRIPTABLE void ClosePinned() { run("ClosePinned"); }
    Q_SCRIPTABLE void OpenImage() { run("OpenImage"); }
    Q_SCRIPTABLE void Quit() { run("Quit"); }

private:
    void run(const char* name)
    {
        const auto it = handlers_.find(QString::fromLatin1(name));
        if (it == handlers_.end() || !it->second)
            return;
        // Answer the caller first; the command may open a modal dialog.
        auto handler = it->second;
        QMetaObject::invokeMethod(
            this, [handler] { handler(); }, Qt::QueuedConnection);
    }

    Handlers handlers_;
};

} // namespace

QStringList commandNames()
{
    return {"CaptureScreen", "CaptureArea",  "CaptureWindow", "RecordScreen", "RecordAudio", "ExtractText",
            "ReadQRCode",    "PinClipboard", "ClosePinned",   "OpenImage",    "Quit"};
}

bool serve(QObject* owner, Handlers handlers)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(Log::app) << "no session bus; commands from the desktop are off:" << bus.lastError().message();
        return false;
    }
    auto* object = new CommandObject(owner, std::move(handlers));
    if (!bus.registerObject(QString::fromLatin1(kPath), object, QDBusConnection::ExportScriptableSlots)) {
        qCWarning(Log::app) << "could not export the commands on the session bus";
        return false;
    }
    if (!bus.registerService(QString::fromLatin1(kService))) {
        qCWarning(Log::app) << "could not take the bus name" << kService << bus.lastError().message();
        return false;
    }
    return true;
}

CallResult call(const QString& method, const QString& executable, int startTimeoutMs, QString* error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (error)
            *error = QStringLiteral("no D-Bus session bus (%1)").arg(bus.lastError().message());
        return CallResult::noBus;
    }
    const QString service = QString::fromLatin1(kService);
    QDBusConnectionInterface* names = bus.interface();
    if (!names->isServiceRegistered(service).value()) {
        // The new copy outlives this client: it must not hold the caller's pipes open.
        QProcess starter;
        starter.setProgram(executable);
        starter.setStandardInputFile(QProcess::nullDevice());
        starter.setStandardOutputFile(QProcess::nullDevice());
        starter.setStandardErrorFile(QProcess::nullDevice());
        if (!starter.startDetached()) {
            if (error)
                *error = QStringLiteral("could not start %1").arg(executable);
            return CallResult::notStarted;
        }
        const QDeadlineTimer deadline(startTimeoutMs);
        while (!names->isServiceRegistered(service).value()) {
            if (deadline.hasExpired()) {
                if (error)
                    *error = QStringLiteral("Lumzo did not come up within %1 seconds").arg(startTimeoutMs / 1000);
                return CallResult::notStarted;
            }
            QThread::msleep(50);
        }
    }
    const QDBusMessage message =
        QDBusMessage::createMethodCall(service, QString::fromLatin1(kPath), QString::fromLatin1(kInterface), method);
    const QDBusMessage reply = bus.call(message, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (error)
            *error = reply.errorMessage();
        return CallResult::failed;
    }
    return CallResult::delivered;
}

} // namespace Platform::CommandBus

#include "CommandBus.moc"
