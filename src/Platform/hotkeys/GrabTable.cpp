/*
 * Keeps key registrations by handle and decides which one a press fires. Presses and releases
 * share one remembered keycode and time, so they must be passed in the order they happened. A
 * press that matches no registration leaves that memory untouched.
 */
#include "hotkeys/GrabTable.h"

#include <algorithm>

namespace Platform::HotKeys {

namespace {
constexpr std::uint32_t kRepeatWindowMs = 1000;

bool contains(const std::vector<std::uint8_t>& list, std::uint8_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace

Handle GrabTable::add(Grab grab)
{
    const Handle handle = next_++;
    grabs_.emplace(handle, std::move(grab));
    return handle;
}

void GrabTable::remove(Handle handle)
{
    grabs_.erase(handle);
}

const GrabTable::Grab* GrabTable::find(Handle handle) const
{
    // Map nodes stay in place, so the pointer outlives other adds and removes, until this handle
    // is removed.
    const auto it = grabs_.find(handle);
    return it == grabs_.end() ? nullptr : &it->second;
}

GrabTable::Grab* GrabTable::find(Handle handle)
{
    const auto it = grabs_.find(handle);
    return it == grabs_.end() ? nullptr : &it->second;
}

bool GrabTable::held(const std::vector<std::uint8_t>& keycodes, std::uint16_t mask) const
{
    for (const auto& [handle, grab] : grabs_)
        if (grab.mask == mask)
            for (const std::uint8_t code : keycodes)
                if (contains(grab.keycodes, code))
                    return true;
    return false;
}

const GrabTable::Grab* GrabTable::match(std::uint8_t keycode, std::uint16_t state) const
{
    for (const auto& [handle, grab] : grabs_)
        if (grab.mask == state && contains(grab.keycodes, keycode))
            return &grab;
    return nullptr;
}

GrabTable::Press GrabTable::press(std::uint8_t keycode, std::uint16_t state, std::uint32_t time)
{
    const Grab* grab = match(keycode, state);
    if (!grab)
        return {};
    // Server time is in milliseconds and wraps; the unsigned difference handles the wrap.
    const bool repeat = down_ == keycode && time - downTime_ < kRepeatWindowMs;
    down_ = keycode;
    // Repeats move the time too, so the window slides: presses at 0, 600 and 1200 ms fire once, as
    // 1200 - 600 is below 1000.
    downTime_ = time;
    if (repeat)
        return {true, std::nullopt};
    return {true, grab->id};
}

bool GrabTable::release(std::uint8_t keycode)
{
    if (down_ == keycode)
        down_.reset();
    // The mask is not compared, since the modifiers may be let go before the key.
    for (const auto& [handle, grab] : grabs_)
        if (contains(grab.keycodes, keycode))
            return true;
    return false;
}

} // namespace Platform::HotKeys
