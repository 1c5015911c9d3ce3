/*
 * Carries the program's commands over the session bus, with the serving and the calling side
 * together. serve() exports one CommandObject and only then takes the service name, because call()
 * treats the registered name as the sign that a copy is ready. Incoming calls arrive in
 * handleMessage(), which acknowledges a command before its handler runs from the event loop, while
 * ReadTextFile is answered when the reader calls back. The calling side blocks its thread and
 * turns bus errors into a result value.
 */
#include "bus/CommandBus.h"

#include "log/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QThread>

namespace Platform::CommandBus {

namespace {

// The exported object. Its methods are the handlers it was given, so the interface is made
// from the command table rather than written out twice.
class CommandObject final : public QDBusVirtualObject {
public:
    CommandObject(QObject* parent, Handlers handlers, TextFileReader reader)
        : QDBusVirtualObject(parent), handlers_(std::move(handlers)), reader_(std::move(reader))
    {}

    QString introspect(const QString& path) const override
    {
        Q_UNUSED(path);
        QString xml = QStringLiteral("<interface name=\"%1\">\n").arg(QString::fromLatin1(kInterface));
        for (const auto& [name, handler] : handlers_)
            xml += QStringLiteral("  <method name=\"%1\"/>\n").arg(name);
        // Listed only when there is a reader, in step with handleMessage(), which has no built-in
        // ReadTextFile without one. The argument order here must match the reply that
        // readTextFile() builds.
        if (reader_)
            xml += QStringLiteral("  <method name=\"ReadTextFile\">\n"
                                  "    <arg name=\"path\" type=\"s\" direction=\"in\"/>\n"
                                  "    <arg name=\"status\" type=\"i\" direction=\"out\"/>\n"
                                  "    <arg name=\"output\" type=\"s\" direction=\"out\"/>\n"
                                  "    <arg name=\"message\" type=\"s\" direction=\"out\"/>\n"
                                  "  </method>\n");
        xml += QStringLiteral("</interface>\n");
        return xml;
    }

    // Returning true means the message has been dealt with, by a reply, an error reply or a reply
    // still to come; false leaves it to Qt. A call without an interface is accepted because D-Bus
    // makes that field optional in method calls.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Introspection and the standard interfaces are Qt's to answer.
        if (message.type() != QDBusMessage::MethodCallMessage ||
            (!message.interface().isEmpty() && message.interface() != QLatin1String(kInterface)))
            return false;
        const QString member = message.member();
        // Tested before the table, so with a reader present this method wins over a handler stored
        // under the same name.
        if (member == QLatin1String("ReadTextFile") && reader_) {
            readTextFile(message, connection);
            return true;
        }
        const auto it = handlers_.find(member);
        if (it == handlers_.end()) {
            connection.send(
                message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no command named %1").arg(member)));
            return true;
        }
        if (!message.arguments().isEmpty()) {
            connection.send(
                message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("%1 takes no arguments").arg(member)));
            return true;
        }
        // Answer the caller first; the command may open a modal dialog.
        connection.send(message.createReply());
        // The handler is copied into the closure, and the queued call has this object as its
        // context, so it is dropped if the object is destroyed first. An empty handler is
        // acknowledged like the others but runs nothing.
        if (auto handler = it->second)
            QMetaObject::invokeMethod(
                this, [handler] { handler(); }, Qt::QueuedConnection);
        return true;
    }

private:
    // The path comes from outside: it is only ever decoded as an image, and a relative one,
    // which would name a file of this process's working folder, is refused.
    void readTextFile(const QDBusMessage& message, const QDBusConnection& connection)
    {
        const QList<QVariant> arguments = message.arguments();
        // A virtual object receives whatever arguments were sent, so the signature is checked by
        // hand. Without the type test, a number such as 7 would be turned into the text "7" by
        // toString().
        if (arguments.size() != 1 || arguments.constFirst().metaType() != QMetaType::fromType<QString>()) {
            connection.send(
                message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("ReadTextFile takes one path")));
            return;
        }
        const QString path = arguments.constFirst().toString();
        if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
            connection.send(message.createErrorReply(QDBusError::InvalidArgs,
                                                     QStringLiteral("the path of the image must be absolute")));
            return;
        }
        // The reader may answer after this method has returned, so the closure keeps its own
        // copies of the message and the connection. Until it answers, the caller goes on waiting
        // for a reply.
        QDBusConnection bus = connection;
        reader_(path, [message, bus](const TextAnswer& answer) mutable {
            bus.send(message.createReply({answer.status, answer.output, answer.message}));
        });
    }

    Handlers handlers_;
    TextFileReader reader_;
};

} // namespace

bool exportOn(QDBusConnection bus, QObject* owner, Handlers handlers, TextFileReader reader)
{
    // The owner becomes the parent and so deletes the object in the end; when registration fails
    // it is deleted at once instead of staying with the owner unused.
    auto* object = new CommandObject(owner, std::move(handlers), std::move(reader));
    if (!bus.registerVirtualObject(QString::fromLatin1(kPath), object)) {
        qCWarning(Log::app) << "could not export the commands on the session bus";
        delete object;
        return false;
    }
    return true;
}

bool serve(QObject* owner, Handlers handlers, TextFileReader reader)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(Log::app) << "no session bus; commands from the desktop are off:" << bus.lastError().message();
        return false;
    }
    if (!exportOn(bus, owner, std::move(handlers), std::move(reader)))
        return false;
    if (!bus.registerService(QString::fromLatin1(kService))) {
        qCWarning(Log::app) << "could not take the bus name" << kService << bus.lastError().message();
        return false;
    }
    return true;
}

// `delivered` means that the copy acknowledged the command, not that the command has finished.
// `error` may be null, and it is written only for the other results.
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
    // Activation is tried only when nobody holds the name and the bus lists it as one it can
    // start. If it fails, the call ends here and `executable` is not tried.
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
    // Asked again because activation may have brought the name up in the meantime; then nothing is
    // started here.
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
        // The name is checked every 50 ms, and before the deadline each time, so a timeout of 0
        // still gives one check. Sleeping is enough, as the check is itself a blocking bus call
        // and needs no event loop.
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
    // The 5000 ms cover only the acknowledgement: the other side replies before it runs the
    // command, so a dialog opened by the handler does not use them up. Running out of time arrives
    // as an error message and gives `failed`.
    const QDBusMessage reply = bus.call(message, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (error)
            *error = reply.errorMessage();
        return CallResult::failed;
    }
    return CallResult::delivered;
}

// A refused path, a copy without a reader and a timeout all give nullopt, so the caller cannot
// tell them apart. A reading that fails inside the running copy still comes back as a TextAnswer
// with its own status.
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
