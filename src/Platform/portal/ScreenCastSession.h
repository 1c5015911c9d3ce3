#pragma once

// One screencast session with the desktop portal: the desktop (not us) decides what may be
// recorded, asks the user when it must, and hands back a PipeWire connection that sees only the
// chosen stream. Steps, each answered later: CreateSession, SelectSources, Start,
// OpenPipeWireRemote. The session lasts until close() or until the portal closes it.
//
// Usage (main thread):
//   auto* session = new ScreenCastSession(QDBusConnection::sessionBus(), owner);
//   connect(session, &ScreenCastSession::closed, ...);  // the desktop ended it
//   session->open({Source::Monitor, drawPointer, storedToken}, [](ScreenCastSession::Outcome o) {...});
//   ...
//   session->close();  // or destroy it

#include "recorder/OwnedFd.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <optional>

namespace Platform {

class PortalRequest;
struct PortalResponse;

class ScreenCastSession : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kInterface = "org.freedesktop.portal.ScreenCast";
    static constexpr const char* kSessionInterface = "org.freedesktop.portal.Session";

    enum class Source { Monitor, Window };
    struct Request {
        Source source = Source::Monitor;
        bool drawPointer = false;
        // From an earlier session: the portal may then start without asking. Empty: ask.
        QString restoreToken;
        // Ask the portal to remember the choice until it is revoked (and give a token for it).
        bool persist = true;
    };
    struct Stream {
        OwnedFd remote; // the PipeWire connection
        std::uint32_t nodeId = 0;
        QSize size;                     // as the portal announced it; may be empty
        std::optional<QPoint> position; // a monitor's place in the desktop, when told
        std::uint32_t sourceType = 0;   // 1 monitor, 2 window
    };
    struct Outcome {
        enum class Kind {
            Started, // stream holds the stream
            Refused, // the user (or the desktop's policy) said no: the permission path
            Failed,  // reason says why, localised
        };
        Kind kind = Kind::Failed;
        QString reason;
        std::optional<Stream> stream;
        QString restoreToken; // Started: the token to keep; empty when the portal gave none
        qint64 setupMs = 0;   // from open() to the connection in hand
    };
    using Done = std::function<void(Outcome)>;

    explicit ScreenCastSession(QDBusConnection bus, QObject* parent = nullptr);
    // Closes the session when it is open.
    ~ScreenCastSession() override;

    // Answers once, on this object's thread, never after it is gone. One session opens once.
    void open(const Request& request, Done done);
    // Ends the session (its stream stops); no answer or `closed` follows.
    void close();
    bool isOpen() const { return !sessionPath_.isEmpty(); }

    // The options of each step, from what the portal offers (tests check them).
    static QVariantMap selectOptions(const Request& request, std::uint32_t cursorModes, std::uint32_t version);
    // The source types the portal offers (1 monitor, 2 window; 0 when it does not answer). Blocks
    // up to the timeout: call it from a worker.
    static std::uint32_t availableSourceTypes(const QDBusConnection& bus, int timeoutMs);
    // The first stream of Start's results; absent when there is none.
    static std::optional<Stream> firstStream(const QVariantMap& results);

signals:
    // The portal closed the session (the user revoked it, the desktop ended it). Only the
    // portal's own bus name can cause it.
    void closed();

private slots:
    void portalClosedSession(const QVariantMap& details);

private:
    void readProperties();
    void createSession();
    void selectSources();
    void start();
    void openRemote();
    void answer(Outcome outcome);
    void failWith(const QString& reason);
    void failedStep(const PortalResponse& response, bool refusalIsPermission);
    void listenForClosed(const QString& path);
    void stopListening();

    QDBusConnection bus_;
    Request request_;
    Done done_;
    QElapsedTimer clock_;
    std::uint32_t availableTypes_ = 0;
    std::uint32_t cursorModes_ = 0;
    std::uint32_t version_ = 0;
    QString sessionPath_;   // while open
    QString listeningPath_; // where Closed is subscribed
    QPointer<PortalRequest> pending_;
    Outcome started_;
    bool opened_ = false;
    bool answered_ = false;
};

} // namespace Platform
