#pragma once

// One call to a desktop-portal method that answers later through a Request object's Response
// signal (screenshots, screencast steps, shortcut sessions). The signal is subscribed on the
// predicted request path before the call goes out, so a fast answer is never missed, and only
// the portal's own bus name may deliver it: another client on the bus cannot forge an answer.
//
// Usage (main thread):
//   PortalRequest::call(bus, PortalRequest::Method{"org.freedesktop.portal.Screenshot", "Screenshot",
//                       {QString()}}, options, this, [](PortalResponse r) { ... });
// The answer comes once, on the thread of `receiver`, and never after `receiver` is gone.

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace Platform {

struct PortalResponse {
    enum class Outcome { Success, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    QVariantMap results;
    QString error; // a bus error's text when the call itself failed

    bool ok() const { return outcome == Outcome::Success; }
};

class PortalRequest : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";

    struct Method {
        QString interface;
        QString name;
        QVariantList leadingArguments; // everything before the options dictionary
    };
    using Done = std::function<void(PortalResponse)>;

    // Adds "handle_token" to the options. Returns the request (owned by itself; it deletes
    // itself after answering) so a caller may cancel it.
    static PortalRequest* call(QDBusConnection bus, const Method& method, QVariantMap options, QObject* receiver,
                               Done done);

    // Asks the portal to drop the request (its dialog closes); no answer is delivered after.
    void cancel();

    // The object path a request or session with this token gets for our bus connection.
    static QString predictedPath(const QDBusConnection& bus, const QString& kind, const QString& token);
    // A fresh token, unique across processes.
    static QString newToken(const char* prefix);

private slots:
    void response(uint code, const QVariantMap& results);

private:
    PortalRequest(QDBusConnection bus, QObject* receiver, Done done);
    void listen(const QString& path);
    void stopListening();
    void finish(PortalResponse answer);

    QDBusConnection bus_;
    QPointer<QObject> receiver_;
    Done done_;
    QString path_;
    bool finished_ = false;
};

} // namespace Platform
