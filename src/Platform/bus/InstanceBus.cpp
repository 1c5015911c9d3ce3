/*
 * Lets a new start and the copy already running deal with each other, through a second object
 * under the same service name as the commands. InstanceObject answers with the version, takes
 * image paths and passes on the request to quit; DBusInstanceChannel makes the matching calls and
 * claims the name. exportHandlers() belongs before claimName(), since a peer may call as soon as
 * the name is owned. Both sides filter paths through acceptablePaths().
 */
#include "bus/InstanceBus.h"

#include "bus/CommandBus.h"
#include "log/Log.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace Platform {
namespace {

constexpr const char* kInstancePath = "/org/tarvena/Lumzo/Instance";
// Must equal the Q_CLASSINFO text below, under which Qt exports the slots; otherwise
// instanceCall() would address an interface the object does not have.
constexpr const char* kInstanceInterface = "org.tarvena.Lumzo.Instance";

// QDBusContext supplies message(), connection() and the error replies, which are valid only while
// a slot called over the bus is running.
class InstanceObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tarvena.Lumzo.Instance")
public:
    InstanceObject(QObject* parent, InstanceHandlers handlers) : QObject(parent), handlers_(std::move(handlers)) {}

public slots:
    Q_SCRIPTABLE QString Version() { return handlers_.version; }

    Q_SCRIPTABLE void OpenImages(const QStringList& paths)
    {
        if (paths.size() > DBusInstanceChannel::kMaxPaths) {
            sendErrorReply(QDBusError::InvalidArgs,
                           QStringLiteral("at most %1 images").arg(DBusInstanceChannel::kMaxPaths));
            return;
        }
        // Bad paths are dropped from the result, so a shorter list refuses the whole call: three
        // paths with one relative leave two, and nothing is opened. The limit was checked above,
        // so it cannot be what shortened the list.
        const QStringList accepted = DBusInstanceChannel::acceptablePaths(paths);
        if (accepted.size() != paths.size()) {
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("every path must be absolute"));
            return;
        }
        // Queued, so the caller gets its reply before any image is opened. An empty list passes
        // the checks and reaches the handler too.
        auto open = handlers_.openImages;
        if (open)
            QMetaObject::invokeMethod(
                this, [open, accepted] { open(accepted); }, Qt::QueuedConnection);
    }

    Q_SCRIPTABLE QString RequestQuit()
    {
        if (!handlers_.quitForNewerCopy)
            return QStringLiteral("cancelled");
        // Turns off the automatic reply, so the empty string returned below is not sent; the real
        // answer goes out when the decision calls back. The message and connection are copied now
        // because the D-Bus context no longer exists when the queued call runs.
        setDelayedReply(true);
        const QDBusMessage call = message();
        QDBusConnection bus = connection();
        auto decide = handlers_.quitForNewerCopy;
        QMetaObject::invokeMethod(
            this,
            [decide, call, bus]() mutable {
                decide([call, bus](bool willQuit) mutable {
                    bus.send(call.createReply(willQuit ? QStringLiteral("quitting") : QStringLiteral("cancelled")));
                });
            },
            Qt::QueuedConnection);
        return {};
    }

private:
    InstanceHandlers handlers_;
};

QDBusMessage instanceCall(const char* method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(CommandBus::kService), QString::fromLatin1(kInstancePath),
                                          QString::fromLatin1(kInstanceInterface), QString::fromLatin1(method));
}

} // namespace

bool DBusInstanceChannel::exportHandlers(QObject* owner, InstanceHandlers handlers)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    auto* object = new InstanceObject(owner, std::move(handlers));
    // Only slots marked Q_SCRIPTABLE are exported; one added without the mark stays off the bus.
    return bus.registerObject(QString::fromLatin1(kInstancePath), object, QDBusConnection::ExportScriptableSlots);
}

QStringList DBusInstanceChannel::acceptablePaths(const QStringList& paths)
{
    QStringList out;
    // Order is kept and paths are tidied without touching the disk, so "/a/../b.png" becomes
    // "/b.png".
    for (const QString& p : paths)
        if (!p.isEmpty() && QDir::isAbsolutePath(p) && out.size() < kMaxPaths)
            out << QDir::cleanPath(p);
    return out;
}

bool DBusInstanceChannel::claimName()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Not queueing makes a taken name fail at once instead of waiting in line for it, and refusing
    // replacement keeps a later copy from taking it away.
    const auto reply = bus.interface()->registerService(QString::fromLatin1(CommandBus::kService),
                                                        QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

std::optional<QString> DBusInstanceChannel::peerVersion(int timeoutMs)
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(instanceCall("Version"), QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().first().toString();
}

bool DBusInstanceChannel::handOver(const QStringList& paths, int timeoutMs)
{
    QDBusMessage call = instanceCall("OpenImages");
    // Filtered before sending, so a true result speaks only for the accepted paths: of "/a.png"
    // and "b.png", only the first is sent.
    call << acceptablePaths(paths);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

InstanceChannel::QuitAnswer DBusInstanceChannel::askToQuit(int timeoutMs)
{
    // The peer holds this reply back until its quit decision is made, so the timeout has to leave
    // time for that.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(instanceCall("RequestQuit"), QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // The owner gone while answering is a quit that already happened.
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
            return QuitAnswer::noAnswer;
        return QuitAnswer::quitting;
    }
    // The text must match what RequestQuit() sends; anything but "quitting" counts as cancelled.
    return reply.arguments().first().toString() == QLatin1String("quitting") ? QuitAnswer::quitting
                                                                             : QuitAnswer::cancelled;
}

bool DBusInstanceChannel::waitForNameFree(int timeoutMs)
{
    QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface();
    const QString service = QString::fromLatin1(CommandBus::kService);
    const QDeadlineTimer deadline(timeoutMs);
    while (names->isServiceRegistered(service).value()) {
        if (deadline.hasExpired())
            return false;
        // A short event loop instead of a sleep keeps this process handling events, so its other
        // code can run during the wait. The name is looked up again about every 100 ms.
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace Platform

#include "InstanceBus.moc"
