/*
 * Turns changes of the root window's active-window property into a queued signal. The constructor
 * selects property events on the root and installs a native event filter; the filter then picks
 * out the matching notifications, reads the new window and drops our own. Without an X connection
 * no filter is installed, so no signal is ever emitted.
 */
#include "focus/ActiveWindowWatch.h"

#include "focus/ActiveWindow.h"
#include "x11/X11Connection.h"

#include <QCoreApplication>

namespace Platform {

ActiveWindowWatch::ActiveWindowWatch(QObject* parent) : QObject(parent)
{
    xcb_connection_t* c = X11::qtConnection();
    if (!c)
        return;
    activeAtom_ = X11::atom(c, "_NET_ACTIVE_WINDOW");
    const xcb_window_t root = X11::rootWindow(c);
    // Add to the events Qt already selects on the root rather than replacing them.
    const auto cookie = xcb_get_window_attributes(c, root);
    X11::Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(c, cookie, nullptr));
    // The event mask is set as a whole, so the bits this connection already has must be part of
    // it, or Qt would stop receiving those events.
    const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
}

ActiveWindowWatch::~ActiveWindowWatch()
{
    // The application object may already be gone when the watch is destroyed.
    if (installed_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool ActiveWindowWatch::windowExists(std::uint32_t window)
{
    xcb_connection_t* c = X11::qtConnection();
    if (!c || window == 0)
        return false;
    const auto cookie = xcb_get_window_attributes(c, window);
    X11::Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(c, cookie, nullptr));
    // The server answers an unknown id with an error, which leaves the reply null.
    return reply != nullptr;
}

bool ActiveWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events another client sent; masked off, 0x9c and 0x1c both count as type
    // 28.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->atom != activeAtom_)
        return false;
    xcb_connection_t* c = X11::qtConnection();
    if (!c || notify->window != X11::rootWindow(c))
        return false;
    // Listeners run after Qt has finished dispatching this event, not inside it.
    const std::uint32_t window = ActiveWindow::current();
    if (window != 0 && !ActiveWindow::isOwnWindow(window))
        QMetaObject::invokeMethod(
            this, [this, window] { emit otherWindowActivated(window); }, Qt::QueuedConnection);
    // The event is never consumed, so Qt still handles it.
    return false;
}

} // namespace Platform
