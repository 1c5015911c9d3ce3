#pragma once

#include <QJsonObject>
#include <cstdint>
#include <optional>
#include <variant>

namespace QuilmoCore {

// What a screen recording captures.
namespace Target {
struct MainDisplay {
    friend bool operator==(const MainDisplay&, const MainDisplay&) = default;
};
struct Display {
    std::uint32_t id = 0; // stable display identifier
    friend bool operator==(const Display&, const Display&) = default;
};
struct Window {
    std::uint32_t id = 0; // X window of another program
    friend bool operator==(const Window&, const Window&) = default;
};
// A rectangle dragged out when the recording starts; the rectangle itself is never stored.
struct Area {
    friend bool operator==(const Area&, const Area&) = default;
};
} // namespace Target

using RecordingTarget = std::variant<Target::MainDisplay, Target::Display, Target::Window, Target::Area>;

namespace RecordingTargetJson {
// {"mainDisplay":{}}, {"display":{"_0":id}}, {"window":{"_0":id}} or {"area":{}}.
QJsonObject encode(const RecordingTarget& target);
// Absent unless exactly one case key is present and its payload has the right form; keys that
// name no case are ignored, as are extra keys inside the payload.
std::optional<RecordingTarget> decode(const QJsonValue& value);
} // namespace RecordingTargetJson

} // namespace QuilmoCore
