/*
 * Reads the pixels of the root or of one window over an X connection of its own. The constructor
 * connects, asks which extensions the server has and tries out shared memory. grabRoot and
 * grabWindow then lead to Impl::read, which lets the server write into a pooled SharedSegment, or
 * uses a plain GetImage when no segment is to be had. An image can be the segment's own memory, so
 * that segment stays busy until the last copy of the image is gone. If connecting fails, the grabs
 * answer NoDisplay.
 */
#include "grab/GrabConnection.h"

#include "windows/WindowProperties.h"
#include "x11/X11Connection.h"

#include <xcb/composite.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <QImage>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform {

namespace {

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
struct FreeError {
    void operator()(xcb_generic_error_t* e) const { std::free(e); }
};
using Error = std::unique_ptr<xcb_generic_error_t, FreeError>;

// The pad byte of depth 24 is undefined; RGB32 wants it opaque. Copy and set it in one pass.
void copyOpaque(std::uint32_t* dst, const std::uint32_t* src, int n)
{
    // Handles four pixels at a time, then the rest singly: with n = 10 the vector loop covers 0 to
    // 7 and the last loop 8 and 9. Each pixel is loaded before it is stored, so dst and src may be
    // the same buffer, as in readShared.
    int x = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; x + 4 <= n; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_or_si128(v, opaque));
    }
#endif
    for (; x < n; ++x)
        dst[x] = src[x] | 0xff000000u;
}

// A client that was just redirected repaints what was covered; give it this long.
constexpr auto kRepaintGrace = std::chrono::milliseconds(50);

// A System V segment attached both here and in the server; an image handed out may live on it.
// It is marked for removal as soon as the server holds it, so a crash cannot leak it. The memory
// stays mapped while any image uses it, even after the connection has closed.
class SharedSegment {
public:
    // A failure at any step leaves seg_ at 0, which valid() reports; callers must check it before
    // using the segment. If only the server's attach fails, our own mapping still exists and the
    // destructor releases it.
    SharedSegment(xcb_connection_t* c, std::size_t size) : size_(size)
    {
        id_ = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (id_ < 0)
            return;
        void* addr = shmat(id_, nullptr, 0);
        if (addr == reinterpret_cast<void*>(-1)) {
            // Nobody is attached yet, so without this the segment would outlive the process.
            shmctl(id_, IPC_RMID, nullptr);
            return;
        }
        addr_ = addr;
        const xcb_shm_seg_t seg = xcb_generate_id(c);
        // The checked request waits for the server's answer. Only then may the segment be marked
        // for removal, because the server finds it by its id.
        Error error(xcb_request_check(c, xcb_shm_attach_checked(c, seg, static_cast<std::uint32_t>(id_), 0)));
        shmctl(id_, IPC_RMID, nullptr);
        if (!error)
            seg_ = seg;
    }
    ~SharedSegment()
    {
        // Releases our mapping only. The server's side needs an open connection, and this
        // destructor can run long after that has closed, when the last image goes.
        if (addr_)
            shmdt(addr_);
    }
    SharedSegment(const SharedSegment&) = delete;
    SharedSegment& operator=(const SharedSegment&) = delete;

    // The server's side; the connection must still be open.
    void detachFromServer(xcb_connection_t* c)
    {
        if (seg_)
            xcb_shm_detach(c, seg_);
        // Makes valid() false and a second detach harmless.
        seg_ = 0;
    }

    // Frees the pages (the server's view and ours read zeros until written again). Only while
    // no image is on the segment.
    void dropPages()
    {
        if (addr_ && resident) {
            // If the kernel refuses, both flags stay true: the pages still exist, populate has
            // nothing to do, and the next dropPages tries again.
            resident = ::madvise(addr_, size_, MADV_REMOVE) != 0;
            pagesPresent = resident;
        }
    }

    // Gives the first `bytes` their pages again in one call, before the server writes them: a grab
    // onto given-back memory otherwise takes every page fault one at a time (measured at 4K: 30 ms
    // saved of the 70 a given-back screen costs). Kernels before 5.14 refuse; the faults then
    // happen as before.
    void populate(std::size_t bytes)
    {
        if (!addr_ || pagesPresent)
            return;
        ::madvise(addr_, std::min(bytes, size_), MADV_POPULATE_WRITE);
        // Set even when the call was refused, since the server's write is about to create the
        // pages anyway.
        pagesPresent = true;
    }

    bool valid() const { return seg_ != 0; }
    std::size_t size() const { return size_; }
    xcb_shm_seg_t id() const { return seg_; }
    std::uint8_t* data() const { return static_cast<std::uint8_t*>(addr_); }
    // True from a grab until the last image on this memory is gone (set free from any thread).
    std::atomic<bool> inUse{false};
    // Whether a grab has written pages that dropPages has not given back yet (grab thread only).
    bool resident = false;
    // Whether its pages exist: false when new and once given back (grab thread only).
    bool pagesPresent = false;

private:
    std::size_t size_;
    int id_ = -1;
    void* addr_ = nullptr;
    xcb_shm_seg_t seg_ = 0;
};

using SegmentRef = std::shared_ptr<SharedSegment>;

// Runs as the image's cleanup function, on whichever thread drops the last copy. The release store
// pairs with the acquire load in acquireSegment, so the grab thread reuses the memory only after
// the image's last reads are over.
void releaseSegment(void* info)
{
    auto* ref = static_cast<SegmentRef*>(info);
    (*ref)->inUse.store(false, std::memory_order_release);
    // This may be the last reference to a segment outside the pool, and then deleting it unmaps
    // the memory. The flag therefore has to be stored first.
    delete ref;
}

// Images live on their segment, so the server writes the pixels straight into the image; a few
// are kept for images still held elsewhere (the editor's, the recorder's last frame).
constexpr std::size_t kPooledSegments = 2;

QString errorText(const char* what, const xcb_generic_error_t* e)
{
    return QString("%1: X error %2").arg(what).arg(e ? e->error_code : 0);
}

} // namespace

// The connection's state and the reading steps behind the public methods. Nothing here is locked,
// so one thread at a time may use it; only a segment's inUse flag is touched from others. Members
// are destroyed in reverse order, so the pool's references go before the connection closes.
struct GrabConnection::Impl {
    std::unique_ptr<xcb_connection_t, Disconnect> conn;
    xcb_screen_t* screen = nullptr;
    bool shm = false;
    bool composite = false;
    // Nothing here swaps bytes, so images from a server with the other byte order are refused by
    // toImage.
    bool lsbFirst = true;
    // How many keepWindowContents(true) calls are still open; only the first and the last of them
    // talk to the server.
    int keepDepth = 0;
    // Whether the redirect of all top-level windows really took effect, which keepDepth alone does
    // not tell.
    bool keeping = false;
    xcb_atom_t cmSelection = 0;
    WindowProperties::Atoms atoms;
    std::vector<SegmentRef> segments;

    xcb_connection_t* c() const { return conn.get(); }

    const xcb_format_t* pixmapFormat(int depth) const
    {
        const xcb_setup_t* setup = xcb_get_setup(c());
        for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
            if (it.data->depth == depth)
                return it.data;
        return nullptr;
    }

    // Device pixels of a Z-format image, top row first.
    GrabOutcome toImage(const std::uint8_t* data, std::size_t bytes, int w, int h, int depth) const
    {
        const xcb_format_t* f = pixmapFormat(depth);
        if (!f || !lsbFirst)
            return GrabOutcome::failed(GrabFailure::Refused, QString("pixel format of depth %1 not read").arg(depth));
        const int pad = f->scanline_pad > 0 ? f->scanline_pad : 32;
        // Rows are padded to a multiple of the format's scanline pad. Five pixels of 24 bits with
        // a pad of 32 give 120 bits, rounded up to 128, so a row takes 16 bytes.
        const std::size_t stride = ((std::size_t(w) * f->bits_per_pixel + pad - 1) / pad) * pad / 8;
        // Checked before any row is copied, so the loops below cannot read past the end of the
        // data.
        if (bytes < stride * std::size_t(h))
            return GrabOutcome::failed(GrabFailure::Refused, "short image reply");
        if (f->bits_per_pixel == 32 && (depth == 24 || depth == 32)) {
            const bool alpha = depth == 32;
            QImage image(w, h, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
            if (image.isNull())
                return GrabOutcome::failed(GrabFailure::Refused, "out of memory");
            // Copied row by row, because the source stride and the image's own bytes per line need
            // not agree.
            for (int y = 0; y < h; ++y) {
                const auto* src = reinterpret_cast<const std::uint32_t*>(data + stride * y);
                auto* dst = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
                if (alpha)
                    std::memcpy(dst, src, std::size_t(w) * 4);
                else
                    copyOpaque(dst, src, w);
            }
            return GrabOutcome::success(std::move(image));
        }
        if (f->bits_per_pixel == 16 && depth == 16) {
            QImage image(w, h, QImage::Format_RGB16);
            for (int y = 0; y < h; ++y)
                std::memcpy(image.scanLine(y), data + stride * y, std::size_t(w) * 2);
            // Widened so that callers get 32-bit pixels from 16-bit screens too.
            return GrabOutcome::success(image.convertToFormat(QImage::Format_RGB32));
        }
        return GrabOutcome::failed(GrabFailure::Refused, QString("pixel format of depth %1 not read").arg(depth));
    }

    // A free segment of at least that size, marked in use; null when all are taken.
    SegmentRef acquireSegment(std::size_t bytes)
    {
        for (SegmentRef& seg : segments) {
            // The acquire load makes sure that whoever held the last image on this segment has
            // finished reading before the server overwrites it.
            if (seg->inUse.load(std::memory_order_acquire))
                continue;
            // A free segment that is too small is replaced, not grown. No image lies on it, so it
            // can be detached and unmapped here.
            if (seg->size() < bytes) {
                seg->detachFromServer(c());
                seg = std::make_shared<SharedSegment>(c(), bytes);
                if (!seg->valid())
                    continue;
            }
            seg->inUse.store(true, std::memory_order_relaxed);
            seg->resident = true;
            return seg;
        }
        // All held elsewhere: one more, kept in the pool only while the pool is small.
        auto seg = std::make_shared<SharedSegment>(c(), bytes);
        if (!seg->valid())
            return nullptr;
        seg->inUse.store(true, std::memory_order_relaxed);
        seg->resident = true;
        // A segment left out of the pool lives only through the returned reference and the image
        // made on it.
        if (segments.size() < kPooledSegments)
            segments.push_back(seg);
        return seg;
    }

    bool pooled(const SegmentRef& seg) const
    {
        return std::find(segments.begin(), segments.end(), seg) != segments.end();
    }

    // Lets the server write the rectangle to the start of the segment. The rectangle must lie
    // within the drawable, or the server answers with an error. onError is the reason reported
    // then, since a failed read means something different for the root than for a window.
    GrabOutcome readShared(const SegmentRef& seg, xcb_drawable_t drawable, const QRect& r, GrabFailure onError)
    {
        xcb_generic_error_t* raw = nullptr;
        X11::Reply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
            c(),
            xcb_shm_get_image(c(), drawable, static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                              static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height()), ~0u,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, seg->id(), 0),
            &raw));
        Error error(raw);
        if (error || !reply)
            return GrabOutcome::failed(onError, errorText("shared-memory GetImage", error.get()));
        const xcb_format_t* f = pixmapFormat(reply->depth);
        if (f && lsbFirst && f->bits_per_pixel == 32 && (reply->depth == 24 || reply->depth == 32)) {
            // No copy: the image is the segment. Depth 24 gets its pad byte made opaque in place.
            const int w = r.width();
            const int h = r.height();
            auto* pixels = reinterpret_cast<std::uint32_t*>(seg->data());
            // w * h covers the whole image because 32-bit pixels leave no padding between rows.
            if (reply->depth == 24)
                copyOpaque(pixels, pixels, w * h);
            const QImage::Format format =
                reply->depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
            // The image gets its own heap-allocated reference to the segment, which releaseSegment
            // deletes. The memory thus outlives the pool and the connection if the image does, and
            // the segment stays marked in use until then.
            return GrabOutcome::success(
                QImage(seg->data(), w, h, qsizetype(w) * 4, format, releaseSegment, new SegmentRef(seg)));
        }
        // Other formats are copied into an ordinary image, so read can free the segment at once.
        return toImage(seg->data(), seg->size(), r.width(), r.height(), reply->depth);
    }

    GrabOutcome read(xcb_drawable_t drawable, const QRect& r, int depth, GrabFailure onError)
    {
        const xcb_format_t* f = pixmapFormat(depth);
        const int bpp = f ? f->bits_per_pixel : 32;
        // Bytes needed with each row rounded up to 32 bits: 1920 x 1080 at 32 bits is 7680 * 1080
        // = 8294400, and a row of five 16-bit pixels takes 12 bytes instead of 10.
        const std::size_t bytes = (std::size_t(r.width()) * bpp + 31) / 32 * 4 * std::size_t(r.height());
        if (shm) {
            if (SegmentRef seg = acquireSegment(bytes)) {
                seg->populate(bytes);
                // A failed shared read is final and is returned as it is; the plain request below
                // serves only when there is no segment.
                GrabOutcome outcome = readShared(seg, drawable, r, onError);
                // A segment outside the pool is the image's alone: the server lets go of it now.
                if (!pooled(seg))
                    seg->detachFromServer(c());
                // An image on the segment frees it when it goes; otherwise free it now.
                if (outcome.image.constBits() != seg->data())
                    seg->inUse.store(false, std::memory_order_release);
                return outcome;
            }
        }
        // Here the pixels travel through the connection itself and are then copied into an image,
        // which is slower but also works with a server on another machine.
        xcb_generic_error_t* raw = nullptr;
        X11::Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
            c(),
            xcb_get_image(c(), XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, static_cast<std::int16_t>(r.x()),
                          static_cast<std::int16_t>(r.y()), static_cast<std::uint16_t>(r.width()),
                          static_cast<std::uint16_t>(r.height()), ~0u),
            &raw));
        Error error(raw);
        if (error || !reply)
            return GrabOutcome::failed(onError, errorText("GetImage", error.get()));
        return toImage(xcb_get_image_data(reply.get()), std::size_t(xcb_get_image_data_length(reply.get())), r.width(),
                       r.height(), reply->depth);
    }

    // The server handles a connection's requests in order, so once this small query is answered
    // all earlier ones have been carried out. The reply itself is not used.
    void roundTrip() const
    {
        X11::Reply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
    }

    // The child of the root that holds the window: its frame under a reparenting manager.
    std::optional<xcb_window_t> topLevel(xcb_window_t w) const
    {
        // Climbs one parent per round trip. The limit of 64 levels ends the walk even if the tree
        // changes under it, and a window destroyed on the way gives no reply and so no result. For
        // a direct child of the root the window itself is returned.
        for (int depth = 0; depth < 64; ++depth) {
            X11::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c(), xcb_query_tree(c(), w), nullptr));
            if (!tree)
                return std::nullopt;
            if (tree->parent == screen->root || tree->parent == XCB_NONE)
                return w;
            w = tree->parent;
        }
        return std::nullopt;
    }
};

// An empty display name lets xcb take the one from the environment. After a failure the object
// still exists but is not connected, so callers should ask connected().
GrabConnection::GrabConnection(const QByteArray& displayName) : d(std::make_unique<Impl>())
{
    int screenNumber = 0;
    d->conn.reset(xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber));
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and that
    // object must be closed as well.
    if (xcb_connection_has_error(d->c())) {
        d->conn.reset();
        return;
    }
    const xcb_setup_t* setup = xcb_get_setup(d->c());
    d->lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    auto it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    d->screen = it.data;

    // A request of a missing extension would close the connection: ask whether each is there
    // (one round trip for both), then for their versions, which must precede any use.
    xcb_prefetch_extension_data(d->c(), &xcb_shm_id);
    xcb_prefetch_extension_data(d->c(), &xcb_composite_id);
    const xcb_query_extension_reply_t* shmExt = xcb_get_extension_data(d->c(), &xcb_shm_id);
    const xcb_query_extension_reply_t* compositeExt = xcb_get_extension_data(d->c(), &xcb_composite_id);
    const bool hasShm = shmExt && shmExt->present;
    const bool hasComposite = compositeExt && compositeExt->present;
    // These cookies are filled only for extensions that are present; the same flags decide below
    // whether their replies are fetched.
    xcb_shm_query_version_cookie_t shmCookie{};
    xcb_composite_query_version_cookie_t compositeCookie{};
    if (hasShm)
        shmCookie = xcb_shm_query_version(d->c());
    if (hasComposite)
        compositeCookie = xcb_composite_query_version(d->c(), 0, 4);
    // The compositing manager's selection has the screen number in its name: screen 0 gives
    // "_NET_WM_CM_S0".
    const std::string selection = "_NET_WM_CM_S" + std::to_string(screenNumber);
    const auto cmCookie = xcb_intern_atom(d->c(), 0, static_cast<std::uint16_t>(selection.size()), selection.c_str());
    X11::Reply<xcb_shm_query_version_reply_t> shm(hasShm ? xcb_shm_query_version_reply(d->c(), shmCookie, nullptr)
                                                         : nullptr);
    X11::Reply<xcb_composite_query_version_reply_t> comp(
        hasComposite ? xcb_composite_query_version_reply(d->c(), compositeCookie, nullptr) : nullptr);
    X11::Reply<xcb_intern_atom_reply_t> cm(xcb_intern_atom_reply(d->c(), cmCookie, nullptr));
    d->shm = shm != nullptr;
    // NameWindowPixmap, which grabWindow depends on, came with version 0.2.
    d->composite = comp && (comp->major_version > 0 || comp->minor_version >= 2);
    d->cmSelection = cm ? cm->atom : 0;
    // A server on another machine cannot see our segment: find out now, not on every grab.
    if (d->shm) {
        // The trial segment holds the whole root at four bytes a pixel and stays in the pool, so
        // the first grab finds it ready. When it cannot be made or attached, later grabs go
        // straight to GetImage.
        const std::size_t rootBytes = std::size_t(4) * d->screen->width_in_pixels * d->screen->height_in_pixels;
        if (SegmentRef seg = d->acquireSegment(rootBytes))
            seg->inUse.store(false, std::memory_order_release);
        else
            d->shm = false;
    }
}

// The server's side of each segment is let go while the connection is still open. Images still
// held elsewhere keep their memory, because each owns a reference to its segment.
GrabConnection::~GrabConnection()
{
    if (d->c() && d->keeping)
        xcb_composite_unredirect_subwindows(d->c(), d->screen->root, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    if (d->c())
        for (const SegmentRef& seg : d->segments)
            seg->detachFromServer(d->c());
}

bool GrabConnection::connected() const
{
    return d->c() != nullptr;
}
bool GrabConnection::usesSharedMemory() const
{
    return d->shm;
}
// Gives back the memory of segments that carry no image. True means that an image still holds
// written pages, so a later call may free more.
bool GrabConnection::releaseIdlePages()
{
    bool held = false;
    for (const SegmentRef& seg : d->segments) {
        if (seg->inUse.load(std::memory_order_acquire))
            held = held || seg->resident;
        else
            seg->dropPages();
    }
    return held;
}

QSize GrabConnection::rootSize() const
{
    return d->screen ? QSize(d->screen->width_in_pixels, d->screen->height_in_pixels) : QSize();
}

GrabOutcome GrabConnection::grabRoot(const QRect& rootPixels)
{
    if (!d->c() || xcb_connection_has_error(d->c()))
        return GrabOutcome::failed(GrabFailure::NoDisplay, "no X connection");
    // Reading outside the root is an error in X, so the rectangle is cut first. On a 1920 x 1080
    // root, a 100 x 50 area at (1900, 0) becomes 20 x 50, and rootOrigin tells the caller where
    // the returned pixels really begin.
    const QRect clipped = rootPixels.intersected(QRect(QPoint(0, 0), rootSize()));
    if (clipped.isEmpty())
        return GrabOutcome::failed(GrabFailure::NothingToGrab, "rectangle outside the root");
    GrabOutcome outcome = d->read(d->screen->root, clipped, d->screen->root_depth, GrabFailure::Refused);
    outcome.rootOrigin = clipped.topLeft();
    return outcome;
}

// Finds the top-level window around the given one, works out the visible frame inside it, and
// reads that part from the top-level window's own pixmap, so windows lying above do not show. The
// window can vanish between any two requests, so each reply is checked, and a loss is reported as
// WindowGone.
GrabOutcome GrabConnection::grabWindow(std::uint32_t window)
{
    xcb_connection_t* c = d->c();
    if (!c || xcb_connection_has_error(c))
        return GrabOutcome::failed(GrabFailure::NoDisplay, "no X connection");
    const auto top = d->topLevel(window);
    if (!top)
        return GrabOutcome::failed(GrabFailure::WindowGone, "window not found");

    const xcb_window_t root = d->screen->root;
    // The requests are all sent before the first reply is read, so they share a round trip instead
    // of waiting one by one.
    const auto topGeometryCookie = xcb_get_geometry(c, *top);
    const auto topAttributesCookie = xcb_get_window_attributes(c, *top);
    const auto geometryCookie = xcb_get_geometry(c, window);
    const auto positionCookie = xcb_translate_coordinates(c, window, root, 0, 0);
    // Looked up at the first window grab and kept for later ones. If the first name got no atom,
    // the next grab asks again.
    if (d->atoms.netFrameExtents == 0) {
        const auto a = xcb_intern_atom(c, 0, 18, "_NET_FRAME_EXTENTS");
        const auto b = xcb_intern_atom(c, 0, 18, "_GTK_FRAME_EXTENTS");
        X11::Reply<xcb_intern_atom_reply_t> ra(xcb_intern_atom_reply(c, a, nullptr));
        X11::Reply<xcb_intern_atom_reply_t> rb(xcb_intern_atom_reply(c, b, nullptr));
        d->atoms.netFrameExtents = ra ? ra->atom : 0;
        d->atoms.gtkFrameExtents = rb ? rb->atom : 0;
    }
    const auto decoCookie = xcb_get_property(c, 0, window, d->atoms.netFrameExtents, XCB_ATOM_CARDINAL, 0, 4);
    const auto shadowCookie = xcb_get_property(c, 0, window, d->atoms.gtkFrameExtents, XCB_ATOM_CARDINAL, 0, 4);

    X11::Reply<xcb_get_geometry_reply_t> topGeometry(xcb_get_geometry_reply(c, topGeometryCookie, nullptr));
    X11::Reply<xcb_get_window_attributes_reply_t> topAttributes(
        xcb_get_window_attributes_reply(c, topAttributesCookie, nullptr));
    X11::Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    X11::Reply<xcb_translate_coordinates_reply_t> position(xcb_translate_coordinates_reply(c, positionCookie, nullptr));
    auto property = [&](xcb_get_property_cookie_t cookie) {
        X11::Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c, cookie, nullptr));
        WindowProperties::Property p;
        // Type NONE means the window does not have the property; it then stays marked as not
        // present.
        if (r && r->type != XCB_ATOM_NONE) {
            p.present = true;
            p.type = r->type;
            p.format = r->format;
            p.bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())),
                                 xcb_get_property_value_length(r.get()));
        }
        return WindowProperties::extents(p, d->atoms);
    };
    const auto decorations = property(decoCookie);
    const auto shadows = property(shadowCookie);
    if (!topGeometry || !topAttributes || !geometry || !position)
        return GrabOutcome::failed(GrabFailure::WindowGone, "window vanished");
    // Only a viewable window has contents to read; a minimised one usually has none.
    if (topAttributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return GrabOutcome::failed(GrabFailure::WindowGone, "window not mapped");

    const int border = geometry->border_width;
    // The translated position is the corner inside the border, so the border is taken off. At x =
    // 110 with a border of 5 and a width of 400, the outer rectangle starts at 105 and is 410
    // wide.
    const QRect client(position->dst_x - border, position->dst_y - border, geometry->width + 2 * border,
                       geometry->height + 2 * border);
    const QRect frame = WindowProperties::frame(client, decorations, shadows);
    const int topBorder = topGeometry->border_width;
    // The geometry's x and y are already the outer corner, so here only the size grows by the
    // border.
    const QRect topOuter(topGeometry->x, topGeometry->y, topGeometry->width + 2 * topBorder,
                         topGeometry->height + 2 * topBorder);
    // The pixmap's origin is the outer corner of the top-level window, so the crop is made
    // relative to it. A frame at (100, 100) in a top-level window at (90, 80) is read from (10,
    // 20).
    const QRect crop = frame.intersected(topOuter).translated(-topOuter.topLeft());
    if (crop.isEmpty())
        return GrabOutcome::failed(GrabFailure::NothingToGrab, "window has no visible frame");

    if (!d->composite) {
        // Without XComposite only what is on screen can be read.
        return grabRoot(crop.translated(topOuter.topLeft()));
    }
    bool redirected = false;
    // While keepWindowContents holds, every top-level window is redirected already, and neither a
    // redirect nor a wait for repainting is needed.
    if (!d->keeping) {
        Error error(
            xcb_request_check(c, xcb_composite_redirect_window_checked(c, *top, XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
        // A refused redirect does not end the grab: naming the pixmap still works if another
        // client has the window redirected. The flag makes sure only our own redirect is undone.
        redirected = !error;
        // A compositing manager already keeps the window's pixmap complete.
        if (!compositorRunning())
            std::this_thread::sleep_for(kRepaintGrace);
    }
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    Error named(xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, *top, pixmap)));
    GrabOutcome outcome = named
                              ? GrabOutcome::failed(GrabFailure::WindowGone, errorText("NameWindowPixmap", named.get()))
                              : d->read(pixmap, crop, topGeometry->depth, GrabFailure::WindowGone);
    // The id exists on the server only if naming succeeded. Freeing it drops our reference, not
    // the window's contents.
    if (!named)
        xcb_free_pixmap(c, pixmap);
    if (redirected)
        xcb_composite_unredirect_window(c, *top, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    // Neither request above has a reply to wait for, so without the flush they could sit in the
    // buffer until the next grab.
    xcb_flush(c);
    // Adding the offset back gives root coordinates again: (10, 20) + (90, 80) = (100, 100).
    outcome.rootOrigin = crop.topLeft() + topOuter.topLeft();
    return outcome;
}

// Calls are counted, so several users can overlap: after two calls with true, the first false
// changes nothing and the second ends the redirect. A false without a matching true is ignored,
// and without XComposite nothing is counted at all.
void GrabConnection::keepWindowContents(bool keep)
{
    xcb_connection_t* c = d->c();
    if (!c || !d->composite)
        return;
    if (keep) {
        if (d->keepDepth++ == 0) {
            Error error(xcb_request_check(
                c, xcb_composite_redirect_subwindows_checked(c, d->screen->root, XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
            // If this is refused, grabWindow keeps redirecting windows one at a time.
            d->keeping = !error;
        }
    } else if (d->keepDepth > 0 && --d->keepDepth == 0 && d->keeping) {
        xcb_composite_unredirect_subwindows(c, d->screen->root, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
        d->keeping = false;
        d->roundTrip();
    }
}

// Polls until none of the windows, nor the frames around them, is viewable. It blocks the calling
// thread, for about timeoutMs at worst, and does not tell whether the time ran out, so the caller
// goes on either way.
void GrabConnection::waitUntilUnmapped(const std::vector<std::uint32_t>& windows, int timeoutMs)
{
    xcb_connection_t* c = d->c();
    if (!c || windows.empty())
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // Questions for all windows go out before any answer is read, so a pass does not cost a
        // round trip per window.
        std::vector<xcb_query_tree_cookie_t> trees;
        std::vector<xcb_get_window_attributes_cookie_t> attributes;
        for (const std::uint32_t w : windows) {
            trees.push_back(xcb_query_tree(c, w));
            attributes.push_back(xcb_get_window_attributes(c, w));
        }
        std::vector<xcb_window_t> parents;
        bool shown = false;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            X11::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, trees[i], nullptr));
            X11::Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, attributes[i], nullptr));
            if (!tree || !a)
                continue; // destroyed: gone for good
            // A window that is still viewable settles this pass; for a hidden one only its parent
            // remains to be checked, unless that is the root.
            if (a->map_state == XCB_MAP_STATE_VIEWABLE)
                shown = true;
            else if (tree->parent != d->screen->root)
                parents.push_back(tree->parent);
        }
        // An unmapped client may still sit in its manager's frame until the manager reacts.
        std::vector<xcb_get_window_attributes_cookie_t> frames;
        for (const xcb_window_t p : parents)
            frames.push_back(xcb_get_window_attributes(c, p));
        for (const auto& cookie : frames) {
            X11::Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, cookie, nullptr));
            if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
                shown = true;
        }
        if (!shown)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Asks the server each time, because a compositing manager can start or stop while we run.
bool GrabConnection::compositorRunning()
{
    if (!d->c() || d->cmSelection == 0)
        return false;
    X11::Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(d->c(), xcb_get_selection_owner(d->c(), d->cmSelection), nullptr));
    return owner && owner->owner != XCB_NONE;
}

} // namespace Platform
