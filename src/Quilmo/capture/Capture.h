#pragma once

#include <QImage>
#include <functional>

namespace Quilmo {

enum class CaptureMode { screen, area, window };

// Screenshot capture: refuses while another capture runs, then selects, counts down, grabs and
// hands the image to `done` on the main thread. `done` runs at most once; a refused, cancelled,
// empty or failed capture never calls it, and `busy` is false again after each of them.
namespace Capture {
void run(CaptureMode mode, int delaySeconds, std::function<void(QImage)> done);
bool busy();
// Opens the grabber's connection ahead of time, so the first capture is as quick as the others.
void warmUp();
} // namespace Capture

} // namespace Quilmo
