/*
 * Builds the picker's window list over Qt's own X connection. WindowListReader::read() supplies
 * the windows already filtered and ordered; read() here converts each frame to global points and
 * keeps the root-pixel one beside it. infos() reduces that list to its info parts in the same
 * order.
 */
#include "windows/WindowList.h"

#include "screens/RootPixels.h"
#include "windows/WindowListReader.h"
#include "x11/X11Connection.h"

#include <optional>

namespace Platform::WindowList {

std::vector<ListedWindow> read()
{
    xcb_connection_t* c = X11::qtConnection();
    if (!c)
        return {};
    // Qt's connection lives as long as the application, so its atoms are interned once.
    static const WindowProperties::Atoms atoms = WindowListReader::internAtoms(c);
    const auto screens = Screens::list();
    std::vector<ListedWindow> out;
    // The non-const reference lets each name be moved out of the temporary list.
    for (auto& w : WindowListReader::read(c, X11::rootWindow(c), atoms)) {
        ListedWindow l;
        l.info = QuilmoCore::WindowInfo{w.id, w.pid, w.layer, RootPixels::toTopLeftGlobal(w.frame, screens)};
        l.rootFrame = w.frame;
        l.name = std::move(w.name);
        out.push_back(std::move(l));
    }
    return out;
}

QuilmoCore::WindowList infos(const std::vector<ListedWindow>& windows)
{
    QuilmoCore::WindowList out;
    out.reserve(windows.size());
    for (const auto& w : windows)
        out.push_back(w.info);
    return out;
}

} // namespace Platform::WindowList
