/*
 * Fetches the raw facts about the windows of an X screen and leaves it to WindowProperties to
 * decide which are listed. read() takes the stacking order and current desktop from the root
 * window, puts the front-most window first, sends twelve requests per window and only then
 * collects the replies. Each window's replies fill a WindowFacts, which describe() turns into a
 * list entry or rejects. The atoms must come from internAtoms() on the same server beforehand.
 */
#include "windows/WindowListReader.h"

#include "x11/X11Connection.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace Platform::WindowListReader {

using WindowProperties::Atoms;
using WindowProperties::DescribedWindow;
using WindowProperties::Property;
using WindowProperties::WindowFacts;

namespace {

// Caps in 32-bit units: enough for any real value, small enough that a hostile one costs little.
constexpr std::uint32_t kMaxWindows = 8192;
// A unit is four bytes, so up to 4096 bytes of a name are read, and up to 64 atoms of a state or
// type list.
constexpr std::uint32_t kNameUnits = 1024;
constexpr std::uint32_t kListUnits = 64;

// libxcb allocates errors with malloc, so they must go to free() and not to delete.
struct ErrorDeleter {
    void operator()(xcb_generic_error_t* e) const { std::free(e); }
};
using Error = std::unique_ptr<xcb_generic_error_t, ErrorDeleter>;

// Reads one property reply; an error (the window vanished) sets vanished.
Property takeProperty(xcb_connection_t* c, xcb_get_property_cookie_t cookie, bool& vanished)
{
    xcb_generic_error_t* raw = nullptr;
    X11::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, &raw));
    Error error(raw);
    Property p;
    if (error || !reply) {
        // The flag is only ever set, never cleared, so one variable can collect the outcome of
        // several calls.
        vanished = true;
        return p;
    }
    // An existing window that lacks the property answers with type None and no error. The result
    // then stays not present and the window does not count as vanished.
    if (reply->type == XCB_ATOM_NONE)
        return p;
    p.present = true;
    p.type = reply->type;
    p.format = reply->format;
    if (p.format != 8 && p.format != 16 && p.format != 32)
        return p;
    const int length = xcb_get_property_value_length(reply.get());
    if (length > 0)
        p.bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
    return p;
}

// Accepts any type, so the value arrives together with its real type and the check is left to
// WindowProperties. Asked for one specific type, the server would send no data on a mismatch.
xcb_get_property_cookie_t ask(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, std::uint32_t units)
{
    return xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, units);
}

// The order of properties has to match targets in read(): only the index ties a cookie to the
// field its reply fills.
struct WindowCookies {
    xcb_window_t id = 0;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t position;
    std::array<xcb_get_property_cookie_t, 9> properties;
};

// Ids bottom-to-top from the stacking property, or from the root's children when there is none.
std::vector<xcb_window_t> stackingBottomToTop(xcb_connection_t* c, const Property& stacking, xcb_window_t root,
                                              const Atoms& atoms, bool& fromTree)
{
    fromTree = false;
    if (stacking.present) {
        // A property that is present but empty or of the wrong type gives an empty list; the
        // window tree is used only when the property is absent.
        const auto ids = WindowProperties::values32(stacking, atoms.window, kMaxWindows);
        return {ids.begin(), ids.end()};
    }
    fromTree = true;
    X11::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return {};
    // The server also lists children bottom to top, so read() can reverse either source alike. The
    // pointer belongs to tree, and the ids are copied out before that reply is freed.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int n = std::min<int>(xcb_query_tree_children_length(tree.get()), static_cast<int>(kMaxWindows));
    return {children, children + n};
}

} // namespace

Atoms internAtoms(xcb_connection_t* c)
{
    Atoms a;
    // Requests and replies both walk this table by index, so a new atom needs just one more row.
    const std::pair<std::uint32_t*, const char*> names[] = {
        {&a.utf8String, "UTF8_STRING"},
        {&a.compoundText, "COMPOUND_TEXT"},
        {&a.netClientListStacking, "_NET_CLIENT_LIST_STACKING"},
        {&a.netCurrentDesktop, "_NET_CURRENT_DESKTOP"},
        {&a.netFrameExtents, "_NET_FRAME_EXTENTS"},
        {&a.gtkFrameExtents, "_GTK_FRAME_EXTENTS"},
        {&a.netWmState, "_NET_WM_STATE"},
        {&a.netWmStateHidden, "_NET_WM_STATE_HIDDEN"},
        {&a.netWmStateSticky, "_NET_WM_STATE_STICKY"},
        {&a.netWmDesktop, "_NET_WM_DESKTOP"},
        {&a.netWmWindowType, "_NET_WM_WINDOW_TYPE"},
        {&a.typeDesktop, "_NET_WM_WINDOW_TYPE_DESKTOP"},
        {&a.typeDock, "_NET_WM_WINDOW_TYPE_DOCK"},
        {&a.typeToolbar, "_NET_WM_WINDOW_TYPE_TOOLBAR"},
        {&a.typeMenu, "_NET_WM_WINDOW_TYPE_MENU"},
        {&a.typeUtility, "_NET_WM_WINDOW_TYPE_UTILITY"},
        {&a.typeSplash, "_NET_WM_WINDOW_TYPE_SPLASH"},
        {&a.typeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
        {&a.typeDropdownMenu, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"},
        {&a.typePopupMenu, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
        {&a.typeTooltip, "_NET_WM_WINDOW_TYPE_TOOLTIP"},
        {&a.typeNotification, "_NET_WM_WINDOW_TYPE_NOTIFICATION"},
        {&a.typeCombo, "_NET_WM_WINDOW_TYPE_COMBO"},
        {&a.typeDnd, "_NET_WM_WINDOW_TYPE_DND"},
        {&a.typeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
        {&a.netWmPid, "_NET_WM_PID"},
        {&a.netWmName, "_NET_WM_NAME"},
        {&a.netWmVisibleName, "_NET_WM_VISIBLE_NAME"},
    };
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(std::size(names));
    for (const auto& [slot, name] : names)
        cookies.push_back(xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    // A failed request is stored as 0, a value that contains() and layerFor() in WindowProperties
    // never match.
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        X11::Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        *names[i].first = reply ? reply->atom : 0;
    }
    return a;
}

std::vector<DescribedWindow> read(xcb_connection_t* c, xcb_window_t root, const Atoms& atoms)
{
    if (!c || xcb_connection_has_error(c))
        return {};
    // On the root a failed request is treated like a missing property: without a stacking list the
    // window tree is used, and without a current desktop no window is dropped for its desktop.
    bool ignored = false;
    const auto stackingCookie = ask(c, root, atoms.netClientListStacking, kMaxWindows);
    const auto desktopCookie = ask(c, root, atoms.netCurrentDesktop, 1);
    const Property stacking = takeProperty(c, stackingCookie, ignored);
    const auto currentDesktop = WindowProperties::cardinal(takeProperty(c, desktopCookie, ignored), atoms);

    bool fromTree = false;
    std::vector<xcb_window_t> ids = stackingBottomToTop(c, stacking, root, atoms, fromTree);
    std::reverse(ids.begin(), ids.end());
    std::unordered_set<xcb_window_t> seen;
    // insert() reports false for an id seen before, and as the list is already reversed the
    // front-most copy survives: bottom-to-top 5, 7, 9, 5 becomes 5, 9, 7.
    ids.erase(std::remove_if(ids.begin(), ids.end(), [&](xcb_window_t w) { return w == 0 || !seen.insert(w).second; }),
              ids.end());

    // Send everything first: the whole list then costs one round trip however many windows there are.
    std::vector<WindowCookies> cookies(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const xcb_window_t w = ids[i];
        WindowCookies& k = cookies[i];
        k.id = w;
        k.attributes = xcb_get_window_attributes(c, w);
        k.geometry = xcb_get_geometry(c, w);
        // Geometry is relative to the parent, which is often a window manager's frame. Translating
        // the window's own origin gives its position on the root.
        k.position = xcb_translate_coordinates(c, w, root, 0, 0);
        k.properties = {ask(c, w, atoms.netFrameExtents, 4),          ask(c, w, atoms.gtkFrameExtents, 4),
                        ask(c, w, atoms.netWmState, kListUnits),      ask(c, w, atoms.netWmDesktop, 1),
                        ask(c, w, atoms.netWmWindowType, kListUnits), ask(c, w, atoms.netWmPid, 1),
                        ask(c, w, atoms.netWmName, kNameUnits),       ask(c, w, atoms.netWmVisibleName, kNameUnits),
                        ask(c, w, atoms.wmName, kNameUnits)};
    }
    // Wait once for a marker behind them all: every reply is then buffered, and reading them
    // costs no wake-up each.
    X11::Reply<xcb_get_input_focus_reply_t> marker(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    std::vector<DescribedWindow> out;
    out.reserve(ids.size());
    for (const WindowCookies& k : cookies) {
        // Every reply is taken, also of a window already known to be gone, so none is left queued.
        bool vanished = false;
        xcb_generic_error_t* raw = nullptr;
        X11::Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, k.attributes, &raw));
        // Each error gets its owner at once and raw is cleared before its next use, so no pointer
        // ends up with two owners.
        Error e1(raw);
        raw = nullptr;
        X11::Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, k.geometry, &raw));
        Error e2(raw);
        raw = nullptr;
        X11::Reply<xcb_translate_coordinates_reply_t> position(xcb_translate_coordinates_reply(c, k.position, &raw));
        Error e3(raw);
        WindowFacts f;
        f.id = k.id;
        Property* const targets[] = {&f.frameExtents, &f.gtkFrameExtents, &f.state,       &f.desktop, &f.windowType,
                                     &f.pid,          &f.netName,         &f.visibleName, &f.wmName};
        for (std::size_t i = 0; i < k.properties.size(); ++i)
            *targets[i] = takeProperty(c, k.properties[i], vanished);
        // Without same_screen the window has no position on this root, so it is dropped like a
        // vanished one.
        if (vanished || e1 || e2 || e3 || !attributes || !geometry || !position || !position->same_screen)
            continue;
        // The root's children include windows that bypass the window manager, such as menus and
        // tooltips, and input-only ones with nothing to show. Windows from the stacking property
        // are not filtered this way.
        if (fromTree && (attributes->override_redirect || attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT))
            continue;
        f.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        const int border = geometry->border_width;
        // A window's origin lies inside its border, so the outer rectangle starts earlier: with
        // dst_x 100, border 2 and width 300 it begins at 98 and is 304 wide.
        f.clientOuter = QRect(position->dst_x - border, position->dst_y - border, geometry->width + 2 * border,
                              geometry->height + 2 * border);
        if (auto d = WindowProperties::describe(f, atoms, currentDesktop))
            out.push_back(std::move(*d));
    }
    return out;
}

} // namespace Platform::WindowListReader
