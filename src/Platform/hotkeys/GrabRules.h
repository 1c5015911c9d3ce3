#pragma once

#include <QtCore/qnamespace.h>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Platform::HotKeys {

// X modifier masks.
inline constexpr std::uint16_t kXShift = 1 << 0;
inline constexpr std::uint16_t kXLock = 1 << 1;
inline constexpr std::uint16_t kXControl = 1 << 2;
inline constexpr std::uint16_t kXMod1 = 1 << 3;
inline constexpr std::uint16_t kXMod2 = 1 << 4;
inline constexpr std::uint16_t kXMod4 = 1 << 6;

// Where this keyboard puts the modifiers that are not fixed by the protocol.
struct ModifierBits {
    std::uint16_t super = kXMod4;
    std::uint16_t alt = kXMod1;
    std::uint16_t numLock = kXMod2;
    friend bool operator==(const ModifierBits&, const ModifierBits&) = default;
};

// The bits read from the modifier map: for each of the eight modifiers, the keysyms of the
// keys on it. A modifier the map does not carry keeps its usual bit (Super, Alt) or none (Num Lock).
ModifierBits modifierBitsFrom(const std::array<std::vector<std::uint32_t>, 8>& keysymsPerModifier);

// The X mask for a shortcut's modifiers: Control, Shift, Alt, and Meta as Super (Qt's name for
// that key). Absent when they hold anything else (the keypad or group-switch flags).
std::optional<std::uint16_t> xModifiers(Qt::KeyboardModifiers modifiers, const ModifierBits& bits);

// The lock states a key is grabbed under so it works with Num Lock and Caps Lock on or off.
std::vector<std::uint16_t> lockCombinations(const ModifierBits& bits);

// A press's modifier state with the locks, pointer buttons and unknown bits taken out, to
// compare with a grab's mask.
std::uint16_t significantState(std::uint16_t state, const ModifierBits& bits);

} // namespace Platform::HotKeys
