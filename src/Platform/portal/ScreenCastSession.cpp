/*
 * Sets up one screencast through the desktop portal and then watches for its end. open() starts a
 * chain in which each asynchronous reply launches the next step, while the outcome is gathered in
 * a member until the PipeWire descriptor arrives. A step that goes wrong leaves the chain through
 * one of two failure helpers, and the results meet in answer(), which lets a single outcome
 * through. The session's object path is the shared state: CreateSession's reply sets it, the later
 * steps pass it on, and it is cleared once the session is closed from either side.
 */
#include "portal/ScreenCastSession.h"

#include "common/Texts.h"
#include "log/Log.h"
#include "portal/PortalRequest.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QMetaObject>

#include <fcntl.h>

namespace Platform {

namespace {
using QuilmoCore::tx;

// Source types and cursor modes are bits: the portal reports masks of them, and a request here
// names a single one.
constexpr std::uint32_t kMonitor = 1;
constexpr std::uint32_t kWindow = 2;
constexpr std::uint32_t kCursorHidden = 1;
constexpr std::uint32_t kCursorEmbedded = 2;
// Remembered until the user revokes it (not only while this program runs).
constexpr std::uint32_t kPersistUntilRevoked = 2;
// The portal version that knows persist_mode and restore_token.
constexpr std::uint32_t kPersistVersion = 4;

QString noPortal()
{
    return tx("o portal de gravação de tela do sistema não respondeu");
}

// A D-Bus (ii) structure inside a variant.
std::optional<std::pair<int, int>> pairOf(const QVariant& value)
{
    // A structure nested in a variant map arrives as a still encoded QDBusArgument. Its type is
    // checked before reading, since beginStructure on anything else would not give two integers.
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::StructureType)
        return std::nullopt;
    int a = 0;
    int b = 0;
    argument.beginStructure();
    argument >> a >> b;
    argument.endStructure();
    return std::make_pair(a, b);
}

std::uint32_t unsignedOf(const QVariant& value)
{
    // A key missing from a map gives an invalid variant, which does not convert and so reads as 0:
    // no source types, no cursor modes, or a version below every feature check.
    bool ok = false;
    const uint n = value.toUInt(&ok);
    return ok ? n : 0;
}
} // namespace

ScreenCastSession::ScreenCastSession(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {}

ScreenCastSession::~ScreenCastSession()
{
    // Cancelled first, so that the step under way cannot answer into a half destroyed object. The
    // QPointer is already null if the request has deleted itself.
    if (pending_)
        pending_->cancel();
    close();
}

QVariantMap ScreenCastSession::selectOptions(const Request& request, std::uint32_t cursorModes, std::uint32_t version)
{
    QVariantMap options;
    options.insert(QStringLiteral("types"), uint(request.source == Source::Window ? kWindow : kMonitor));
    options.insert(QStringLiteral("multiple"), false);
    // The pointer drawn into the pictures when asked for, else left out, as far as the
    // portal offers either; a portal that offers neither draws what it draws.
    const std::uint32_t wanted = request.drawPointer ? kCursorEmbedded : kCursorHidden;
    // With a mask of 3 and drawPointer set, the option is 2. With a mask of 1 the same wish gives
    // 1 & 2 = 0, and the key is left out rather than sent with a mode the portal lacks.
    if (cursorModes & wanted)
        options.insert(QStringLiteral("cursor_mode"), uint(wanted));
    // Below version 4 neither key is sent, even when a token is stored.
    if (version >= kPersistVersion && request.persist) {
        options.insert(QStringLiteral("persist_mode"), uint(kPersistUntilRevoked));
        if (!request.restoreToken.isEmpty())
            options.insert(QStringLiteral("restore_token"), request.restoreToken);
    }
    return options;
}

std::uint32_t ScreenCastSession::availableSourceTypes(const QDBusConnection& bus, int timeoutMs)
{
    QDBusMessage get =
        QDBusMessage::createMethodCall(QLatin1String(PortalRequest::kService), QLatin1String(PortalRequest::kPath),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({QLatin1String(kInterface), QStringLiteral("AvailableSourceTypes")});
    const QDBusMessage reply = bus.call(get, QDBus::Block, timeoutMs);
    // A timeout or a bus error comes back as an error message, not as a null reply, so the type
    // tells them apart from an answer.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    // Properties.Get wraps its value in a variant of its own, which has to be opened before the
    // number can be read.
    return unsignedOf(reply.arguments().constFirst().value<QDBusVariant>().variant());
}

std::optional<ScreenCastSession::Stream> ScreenCastSession::firstStream(const QVariantMap& results)
{
    const QVariant streams = results.value(QStringLiteral("streams"));
    if (!streams.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = streams.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::ArrayType)
        return std::nullopt;
    std::optional<Stream> first;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint node = 0;
        QVariantMap properties;
        argument.beginStructure();
        // Extraction moves the argument's read position, so the fields have to be taken in their
        // wire order and each structure finished before the next one begins.
        argument >> node >> properties;
        argument.endStructure();
        if (first)
            continue; // we asked for one; read the rest only to leave the argument whole
        Stream stream;
        stream.nodeId = node;
        // A missing, zero or negative size leaves the stream's size at its invalid default. The
        // position below is taken as it comes, because a monitor left of or above the origin has
        // negative coordinates.
        if (const auto size = pairOf(properties.value(QStringLiteral("size")));
            size && size->first > 0 && size->second > 0)
            stream.size = QSize(size->first, size->second);
        if (const auto position = pairOf(properties.value(QStringLiteral("position"))))
            stream.position = QPoint(position->first, position->second);
        stream.sourceType = unsignedOf(properties.value(QStringLiteral("source_type")));
        first = std::move(stream);
    }
    argument.endArray();
    return first;
}

void ScreenCastSession::open(const Request& request, Done done)
{
    // A second call is dropped without its callback ever running, even after the first has been
    // answered.
    if (opened_)
        return;
    opened_ = true;
    request_ = request;
    done_ = std::move(done);
    clock_.start();
    readProperties();
}

void ScreenCastSession::readProperties()
{
    QDBusMessage get =
        QDBusMessage::createMethodCall(QLatin1String(PortalRequest::kService), QLatin1String(PortalRequest::kPath),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    get.setArguments({QLatin1String(kInterface)});
    // The watcher is a child of this object and the lambda is bound to it, so destroying the
    // session drops the reply instead of running the callback on a dead object.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *w;
        if (reply.isError()) {
            qCWarning(Log::recording) << "screencast portal:" << reply.error().message();
            failWith(noPortal());
            return;
        }
        const QVariantMap properties = reply.value();
        availableTypes_ = unsignedOf(properties.value(QStringLiteral("AvailableSourceTypes")));
        cursorModes_ = unsignedOf(properties.value(QStringLiteral("AvailableCursorModes")));
        version_ = unsignedOf(properties.value(QStringLiteral("version")));
        const std::uint32_t wanted = request_.source == Source::Window ? kWindow : kMonitor;
        // Checked before any session exists, so an unsupported source ends with its own message
        // and without a dialog. A portal offering only monitors reports 1, and 1 & kWindow is 0.
        if (!(availableTypes_ & wanted)) {
            failWith(request_.source == Source::Window ? tx("este sistema não deixa gravar uma janela sozinha")
                                                       : tx("este sistema não deixa gravar a tela"));
            return;
        }
        createSession();
    });
}

void ScreenCastSession::createSession()
{
    // The token goes both into the predicted path and into the options; the two must match for the
    // early subscription to hear the right session.
    const QString token = PortalRequest::newToken("lumzo_session");
    // Subscribed before the session exists, so a Closed that follows at once is not missed.
    listenForClosed(PortalRequest::predictedPath(bus_, QStringLiteral("session"), token));
    QVariantMap options{{QStringLiteral("session_handle_token"), token}};
    pending_ = PortalRequest::call(bus_, {QLatin1String(kInterface), QStringLiteral("CreateSession"), {}}, options,
                                   this, [this](PortalResponse response) {
                                       if (!response.ok()) {
                                           // No source has been offered to the user yet, so a
                                           // refusal at this step counts as a failure and not as a
                                           // denied permission.
                                           failedStep(response, false);
                                           return;
                                       }
                                       const QVariant handle = response.results.value(QStringLiteral("session_handle"));
                                       // The handle is accepted as an object path or as a plain
                                       // string.
                                       const QString path = handle.canConvert<QDBusObjectPath>()
                                                                ? handle.value<QDBusObjectPath>().path()
                                                                : handle.toString();
                                       if (path.isEmpty()) {
                                           failWith(noPortal());
                                           return;
                                       }
                                       // From here on close() has a session to end; before this
                                       // line it only drops the subscription.
                                       sessionPath_ = path;
                                       // If the portal chose another path than the predicted one,
                                       // the subscription moves to the real one. It would
                                       // otherwise wait on a path that never signals.
                                       if (listeningPath_ != path) {
                                           stopListening();
                                           listenForClosed(path);
                                       }
                                       selectSources();
                                   });
}

void ScreenCastSession::selectSources()
{
    pending_ =
        PortalRequest::call(bus_,
                            {QLatin1String(kInterface),
                             QStringLiteral("SelectSources"),
                             {QVariant::fromValue(QDBusObjectPath(sessionPath_))}},
                            selectOptions(request_, cursorModes_, version_), this, [this](PortalResponse response) {
                                if (!response.ok()) {
                                    failedStep(response, true);
                                    return;
                                }
                                start();
                            });
}

void ScreenCastSession::start()
{
    pending_ = PortalRequest::call(bus_,
                                   {QLatin1String(kInterface),
                                    QStringLiteral("Start"),
                                    {QVariant::fromValue(QDBusObjectPath(sessionPath_)), QString()}},
                                   {}, this, [this](PortalResponse response) {
                                       if (!response.ok()) {
                                           failedStep(response, true);
                                           return;
                                       }
                                       // A successful response may still carry no usable stream,
                                       // which is reported as a failure with its own text.
                                       auto stream = firstStream(response.results);
                                       if (!stream) {
                                           failWith(tx("o sistema não entregou nenhuma tela para gravar"));
                                           return;
                                       }
                                       // Held in the member, not answered yet: the stream has a
                                       // node but no connection until openRemote() fills in the
                                       // descriptor.
                                       started_.kind = Outcome::Kind::Started;
                                       started_.stream = std::move(stream);
                                       started_.restoreToken =
                                           response.results.value(QStringLiteral("restore_token")).toString();
                                       openRemote();
                                   });
}

void ScreenCastSession::openRemote()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(PortalRequest::kService), QLatin1String(PortalRequest::kPath),
                                       QLatin1String(kInterface), QStringLiteral("OpenPipeWireRemote"));
    call.setArguments({QVariant::fromValue(QDBusObjectPath(sessionPath_)), QVariantMap()});
    // This method returns its descriptor in the direct reply instead of a Response signal, so it
    // goes out as an ordinary call without a PortalRequest.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        if (reply.isError() || !reply.value().isValid()) {
            qCWarning(Log::recording) << "screencast portal: no PipeWire remote:" << reply.error().message();
            failWith(tx("o serviço de vídeo da sessão não respondeu"));
            return;
        }
        // The reply's descriptor goes with the reply: the stream keeps a duplicate.
        started_.stream->remote = OwnedFd(::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 3));
        // The duplicate is numbered 3 or higher, clear of the standard streams, and is closed on
        // exec. When fcntl cannot duplicate it returns -1, which this check catches.
        if (!started_.stream->remote.valid()) {
            failWith(tx("o serviço de vídeo da sessão não respondeu"));
            return;
        }
        Outcome outcome = std::move(started_);
        outcome.setupMs = clock_.elapsed();
        qCInfo(Log::recording) << "screencast: the portal's setup took" << outcome.setupMs << "ms";
        answer(std::move(outcome));
    });
}

void ScreenCastSession::failedStep(const PortalResponse& response, bool refusalIsPermission)
{
    // An error text means the call itself failed. Without one, the portal did answer, but with
    // something other than success.
    if (!response.error.isEmpty()) {
        qCWarning(Log::recording) << "screencast portal:" << response.error;
        failWith(noPortal());
        return;
    }
    // Cancelled, or ended by the desktop's own policy: either way the user did not let us.
    if (refusalIsPermission) {
        // The session created earlier is still open on the portal's side, so it is ended before
        // the refusal is reported.
        close();
        Outcome refused;
        refused.kind = Outcome::Kind::Refused;
        answer(std::move(refused));
        return;
    }
    failWith(noPortal());
}

void ScreenCastSession::failWith(const QString& reason)
{
    // The cancel has to come before answer(), which clears pending_ and would leave the request
    // running. Before CreateSession has been sent there is nothing to cancel and no path to close.
    if (pending_)
        pending_->cancel();
    close();
    Outcome failed;
    failed.kind = Outcome::Kind::Failed;
    failed.reason = reason;
    answer(std::move(failed));
}

void ScreenCastSession::answer(Outcome outcome)
{
    // The first outcome wins; a later one, such as a failure arriving after a refusal, is dropped
    // here.
    if (answered_)
        return;
    // Set before the queued call runs, so a Closed signal that arrives in between is treated as
    // the end of a session and not as a second outcome.
    answered_ = true;
    pending_ = nullptr;
    if (done_) {
        // Never from inside the bus callback that caused it: the receiver may destroy us.
        QMetaObject::invokeMethod(
            this, [this, done = std::move(done_), outcome = std::move(outcome)]() mutable { done(std::move(outcome)); },
            Qt::QueuedConnection);
    }
}

void ScreenCastSession::close()
{
    // Unsubscribed before Close is sent, so that a Closed signal following our own request is not
    // taken for the desktop ending the session.
    stopListening();
    if (sessionPath_.isEmpty())
        return;
    const QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(PortalRequest::kService), sessionPath_,
                                                             QLatin1String(kSessionInterface), QStringLiteral("Close"));
    // The reply is not awaited, which lets the destructor use this method as well.
    bus_.asyncCall(call);
    // Makes a repeated call a no-op, for example an explicit close() followed by the destructor,
    // and turns isOpen() false.
    sessionPath_.clear();
}

void ScreenCastSession::listenForClosed(const QString& path)
{
    // Kept because the disconnect must name the same path that was connected.
    listeningPath_ = path;
    // Naming the portal's service makes the bus library accept the signal only from the name's
    // current owner: another client cannot end our recording.
    bus_.connect(QLatin1String(PortalRequest::kService), path, QLatin1String(kSessionInterface),
                 QStringLiteral("Closed"), this, SLOT(portalClosedSession(QVariantMap)));
}

void ScreenCastSession::stopListening()
{
    if (listeningPath_.isEmpty())
        return;
    bus_.disconnect(QLatin1String(PortalRequest::kService), listeningPath_, QLatin1String(kSessionInterface),
                    QStringLiteral("Closed"), this, SLOT(portalClosedSession(QVariantMap)));
    listeningPath_.clear();
}

void ScreenCastSession::portalClosedSession(const QVariantMap& details)
{
    (void)details;
    // The portal's session object is gone, so the subscription and the path are dropped without
    // sending Close.
    stopListening();
    sessionPath_.clear(); // nothing left to close
    if (!answered_) {
        // Ended by the desktop before any stream was ours (its chooser gave nothing, for one):
        // the user was not let to record, as with a cancelled Start.
        if (pending_)
            pending_->cancel();
        Outcome refused;
        refused.kind = Outcome::Kind::Refused;
        answer(std::move(refused));
        return;
    }
    // An outcome was already delivered or queued, so this is the end of a session and not a
    // refusal. isOpen() is already false when the connected slots run.
    emit closed();
}

} // namespace Platform
