#pragma once

#include <QImage>
#include <functional>

namespace Quilmo {

enum class CaptureMode { screen, area, window };

// Screenshot capture: refuses while another capture runs, then selects, counts down, grabs and
// hands the image to `done` on the main thread. Not built yet: does nothing.
namespace Capture {
void run(CaptureMode mode, int delaySeconds, std::function<void(QImage)> done);
bool busy();
} // namespace Capture

} // namespace Quilmo
