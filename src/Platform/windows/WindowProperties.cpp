/*
 * Interprets raw X property values without talking to the server. describe() ties the pieces
 * together: it rejects windows that are not to be listed, then works out layer, frame, pid and
 * name. Numbers and atoms are read through values32(), which returns nothing unless type and
 * format match, so a malformed property acts like an absent one. Names go through windowName(),
 * text() and cleaned().
 */
#include "windows/WindowProperties.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Platform::WindowProperties {

namespace {
// X coordinates are 16-bit: larger decorations are nonsense from a confused client.
constexpr std::uint32_t kMaxExtent = 32767;
constexpr qsizetype kMaxNameLength = 512;
// The EWMH value of _NET_WM_DESKTOP for a window shown on all desktops.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFFu;

// Zero never matches, since an atom that could not be interned is 0 and would otherwise equal a
// zero in the list.
bool contains(const std::vector<std::uint32_t>& values, std::uint32_t v)
{
    return v != 0 && std::find(values.begin(), values.end(), v) != values.end();
}

// Drops control characters and the Unicode line and paragraph separators, so a name stays on one
// line. The cap counts kept UTF-16 units, so dropped ones do not use it up.
QString cleaned(const QString& s)
{
    QString out;
    out.reserve(std::min(s.size(), kMaxNameLength));
    for (const QChar c : s) {
        if (out.size() >= kMaxNameLength)
            break;
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029)
            continue;
        out.append(c);
    }
    return out.trimmed();
}
} // namespace

std::vector<std::uint32_t> values32(const Property& p, std::uint32_t type, std::size_t maxCount)
{
    std::vector<std::uint32_t> out;
    if (!p.present || p.type != type || p.format != 32)
        return out;
    // The division discards an incomplete last value: 10 bytes give 2 values.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(p.bytes.size()) / 4, maxCount);
    out.resize(count);
    if (count > 0)
        std::memcpy(out.data(), p.bytes.constData(), count * 4);
    return out;
}

std::optional<std::uint32_t> cardinal(const Property& p, const Atoms& atoms)
{
    const auto v = values32(p, atoms.cardinal, 1);
    if (v.empty())
        return std::nullopt;
    return v.front();
}

std::optional<Extents> extents(const Property& p, const Atoms& atoms)
{
    const auto v = values32(p, atoms.cardinal, 4);
    if (v.size() < 4)
        return std::nullopt;
    if (std::any_of(v.begin(), v.end(), [](std::uint32_t e) { return e > kMaxExtent; }))
        return std::nullopt;
    // Filled by position, so Extents has to declare its fields in the property's order: left,
    // right, top, bottom.
    return Extents{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
}

QString text(const Property& p, const Atoms& atoms)
{
    if (!p.present || p.format != 8 || p.bytes.isEmpty())
        return {};
    // Property strings may carry a terminating or separating NUL: keep the first string.
    const qsizetype nul = p.bytes.indexOf('\0');
    const QByteArray first = nul < 0 ? p.bytes : p.bytes.left(nul);
    if (p.type == atoms.utf8String && atoms.utf8String != 0)
        return cleaned(QString::fromUtf8(first));
    if (p.type == atoms.string)
        return cleaned(QString::fromLatin1(first));
    // Compound text starts in Latin-1; with escape sequences it switches charsets we do not decode.
    if (p.type == atoms.compoundText && atoms.compoundText != 0 && !first.contains('\x1b'))
        return cleaned(QString::fromLatin1(first));
    return {};
}

QString windowName(const Property& netName, const Property& visibleName, const Property& wmName, const Atoms& atoms)
{
    // The EWMH names are UTF-8 by definition; anything else there is ignored.
    for (const Property* p : {&netName, &visibleName}) {
        if (p->type != atoms.utf8String)
            continue;
        const QString s = text(*p, atoms);
        if (!s.isEmpty())
            return s;
    }
    return text(wmName, atoms);
}

std::optional<std::ptrdiff_t> layerFor(const Property& windowType, const Atoms& a)
{
    for (const std::uint32_t t : values32(windowType, a.atom, 32)) {
        if (t == 0)
            continue;
        if (t == a.typeDesktop)
            return std::nullopt;
        if (t == a.typeNormal || t == a.typeDialog || t == a.typeUtility || t == a.typeToolbar || t == a.typeMenu ||
            t == a.typeSplash)
            return Layer::ordinary;
        if (t == a.typeDock)
            return Layer::dock;
        if (t == a.typeNotification)
            return Layer::notification;
        if (t == a.typeDropdownMenu || t == a.typePopupMenu || t == a.typeCombo)
            return Layer::popupMenu;
        if (t == a.typeTooltip)
            return Layer::tooltip;
        if (t == a.typeDnd)
            return Layer::dragAndDrop;
        // Unknown (vendor) types: the list is in order of preference, try the next.
    }
    // No type, or only unknown ones, counts as ordinary; only a desktop window gives nullopt.
    return Layer::ordinary;
}

QRect frame(const QRect& client, const std::optional<Extents>& deco, const std::optional<Extents>& shadow)
{
    QRect r = client;
    // Decorations lie outside the client and enlarge it: 800x600 at (100,100) with 2 left, 2
    // right, 30 top and 2 bottom becomes 804x632 at (98,70).
    if (deco)
        r.adjust(-deco->left, -deco->top, deco->right, deco->bottom);
    // A GTK shadow lies inside the window and is cut off, unless nothing would remain: 60 + 40 on
    // a window 100 wide fails the test and the rectangle stays as it is.
    if (shadow && shadow->left + shadow->right < r.width() && shadow->top + shadow->bottom < r.height())
        r.adjust(shadow->left, shadow->top, -shadow->right, -shadow->bottom);
    return r;
}

std::optional<DescribedWindow> describe(const WindowFacts& f, const Atoms& a, std::optional<std::uint32_t> current)
{
    if (f.id == 0 || !f.viewable || f.clientOuter.isEmpty())
        return std::nullopt;
    const auto states = values32(f.state, a.atom, 64);
    if (contains(states, a.netWmStateHidden))
        return std::nullopt;
    const auto desktop = cardinal(f.desktop, a);
    // A window is dropped only when both desktop numbers are known and differ, and it is neither
    // on all desktops nor sticky.
    if (current && desktop && *desktop != kAllDesktops && *desktop != *current && !contains(states, a.netWmStateSticky))
        return std::nullopt;
    const auto layer = layerFor(f.windowType, a);
    if (!layer)
        return std::nullopt;

    DescribedWindow w;
    w.id = f.id;
    w.layer = *layer;
    w.frame = frame(f.clientOuter, extents(f.frameExtents, a), extents(f.gtkFrameExtents, a));
    const auto pid = cardinal(f.pid, a);
    // A pid that does not fit a signed 32-bit integer is ignored, and w keeps its initial value.
    if (pid && *pid <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        w.pid = static_cast<std::int32_t>(*pid);
    w.name = windowName(f.netName, f.visibleName, f.wmName, a);
    return w;
}

} // namespace Platform::WindowProperties
