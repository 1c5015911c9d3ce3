#pragma once

#include <cstdint>
#include <optional>

namespace Platform::HotKeys {

// The one translation from the shortcut table's virtual key codes (positions on the main
// keyboard: 18 is the 1 key, 53 is Esc) to X keysyms; the keyboard's current keycodes come
// from the keysym.
std::optional<std::uint32_t> keysymForVirtualKey(std::uint32_t virtualKey);

} // namespace Platform::HotKeys
