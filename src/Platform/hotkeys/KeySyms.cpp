#include "hotkeys/KeySyms.h"

#define XK_MISCELLANY
#define XK_LATIN1
#define XK_XKB_KEYS
#include <X11/keysymdef.h>

#include <array>
#include <utility>

namespace Platform::HotKeys {

namespace {
// Keys outside Latin-1 that a shortcut may sensibly use; modifier and lock keys are not among
// them, since a grab of one alone would swallow it from every other program.
constexpr std::array<std::pair<Qt::Key, std::uint32_t>, 23> kSpecialKeys{{
    {Qt::Key_Escape, XK_Escape},
    {Qt::Key_Tab, XK_Tab},
    {Qt::Key_Backtab, XK_ISO_Left_Tab},
    {Qt::Key_Backspace, XK_BackSpace},
    {Qt::Key_Return, XK_Return},
    {Qt::Key_Enter, XK_KP_Enter},
    {Qt::Key_Insert, XK_Insert},
    {Qt::Key_Delete, XK_Delete},
    {Qt::Key_Pause, XK_Pause},
    {Qt::Key_Print, XK_Print},
    {Qt::Key_SysReq, XK_Sys_Req},
    {Qt::Key_Clear, XK_Clear},
    {Qt::Key_Home, XK_Home},
    {Qt::Key_End, XK_End},
    {Qt::Key_Left, XK_Left},
    {Qt::Key_Up, XK_Up},
    {Qt::Key_Right, XK_Right},
    {Qt::Key_Down, XK_Down},
    {Qt::Key_PageUp, XK_Prior},
    {Qt::Key_PageDown, XK_Next},
    {Qt::Key_Menu, XK_Menu},
    {Qt::Key_ScrollLock, XK_Scroll_Lock},
    {Qt::Key_Help, XK_Help},
}};

constexpr int kFunctionKeys = 35;
} // namespace

std::optional<std::uint32_t> keysymFor(Qt::Key key)
{
    const int code = static_cast<int>(key);
    // Latin-1 keys share their code with their keysym; Qt names letters by their capital.
    if (code >= 0x20 && code <= 0x7e)
        return static_cast<std::uint32_t>(code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code);
    if (code >= 0xa0 && code <= 0xff) {
        const bool capital = code >= 0xc0 && code <= 0xde && code != 0xd7;
        return static_cast<std::uint32_t>(capital ? code + 0x20 : code);
    }
    if (code >= Qt::Key_F1 && code < Qt::Key_F1 + kFunctionKeys)
        return static_cast<std::uint32_t>(XK_F1 + (code - Qt::Key_F1));
    for (const auto& [qtKey, keysym] : kSpecialKeys)
        if (qtKey == key)
            return keysym;
    return std::nullopt;
}

} // namespace Platform::HotKeys
