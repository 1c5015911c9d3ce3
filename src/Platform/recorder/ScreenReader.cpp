/*
 * Turns the recorded source into finished frames over two X connections: one grabs pixels, the
 * other collects damage, pointer position, cursor image and button presses. open() must succeed
 * before read(), which uses both connections without testing them for null. A read drains the
 * waiting events, ages the click rings, decides whether the picture changed, re-arms the damage
 * report, then grabs and draws on top. Without XDamage every slot is read; without XFixes the
 * cursor is left out, and without XInput 2 no ring appears.
 */
#include "recorder/ScreenReader.h"

#include "common/Texts.h"
#include "grab/GrabConnection.h"
#include "x11/X11Connection.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace Platform {

namespace {
// How long a click ring stays, and how it grows (pixels of the output at scale 1).
constexpr qint64 kRingNs = 450'000'000;
constexpr double kRingStart = 8;
constexpr double kRingEnd = 30;

struct Ring {
    QPoint at; // root pixels
    // Time of the read that saw the press, on the same clock as the nowNs given to read().
    qint64 sinceNs = 0;
};
} // namespace

struct ScreenReader::Impl {
    StreamSpec streamRequest;
    std::unique_ptr<GrabConnection> grab;
    // Not null once openWatch() has run, even if connecting failed: xcb reports failure through
    // xcb_connection_has_error().
    xcb_connection_t* watch = nullptr;
    xcb_window_t root = 0;
    xcb_damage_damage_t damage = 0;
    bool hasDamage = false;
    bool hasFixes = false;
    // The server assigns each extension its first event number at run time, so it is stored here
    // to recognise damage events.
    std::uint8_t damageEvent = 0;
    // XInput 2 events arrive under the shared generic event type; this opcode tells them from
    // other extensions' events.
    std::uint8_t xinputOpcode = 0;
    bool hasXInput = false;
    std::deque<Ring> rings;
    QPoint lastPointer{-1, -1};
    std::uint32_t lastCursorSerial = 0;
    // Forces the first read to deliver a picture, as a still screen may send no damage event.
    bool first = true;

    ~Impl()
    {
        // The damage object goes before the connection it was created on. A connection that failed
        // to open must be disconnected too, since xcb still allocates it.
        if (watch) {
            if (hasDamage)
                xcb_damage_destroy(watch, damage);
            xcb_disconnect(watch);
        }
        if (grab)
            grab->keepWindowContents(false);
    }

    // For a root source this needs root to be set, so openWatch() fills root in before creating
    // the damage object.
    std::uint32_t watchedDrawable() const
    {
        if (const auto* w = std::get_if<StreamSpec::Window>(&streamRequest.source))
            return w->windowId;
        return root;
    }

    void openWatch()
    {
        watch =
            xcb_connect(streamRequest.displayName.isEmpty() ? nullptr : streamRequest.displayName.constData(), nullptr);
        if (xcb_connection_has_error(watch))
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(watch)).data->root;
        // The three prefetches go out together, so the lookups below share the wait for the server
        // instead of each paying for its own round trip. The returned data belongs to xcb and must
        // not be freed.
        xcb_prefetch_extension_data(watch, &xcb_damage_id);
        xcb_prefetch_extension_data(watch, &xcb_xfixes_id);
        xcb_prefetch_extension_data(watch, &xcb_input_id);
        const auto* damageExt = xcb_get_extension_data(watch, &xcb_damage_id);
        const auto* fixesExt = xcb_get_extension_data(watch, &xcb_xfixes_id);
        const auto* inputExt = xcb_get_extension_data(watch, &xcb_input_id);
        if (fixesExt && fixesExt->present) {
            // XFixes expects the client to negotiate a version before its other requests; the
            // cursor image fetched in decorate() depends on this.
            X11::Reply<xcb_xfixes_query_version_reply_t> v(
                xcb_xfixes_query_version_reply(watch, xcb_xfixes_query_version(watch, 4, 0), nullptr));
            hasFixes = v != nullptr;
        }
        if (damageExt && damageExt->present) {
            X11::Reply<xcb_damage_query_version_reply_t> v(
                xcb_damage_query_version_reply(watch, xcb_damage_query_version(watch, 1, 1), nullptr));
            if (v) {
                damage = xcb_generate_id(watch);
                X11::Reply<xcb_generic_error_t> error(
                    xcb_request_check(watch, xcb_damage_create_checked(watch, damage, watchedDrawable(),
                                                                       XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY)));
                // The checked request waits for the server's verdict. If the drawable cannot be
                // watched, for instance because the window is gone, hasDamage stays false and
                // read() grabs on every call.
                hasDamage = !error;
                damageEvent = damageExt->first_event;
            }
        }
        if (streamRequest.drawClicks && inputExt && inputExt->present) {
            X11::Reply<xcb_input_xi_query_version_reply_t> v(
                xcb_input_xi_query_version_reply(watch, xcb_input_xi_query_version(watch, 2, 0), nullptr));
            if (v && v->major_version >= 2) {
                // The request takes the header and its mask words as one contiguous block, hence
                // the struct; the 1 in the header counts 32-bit mask words.
                struct {
                    xcb_input_event_mask_t head;
                    std::uint32_t mask;
                } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
                // Raw events are delivered only to selections on a root window, so root is used
                // even when a single window is recorded.
                xcb_input_xi_select_events(watch, root, 1, &mask.head);
                xinputOpcode = inputExt->major_opcode;
                hasXInput = true;
            }
        }
        xcb_flush(watch);
    }

    // Drains the watch connection: whether something was damaged, and new presses.
    bool drain(qint64 nowNs, bool& pressed)
    {
        bool damaged = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(watch)) {
            // The top bit only marks events sent by another client, so it is masked off before
            // comparing types.
            const std::uint8_t type = e->response_type & 0x7f;
            if (hasDamage && type == damageEvent + XCB_DAMAGE_NOTIFY) {
                damaged = true;
            } else if (type == XCB_GE_GENERIC) {
                const auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(e);
                // The event type number is only unique within an extension, so the opcode has to
                // match as well.
                if (hasXInput && ge->extension == xinputOpcode && ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
                    const auto* raw = reinterpret_cast<xcb_input_raw_button_press_event_t*>(e);
                    // Wheel steps are buttons 4 to 7: not clicks.
                    if (raw->detail >= 1 && raw->detail <= 3)
                        pressed = true;
                }
            }
            // xcb hands over ownership of each polled event.
            std::free(e);
        }
        (void)nowNs;
        return damaged;
    }

    QPoint pointer()
    {
        X11::Reply<xcb_query_pointer_reply_t> p(
            xcb_query_pointer_reply(watch, xcb_query_pointer(watch, root), nullptr));
        // (-1, -1) stands for no answer, the same value lastPointer starts with.
        return p ? QPoint(p->root_x, p->root_y) : QPoint(-1, -1);
    }

    // Draws the pointer and the rings onto a frame whose top-left lies at `origin` in root pixels.
    void decorate(QImage& image, QPoint origin, qint64 nowNs)
    {
        if (!streamRequest.drawPointer && rings.empty())
            return;
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const Ring& r : rings) {
            // t runs from 0 for a new ring to 1 at the end of its life. After 225 ms it is 0.5:
            // the radius is 8 + 22 * 0.5 = 19, the white stroke's alpha 115 and the dark one's 80.
            const double t = double(nowNs - r.sinceNs) / double(kRingNs);
            const double radius = kRingStart + (kRingEnd - kRingStart) * t;
            QColor colour(255, 255, 255, int(230 * (1 - t)));
            // The dark stroke is 5 wide and the white one over it 3, which leaves a one-pixel dark
            // rim on both sides and keeps the ring visible on light content.
            painter.setPen(QPen(QColor(0, 0, 0, int(160 * (1 - t))), 5));
            painter.setBrush(Qt::NoBrush);
            const QPointF centre = QPointF(r.at - origin);
            painter.drawEllipse(centre, radius, radius);
            painter.setPen(QPen(colour, 3));
            painter.drawEllipse(centre, radius, radius);
        }
        if (streamRequest.drawPointer && hasFixes) {
            X11::Reply<xcb_xfixes_get_cursor_image_reply_t> cursor(
                xcb_xfixes_get_cursor_image_reply(watch, xcb_xfixes_get_cursor_image(watch), nullptr));
            if (cursor && cursor->width > 0 && cursor->height > 0) {
                const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(cursor.get());
                // The image wraps the reply's pixels without copying them, so the reply must
                // outlive the drawing.
                const QImage sprite(reinterpret_cast<const uchar*>(pixels), cursor->width, cursor->height,
                                    cursor->width * 4, QImage::Format_ARGB32_Premultiplied);
                // The cursor position is that of its hotspot. With the cursor at (500, 300), a
                // hotspot of (4, 4) and a frame origin of (100, 50), the sprite's corner lands at
                // (396, 246).
                painter.drawImage(QPoint(cursor->x - cursor->xhot, cursor->y - cursor->yhot) - origin, sprite);
            }
        }
    }
};

ScreenReader::ScreenReader(const StreamSpec& streamRequest) : d(std::make_unique<Impl>())
{
    d->streamRequest = streamRequest;
}

ScreenReader::~ScreenReader() = default;

std::optional<QString> ScreenReader::open()
{
    d->grab = std::make_unique<GrabConnection>(d->streamRequest.displayName);
    if (!d->grab->connected())
        return QuilmoCore::tx("o servidor gráfico não respondeu");
    d->openWatch();
    if (!d->watch || xcb_connection_has_error(d->watch))
        return QuilmoCore::tx("o servidor gráfico não respondeu");
    if (const auto* w = std::get_if<StreamSpec::Window>(&d->streamRequest.source)) {
        // The server keeps every window's contents while we record, so a covered window reads
        // whole and a read costs no repaint.
        d->grab->keepWindowContents(true);
        // The probe's picture is dropped; it only shows, before recording starts, that the window
        // can be read.
        const GrabOutcome probe = d->grab->grabWindow(w->windowId);
        if (!probe.ok())
            return QuilmoCore::tx("a janela foi fechada");
    } else {
        const auto& area = std::get<StreamSpec::RootArea>(d->streamRequest.source).rootPixels;
        // An area partly off the root is accepted; only one wholly outside it is refused.
        if (area.intersected(QRect(QPoint(0, 0), d->grab->rootSize())).isEmpty())
            return QuilmoCore::tx("nenhuma tela encontrada");
    }
    return std::nullopt;
}

ScreenReader::Read ScreenReader::read(qint64 nowNs, bool force)
{
    bool pressed = false;
    // drain() stands first so that short-circuiting can never skip it: the queue must be emptied
    // and presses noticed even when a read is certain.
    bool changed = d->drain(nowNs, pressed) || d->first || force || !d->hasDamage;
    if (xcb_connection_has_error(d->watch))
        return {{}, QuilmoCore::tx("o servidor gráfico não respondeu")};
    // Rings are appended in time order, so the oldest is in front and the loop can stop at the
    // first one still alive.
    while (!d->rings.empty() && nowNs - d->rings.front().sinceNs > kRingNs)
        d->rings.pop_front();
    const bool wantPointer = d->streamRequest.drawPointer || d->streamRequest.drawClicks;
    const QPoint at = wantPointer ? d->pointer() : QPoint();
    // Raw presses carry no root position, so the ring is placed where the pointer is now. Several
    // presses within one slot give a single ring.
    if (pressed && d->streamRequest.drawClicks)
        d->rings.push_back({at, nowNs});
    // A moving pointer or a growing ring changes the picture though the screen did not.
    if (d->streamRequest.drawPointer && at != d->lastPointer)
        changed = true;
    if (!d->rings.empty())
        changed = true;
    d->lastPointer = at;
    if (!changed)
        return {};
    // At the non-empty level the server reports once and stays silent until the damage is cleared.
    // Clearing comes before the grab, so a change made during the grab raises a new event;
    // clearing afterwards could lose it.
    if (d->hasDamage)
        xcb_damage_subtract(d->watch, d->damage, XCB_NONE, XCB_NONE);
    // The grab uses the other connection and would not push out requests still buffered on this
    // one.
    xcb_flush(d->watch);
    d->first = false;

    GrabOutcome outcome;
    if (const auto* w = std::get_if<StreamSpec::Window>(&d->streamRequest.source)) {
        // A window can close in mid-recording, so the grab is checked on each read and not only in
        // open().
        outcome = d->grab->grabWindow(w->windowId);
        if (!outcome.ok())
            return {{}, QuilmoCore::tx("a janela foi fechada")};
    } else {
        outcome = d->grab->grabRoot(std::get<StreamSpec::RootArea>(d->streamRequest.source).rootPixels);
        if (!outcome.ok())
            return {{}, QuilmoCore::tx("a captura da tela falhou")};
    }
    // The frame's own place on the root: a window's image starts at its decorations, not at the
    // client's corner, and a rectangle partly off the root starts where the root does.
    const QPoint origin = outcome.rootOrigin;
    d->decorate(outcome.image, origin, nowNs);
    return {std::move(outcome.image), std::nullopt};
}

} // namespace Platform
