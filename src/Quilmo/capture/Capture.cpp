#include "capture/Capture.h"

namespace Quilmo::Capture {
void run(CaptureMode, int, std::function<void(QImage)>) {}
bool busy() { return false; }
} // namespace Quilmo::Capture
