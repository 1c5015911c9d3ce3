#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Quilmo {

// What one grab gave: pixels, or why there are none.
struct GrabOutcome {
    std::optional<QImage> image;
    bool windowGone = false; // the window no longer exists
    QString error;           // a failure of the display server, for the user
};

// Where still captures get their pixels. The answer comes later, on the main thread; the
// interface thread never waits for the pixels.
class ShotSource {
public:
    using Done = std::function<void(GrabOutcome)>;
    virtual ~ShotSource() = default;
    // A rectangle of X root pixels, exactly that size. justHidden: X ids of our windows just taken
    // off the screen for this grab; the grab waits until they are really gone.
    virtual void grabRoot(const QRect& native, std::vector<std::uint32_t> justHidden, Done done) = 0;
    // One window whole, covered parts included, decorations included.
    virtual void grabWindow(std::uint32_t windowId, Done done) = 0;
};

// The process's source; tests put a fake in its place.
ShotSource& shotSource();
void setShotSource(ShotSource* source); // null restores the display's own

} // namespace Quilmo
