#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace Platform {

// The desktop's ways to hand a message to the user's mail program. Every program gets an
// argument list; no shell sees what the message holds.
class MailServices {
public:
    virtual ~MailServices() = default;
    // Opens a new message through xdg-email with the file attached. False when xdg-email is
    // missing or could not start.
    virtual bool compose(const QString& address, const QString& subject, const QString& body,
                         const QString& attachment) = 0;
    // The desktop entries that handle mailto: and https: links, empty when none; answered on
    // the calling thread's loop, never by waiting.
    virtual void defaultHandlers(QObject* context, std::function<void(QString mail, QString browser)> done) = 0;
    // Hands the address to the desktop's opener; a failure is logged.
    virtual void openUrl(const QUrl& url) = 0;
    // Shows the file selected in the file manager (its folder when no file manager answers).
    virtual void reveal(const QString& path) = 0;
    virtual void copyText(const QString& text) = 0;
};

class DesktopMailServices final : public MailServices {
public:
    bool compose(const QString& address, const QString& subject, const QString& body,
                 const QString& attachment) override;
    void defaultHandlers(QObject* context, std::function<void(QString mail, QString browser)> done) override;
    void openUrl(const QUrl& url) override;
    void reveal(const QString& path) override;
    void copyText(const QString& text) override;
};

} // namespace Platform
