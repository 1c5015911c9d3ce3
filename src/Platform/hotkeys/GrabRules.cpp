/*
 * Bit arithmetic that turns a keyboard's modifier map and Qt's shortcut modifiers into X masks.
 * The bits found by modifierBitsFrom feed the other three functions, so a grab's mask and the
 * press state compared with it must come from the same ModifierBits. Locks stay out of the mask:
 * lockCombinations lists them separately and significantState strips them from a press.
 */
#include "hotkeys/GrabRules.h"

#define XK_MISCELLANY
#include <X11/keysymdef.h>

#include <algorithm>

namespace Platform::HotKeys {

ModifierBits modifierBitsFrom(const std::array<std::vector<std::uint32_t>, 8>& keysymsPerModifier)
{
    std::uint16_t super = 0, alt = 0, numLock = 0;
    // Shift, Lock and Control (0–2) are fixed by the protocol; only Mod1–Mod5 move.
    for (int i = 3; i < 8; ++i) {
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << i);
        // The first modifier carrying a keysym wins: Super on both Mod4 and Mod5 gives 1 << 6.
        for (const std::uint32_t sym : keysymsPerModifier[static_cast<std::size_t>(i)]) {
            if ((sym == XK_Super_L || sym == XK_Super_R) && !super)
                super = bit;
            else if ((sym == XK_Alt_L || sym == XK_Alt_R) && !alt)
                alt = bit;
            else if (sym == XK_Num_Lock && !numLock)
                numLock = bit;
        }
    }
    ModifierBits bits;
    bits.super = super ? super : kXMod4;
    bits.alt = alt ? alt : kXMod1;
    bits.numLock = numLock;
    return bits;
}

std::optional<std::uint16_t> xModifiers(Qt::KeyboardModifiers modifiers, const ModifierBits& bits)
{
    constexpr Qt::KeyboardModifiers kGrabbable =
        Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;
    if (modifiers & ~kGrabbable)
        return std::nullopt;
    std::uint16_t mask = 0;
    if (modifiers & Qt::ControlModifier)
        mask |= kXControl;
    if (modifiers & Qt::ShiftModifier)
        mask |= kXShift;
    if (modifiers & Qt::AltModifier)
        mask |= bits.alt;
    if (modifiers & Qt::MetaModifier)
        mask |= bits.super;
    return mask;
}

std::vector<std::uint16_t> lockCombinations(const ModifierBits& bits)
{
    std::vector<std::uint16_t> combinations{0, kXLock};
    // Num Lock on 0x10 gives 0, 0x02, 0x10 and 0x12; a zero bit would only repeat the first two.
    if (bits.numLock) {
        combinations.push_back(bits.numLock);
        combinations.push_back(static_cast<std::uint16_t>(bits.numLock | kXLock));
    }
    return combinations;
}

std::uint16_t significantState(std::uint16_t state, const ModifierBits& bits)
{
    // Shift, Control and Mod1–Mod5; not the pointer buttons above them.
    constexpr std::uint16_t kModifiers = 0xFF & ~kXLock;
    // With Num Lock on 0x10, state 0x114 (button 1, Num Lock, Control) becomes 0x04.
    return static_cast<std::uint16_t>(state & kModifiers & ~bits.numLock);
}

} // namespace Platform::HotKeys
