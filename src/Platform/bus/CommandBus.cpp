#include "bus/CommandBus.h"

#include "log/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QThread>

namespace Platform::CommandBus {

namespace {

// The exported object: one scriptable slot per command, each forwarding to its handler.
class CommandObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tarvena.Lumzo.Commands")
public:
    CommandObject(QObject* parent, Handlers handlers, TextFileReader reader)
        : QObject(parent), handlers_(std::move(handlers)), reader_(std::move(reader))
    {}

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

    // The path comes from outside: it is only ever decoded as an image, and a relative one,
    // which would name a file of this process's working folder, is refused.
    Q_SCRIPTABLE int ReadTextFile(const QString& path, QString& output, QString& message)
    {
        Q_UNUSED(output);
        Q_UNUSED(message);
        if (!reader_) {
            sendErrorReply(QDBusError::NotSupported, QStringLiteral("this copy does not read text"));
            return 1;
        }
        if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("the path of the image must be absolute"));
            return 2;
        }
        setDelayedReply(true);
        const QDBusMessage call = this->message();
        QDBusConnection bus = connection();
        reader_(path, [call, bus](const TextAnswer& answer) mutable {
            bus.send(call.createReply({answer.status, answer.output, answer.message}));
        });
        return 0;
    }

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
    TextFileReader reader_;
};

} // namespace

QStringList commandNames()
{
    return {"CaptureScreen", "CaptureArea",  "CaptureWindow", "RecordScreen", "RecordAudio", "ExtractText",
            "ReadQRCode",    "PinClipboard", "ClosePinned",   "OpenImage",    "Quit"};
}

bool serve(QObject* owner, Handlers handlers, TextFileReader reader)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(Log::app) << "no session bus; commands from the desktop are off:" << bus.lastError().message();
        return false;
    }
    auto* object = new CommandObject(owner, std::move(handlers), std::move(reader));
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
    if (!names->isServiceRegistered(service).value() && names->activatableServiceNames().value().contains(service)) {
        // An installed copy: the bus starts it, in the session's own environment, and answers
        // once it holds its name.
        const QDBusReply<void> started = names->startService(service);
        if (!started.isValid()) {
            if (error)
                *error = QStringLiteral("the session bus could not start Lumzo: %1").arg(started.error().message());
            return CallResult::notStarted;
        }
    }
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

std::optional<TextAnswer> readTextFile(const QString& absolutePath, int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    const QString service = QString::fromLatin1(kService);
    if (!bus.interface()->isServiceRegistered(service).value())
        return std::nullopt;
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, QString::fromLatin1(kPath), QString::fromLatin1(kInterface), QStringLiteral("ReadTextFile"));
    message << absolutePath;
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    const QList<QVariant> values = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || values.size() != 3)
        return std::nullopt;
    return TextAnswer{values[0].toInt(), values[1].toString(), values[2].toString()};
}

} // namespace Platform::CommandBus

#include "CommandBus.moc"
