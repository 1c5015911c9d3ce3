#pragma once

#include "hotkeys/HotKeyService.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Platform::HotKeys {

// The keys this process holds, and which registration a key press belongs to.
class GrabTable {
public:
    struct Grab {
        QKeyCombination keys;
        HotKeyId id;
        std::vector<std::uint8_t> keycodes; // on the keyboard's current mapping
        std::uint16_t mask = 0;             // X modifiers, locks excluded
        std::vector<std::uint16_t> locks;   // the lock states grabbed with the mask
    };

    Handle add(Grab grab);
    void remove(Handle handle);
    const Grab* find(Handle handle) const;
    Grab* find(Handle handle);
    const std::map<Handle, Grab>& grabs() const { return grabs_; }

    // True when another registration already holds one of these keycodes with this mask.
    bool held(const std::vector<std::uint8_t>& keycodes, std::uint16_t mask) const;

    // Which registration a press belongs to (`state` already stripped of the locks). A press of
    // a key that is still down from the previous press, less than a second ago, is the
    // keyboard's auto-repeat: ours, but it fires nothing, so holding the keys runs a command once.
    struct Press {
        bool ours = false;
        std::optional<HotKeyId> fire;
    };
    Press press(std::uint8_t keycode, std::uint16_t state, std::uint32_t time);
    // A release of a held key; true when it belonged to one of ours.
    bool release(std::uint8_t keycode);

private:
    const Grab* match(std::uint8_t keycode, std::uint16_t state) const;

    std::map<Handle, Grab> grabs_;
    Handle next_ = 1;
    std::optional<std::uint8_t> down_;
    std::uint32_t downTime_ = 0;
};

} // namespace Platform::HotKeys
