#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

namespace Platform {

// Tells when the desktop's active window changes to a window of another program: a watch on
// the root window's _NET_ACTIVE_WINDOW property. Silent when not on X11.
class ActiveWindowWatch : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit ActiveWindowWatch(QObject* parent = nullptr);
    ~ActiveWindowWatch() override;

    // Whether the window still exists on the display (a closed program's window does not).
    static bool windowExists(std::uint32_t window);

signals:
    void otherWindowActivated(std::uint32_t window);

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    std::uint32_t activeAtom_ = 0;
    bool installed_ = false;
};

} // namespace Platform
