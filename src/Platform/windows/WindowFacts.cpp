/*
 * Looks up the program name and window type of given X11 windows over a connection opened and
 * closed within the call. read() interns its atoms, sends two property requests per window, then
 * takes the replies in the same order, so cookies[i] belongs to windows[i]. A window whose class
 * request fails is skipped, so callers must match results by id, not by position.
 */
#include "windows/WindowFacts.h"

#include "x11/X11Connection.h"

#include <xcb/xcb.h>

#include <cstring>

namespace Platform::WindowFacts {

namespace {
// Blocks until the reply to a request already sent arrives, which is why read() sends all three
// requests before its first call here. A failed request gives XCB_ATOM_NONE.
xcb_atom_t intern(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie)
{
    X11::Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, cookie, nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}
} // namespace

std::vector<WindowFact> read(const std::vector<std::uint32_t>& windows, const QByteArray& displayName)
{
    std::vector<WindowFact> facts;
    if (windows.empty())
        return facts;
    xcb_connection_t* c = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
    // xcb_connect() does not return null on failure: it returns a connection in an error state,
    // which still has to be released.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return facts;
    }
    const auto typeCookie = xcb_intern_atom(c, 0, 19, "_NET_WM_WINDOW_TYPE");
    const auto normalCookie = xcb_intern_atom(c, 0, 26, "_NET_WM_WINDOW_TYPE_NORMAL");
    const auto dialogCookie = xcb_intern_atom(c, 0, 26, "_NET_WM_WINDOW_TYPE_DIALOG");
    const xcb_atom_t typeAtom = intern(c, typeCookie);
    const xcb_atom_t normal = intern(c, normalCookie);
    const xcb_atom_t dialog = intern(c, dialogCookie);

    // Every request first, then every reply: one round trip however many windows.
    std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
    cookies.reserve(windows.size());
    for (const std::uint32_t w : windows)
        cookies.emplace_back(xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
                             xcb_get_property(c, 0, w, typeAtom, XCB_ATOM_ATOM, 0, 32));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        xcb_generic_error_t* error = nullptr;
        X11::Reply<xcb_get_property_reply_t> cls(xcb_get_property_reply(c, cookies[i].first, &error));
        // Taken even when the class request failed, so its reply is not left queued. With a null
        // error pointer xcb frees the error itself and returns null, which leaves normalOrDialog
        // at its default.
        X11::Reply<xcb_get_property_reply_t> type(xcb_get_property_reply(c, cookies[i].second, nullptr));
        if (error) {
            std::free(error); // gone since listing
            continue;
        }
        WindowFact fact;
        fact.id = windows[i];
        if (cls && cls->format == 8) {
            // "instance\0class\0": outside input, bounds-checked.
            const int length = xcb_get_property_value_length(cls.get());
            const char* value = static_cast<const char*>(xcb_get_property_value(cls.get()));
            const char* end = value + length;
            const char* instanceEnd = static_cast<const char*>(std::memchr(value, 0, std::size_t(length)));
            const QString instance = QString::fromLocal8Bit(value, int((instanceEnd ? instanceEnd : end) - value));
            QString klass;
            // For "xterm\0XTerm\0" the length is 12, instanceEnd sits at offset 5 and the class
            // starts at 6. For "xterm\0" the class would start at the end, so klass stays empty
            // and the instance name is used.
            if (instanceEnd && instanceEnd + 1 < end) {
                const char* classStart = instanceEnd + 1;
                const char* classEnd =
                    static_cast<const char*>(std::memchr(classStart, 0, std::size_t(end - classStart)));
                klass = QString::fromLocal8Bit(classStart, int((classEnd ? classEnd : end) - classStart));
            }
            fact.program = klass.isEmpty() ? instance : klass;
        }
        if (type && type->format == 32 && type->type == XCB_ATOM_ATOM) {
            const int count = xcb_get_property_value_length(type.get()) / 4;
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(type.get()));
            // The first type the window names is the one it means.
            if (count > 0)
                fact.normalOrDialog = atoms[0] == normal || atoms[0] == dialog;
        }
        facts.push_back(fact);
    }
    xcb_disconnect(c);
    return facts;
}

} // namespace Platform::WindowFacts
