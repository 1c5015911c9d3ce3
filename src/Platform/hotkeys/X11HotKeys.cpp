#include "hotkeys/GrabRules.h"
#include "hotkeys/GrabTable.h"
#include "hotkeys/HotKeyService.h"
#include "hotkeys/KeySyms.h"
#include "log/Log.h"
#include "x11/X11Connection.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <array>
#include <memory>

namespace Platform::HotKeys {

namespace {

struct KeySymbolsDeleter {
    void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};

// The XKB event codes a keyboard change arrives as, for clients that speak XKB (Qt does, and
// the server then stops sending such clients the core MappingNotify for a new keyboard).
constexpr std::uint8_t kXkbNewKeyboardNotify = 0;
constexpr std::uint8_t kXkbMapNotify = 1;

// Passive grabs on the root window, on Qt's own X connection; presses arrive through Qt's
// event loop on the main thread.
class X11HotKeys final : public HotKeyService, public QAbstractNativeEventFilter {
public:
    int installHandler(PressHandler handler) override
    {
        xcb_connection_t* c = X11::qtConnection();
        if (!c)
            return kNoDisplay;
        handler_ = std::move(handler);
        if (!filtering_) {
            QCoreApplication::instance()->installNativeEventFilter(this);
            filtering_ = true;
            xkbEventBase_ = xkbEventBase(c);
        }
        return kOk;
    }

    int registerHotKey(const HotKey& key, HotKeyId id, Handle& handle) override
    {
        xcb_connection_t* c = X11::qtConnection();
        if (!c)
            return kNoDisplay;
        if (!symbols_)
            readKeyboard(c);
        GrabTable::Grab grab;
        grab.keys = key.keys;
        grab.id = id;
        if (const int status = resolve(grab); status != kOk)
            return status;
        // The server lets one client grab a combination twice; the second owner would then
        // silently take the first one's key, so it is refused as taken.
        if (table_.held(grab.keycodes, grab.mask))
            return kBadAccess;
        if (const int status = grabAll(c, grab); status != kOk)
            return status;
        handle = table_.add(std::move(grab));
        return kOk;
    }

    void unregisterHotKey(Handle handle) override
    {
        const GrabTable::Grab* grab = table_.find(handle);
        if (!grab)
            return;
        if (xcb_connection_t* c = X11::qtConnection()) {
            ungrabAll(c, *grab);
            xcb_flush(c);
        }
        table_.remove(handle);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const std::uint8_t type = event->response_type & 0x7f;
        switch (type) {
        case XCB_KEY_PRESS: {
            auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            if (press->event != press->root)
                return false;
            const auto result = table_.press(press->detail, significantState(press->state, bits_), press->time);
            if (!result.fire)
                return result.ours;
            return handler_ && handler_(*result.fire);
        }
        case XCB_KEY_RELEASE: {
            auto* release = reinterpret_cast<xcb_key_release_event_t*>(event);
            return release->event == release->root && table_.release(release->detail);
        }
        case XCB_MAPPING_NOTIFY: {
            auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
            if (mapping->request != XCB_MAPPING_POINTER)
                scheduleRegrab();
            return false;
        }
        default:
            if (xkbEventBase_ && type == xkbEventBase_) {
                const std::uint8_t xkbType = reinterpret_cast<const std::uint8_t*>(event)[1];
                if (xkbType == kXkbNewKeyboardNotify || xkbType == kXkbMapNotify)
                    scheduleRegrab();
            }
            return false;
        }
    }

private:
    static std::uint8_t xkbEventBase(xcb_connection_t* c)
    {
        static const char kName[] = "XKEYBOARD";
        const auto cookie = xcb_query_extension(c, sizeof kName - 1, kName);
        X11::Reply<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(c, cookie, nullptr));
        return reply && reply->present ? reply->first_event : 0;
    }

    // The key symbols and where Super, Alt and Num Lock sit, as the keyboard is mapped now.
    void readKeyboard(xcb_connection_t* c)
    {
        symbols_.reset(xcb_key_symbols_alloc(c));
        std::array<std::vector<std::uint32_t>, 8> perModifier;
        const auto cookie = xcb_get_modifier_mapping(c);
        X11::Reply<xcb_get_modifier_mapping_reply_t> reply(xcb_get_modifier_mapping_reply(c, cookie, nullptr));
        if (reply && symbols_) {
            const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
            const int perMod = reply->keycodes_per_modifier;
            for (int mod = 0; mod < 8; ++mod)
                for (int k = 0; k < perMod; ++k) {
                    const xcb_keycode_t code = keycodes[mod * perMod + k];
                    if (!code)
                        continue;
                    for (int column = 0; column < 4; ++column)
                        if (const xcb_keysym_t sym = xcb_key_symbols_get_keysym(symbols_.get(), code, column))
                            perModifier[static_cast<std::size_t>(mod)].push_back(sym);
                }
        }
        bits_ = modifierBitsFrom(perModifier);
    }

    // Keycodes, mask and lock states for the grab's key and flags on the current keyboard.
    int resolve(GrabTable::Grab& grab) const
    {
        grab.keycodes.clear();
        const auto keysym = keysymFor(grab.keys.key());
        const auto mask = xModifiers(grab.keys.keyboardModifiers(), bits_);
        if (!keysym || !mask || !symbols_)
            return kBadValue;
        X11::Reply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols_.get(), *keysym));
        for (const xcb_keycode_t* code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code)
            if (std::find(grab.keycodes.begin(), grab.keycodes.end(), *code) == grab.keycodes.end())
                grab.keycodes.push_back(*code);
        // No key on this keyboard makes the symbol; a grab of keycode 0 would take every key.
        if (grab.keycodes.empty())
            return kBadValue;
        grab.mask = *mask;
        grab.locks = lockCombinations(bits_);
        return kOk;
    }

    // All the grabs are sent before the first check, so they cost one round trip together.
    // Any refusal undoes the rest and answers its X error code.
    static int grabAll(xcb_connection_t* c, const GrabTable::Grab& grab)
    {
        const xcb_window_t root = X11::rootWindow(c);
        std::vector<xcb_void_cookie_t> cookies;
        for (const std::uint8_t code : grab.keycodes)
            for (const std::uint16_t lock : grab.locks)
                // Not owner-events: the press comes to the root even while one of our own
                // windows has the focus, as a system-wide key does.
                cookies.push_back(xcb_grab_key_checked(c, 0, root, static_cast<std::uint16_t>(grab.mask | lock), code,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        int status = kOk;
        for (const xcb_void_cookie_t cookie : cookies) {
            X11::Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
            if (error && status == kOk)
                status = error->error_code;
        }
        if (status != kOk) {
            ungrabAll(c, grab);
            xcb_flush(c);
        }
        return status;
    }

    // Releases only this client's grabs: another program's hold on the same keys stays.
    static void ungrabAll(xcb_connection_t* c, const GrabTable::Grab& grab)
    {
        const xcb_window_t root = X11::rootWindow(c);
        for (const std::uint8_t code : grab.keycodes)
            for (const std::uint16_t lock : grab.locks)
                xcb_ungrab_key(c, code, root, static_cast<std::uint16_t>(grab.mask | lock));
    }

    // A burst of mapping events ends in one re-grab.
    void scheduleRegrab()
    {
        if (regrabPending_)
            return;
        regrabPending_ = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [this] {
            regrabPending_ = false;
            regrab();
        });
    }

    void regrab()
    {
        xcb_connection_t* c = X11::qtConnection();
        if (!c)
            return;
        for (const auto& [handle, grab] : table_.grabs())
            ungrabAll(c, grab);
        readKeyboard(c);
        for (const auto& entry : table_.grabs()) {
            GrabTable::Grab* grab = table_.find(entry.first);
            int status = resolve(*grab);
            if (status == kOk)
                status = grabAll(c, *grab);
            if (status != kOk) {
                qCWarning(Log::x11, "hot key %u: not grabbed again after the keyboard changed (%d)", grab->id.id,
                          status);
                grab->keycodes.clear();
            }
        }
        xcb_flush(c);
    }

    PressHandler handler_;
    bool filtering_ = false;
    std::uint8_t xkbEventBase_ = 0;
    bool regrabPending_ = false;
    std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter> symbols_;
    ModifierBits bits_;
    GrabTable table_;
};

} // namespace

HotKeyService& x11HotKeys()
{
    static X11HotKeys service;
    return service;
}

} // namespace Platform::HotKeys
