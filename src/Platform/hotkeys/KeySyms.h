#pragma once

#include <QtCore/qnamespace.h>
#include <cstdint>
#include <optional>

namespace Platform::HotKeys {

// The X keysym a Qt key is typed as: letters as their lower-case symbol (the one a key's first
// column carries), the other keys by their own symbols. Absent for a key X has no symbol for.
std::optional<std::uint32_t> keysymFor(Qt::Key key);

} // namespace Platform::HotKeys
