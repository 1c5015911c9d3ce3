/*
 * Makes one portal call and passes on its answer at most once. call() subscribes to the Response
 * signal on a predicted path, sends the message, and moves the subscription if the reply names
 * another path. A Response or a call error ends in finish(), which queues the callback to the
 * receiver, while cancel() ends the request silently. finished_ guards both, and the object then
 * deletes itself, so callers should hold it only through a guarded pointer.
 */
#include "portal/PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QUuid>

namespace Platform {

namespace {
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
} // namespace

PortalRequest::PortalRequest(QDBusConnection bus, QObject* receiver, Done done)
    : bus_(std::move(bus)), receiver_(receiver), done_(std::move(done))
{}

// Id128 gives 32 hex digits without braces or dashes, so "lumzo" yields "lumzo_" and 32 digits.
// The prefix has to be path safe itself, as it is not checked.
QString PortalRequest::newToken(const char* prefix)
{
    // Object-path safe: letters, digits and underscores only.
    return QLatin1String(prefix) + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128);
}

QString PortalRequest::predictedPath(const QDBusConnection& bus, const QString& kind, const QString& token)
{
    // The portal names requests after the caller's unique name: ":1.42" becomes "1_42".
    QString sender = bus.baseService();
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    // With the token above, the caller ":1.42" gets kPath/request/1_42/lumzo_ followed by the
    // digits.
    return QStringLiteral("%1/%2/%3/%4").arg(QLatin1String(kPath), kind, sender, token);
}

PortalRequest* PortalRequest::call(QDBusConnection bus, const Method& method, QVariantMap options, QObject* receiver,
                                   Done done)
{
    auto* request = new PortalRequest(bus, receiver, std::move(done));
    const QString token = newToken("lumzo");
    options.insert(QStringLiteral("handle_token"), token);
    // Subscribed before the call is sent: a Response that came ahead of the subscription would be
    // lost and the request would never finish.
    request->listen(predictedPath(bus, QStringLiteral("request"), token));

    QDBusMessage message =
        QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath), method.interface, method.name);
    QVariantList arguments = method.leadingArguments;
    // The options go last, after the method's own arguments; for a screenshot that is an empty
    // string, then the map.
    arguments << options;
    message.setArguments(arguments);
    // Portals answer the call at once with the request's path; the result comes in Response,
    // after however long the user takes, so the call itself needs no long timeout.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), request);
    // The watcher is a child of the request and the request is the context object, so this cannot
    // run on a deleted request.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, request, [request](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            PortalResponse failed;
            failed.error = reply.error().message();
            request->finish(std::move(failed));
            return;
        }
        // Older portals chose their own path; follow it when it differs from the prediction.
        const QString path = reply.value().path();
        // The Response may overtake this reply. finish() has then cleared path_, so the paths
        // would differ and, without the finished_ check, a finished request would subscribe again.
        if (!request->finished_ && path != request->path_) {
            request->stopListening();
            request->listen(path);
        }
    });
    return request;
}

void PortalRequest::listen(const QString& path)
{
    path_ = path;
    bus_.connect(QLatin1String(kService), path_, QLatin1String(kRequestInterface), QStringLiteral("Response"), this,
                 SLOT(response(uint, QVariantMap)));
}

void PortalRequest::stopListening()
{
    // An empty path_ means there is no subscription to drop.
    if (path_.isEmpty())
        return;
    bus_.disconnect(QLatin1String(kService), path_, QLatin1String(kRequestInterface), QStringLiteral("Response"), this,
                    SLOT(response(uint, QVariantMap)));
    path_.clear();
}

void PortalRequest::response(uint code, const QVariantMap& results)
{
    PortalResponse answer;
    // Code 0 is success and 1 is the user cancelling; any other, such as 2, counts as failed.
    // error stays unset here, which lets the receiver tell a refusal from a failed call.
    answer.outcome = code == 0   ? PortalResponse::Outcome::Success
                     : code == 1 ? PortalResponse::Outcome::Cancelled
                                 : PortalResponse::Outcome::Failed;
    answer.results = results;
    finish(std::move(answer));
}

void PortalRequest::cancel()
{
    // After finish() this does nothing, and an answer already queued is still delivered, so a
    // caller that cancels must be ready to ignore it.
    if (finished_)
        return;
    // Close needs the path, so it is sent before stopListening() clears it.
    if (!path_.isEmpty()) {
        QDBusMessage close = QDBusMessage::createMethodCall(QLatin1String(kService), path_,
                                                            QLatin1String(kRequestInterface), QStringLiteral("Close"));
        bus_.asyncCall(close);
    }
    finished_ = true;
    stopListening();
    deleteLater();
}

void PortalRequest::finish(PortalResponse answer)
{
    if (finished_)
        return;
    // Set first, so a later Response, call error or cancel() finds the request ended.
    finished_ = true;
    stopListening();
    if (receiver_) {
        // Delivered on the receiver's thread and only while it lives.
        QMetaObject::invokeMethod(
            receiver_.data(),
            [receiver = receiver_, done = std::move(done_), answer = std::move(answer)]() mutable {
                if (receiver)
                    done(std::move(answer));
            },
            Qt::QueuedConnection);
    }
    // The queued call owns the callback and the answer, so it does not matter if the request is
    // deleted before it runs.
    deleteLater();
}

} // namespace Platform
