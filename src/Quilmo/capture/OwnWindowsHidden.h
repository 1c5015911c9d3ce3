#pragma once

#include "x11/WindowHints.h"

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace Quilmo {

// Takes this program's visible top-level windows (editors, pins, panels) off the screen for
// the time of a display or area grab, and puts them back in place afterwards.
class OwnWindowsHidden {
public:
    OwnWindowsHidden();
    ~OwnWindowsHidden();
    OwnWindowsHidden(const OwnWindowsHidden&) = delete;
    OwnWindowsHidden& operator=(const OwnWindowsHidden&) = delete;

    bool hidAny() const { return !hidden_.empty(); }
    // Their X ids, for the grab to wait until they are really gone.
    std::vector<std::uint32_t> ids() const;
    void restore();

private:
    struct Entry {
        QPointer<QWidget> window;
        QRect geometry;
        bool active = false;
        std::uint32_t id = 0;
        Platform::WindowHints::Placement placement; // sticky, out of the taskbar, its desktop
    };
    std::vector<Entry> hidden_;
};

} // namespace Quilmo
