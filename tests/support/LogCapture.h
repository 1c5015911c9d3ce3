/*
 * Takes over Qt's message handler for its lifetime and keeps text and type of messages whose
 * category matches exactly; the rest are dropped, not passed on.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace LumzoTest {

// Collects the messages of one logging category while it lives ("category: message").
class LogCapture {
public:
    explicit LogCapture(const char* category) : category_(category)
    {
        // One capture at a time: handle() is static and finds its object through this pointer, set
        // before messages can arrive.
        current() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    QStringList messages;
    // types[i] belongs to messages[i].
    QList<QtMsgType> types;

private:
    static LogCapture*& current()
    {
        static LogCapture* c = nullptr;
        return c;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        LogCapture* self = current();
        if (self && context.category && self->category_ == context.category) {
            self->messages << message;
            self->types << type;
        }
    }
    QByteArray category_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace LumzoTest
