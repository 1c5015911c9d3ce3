#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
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
    void restore();

private:
    struct Entry {
        QPointer<QWidget> window;
        QRect geometry;
        bool active = false;
    };
    std::vector<Entry> hidden_;
};

} // namespace Quilmo
