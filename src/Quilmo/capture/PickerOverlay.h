#pragma once

#include "capture/CaptureOverlay.h"

namespace Quilmo {

// The picker's overlay on one screen: clear, with the window under the pointer framed in the
// accent colour. A window that spans two screens is framed on both, each drawing its part.
class WindowPicker;

class PickerOverlay final : public CaptureOverlay {
    Q_OBJECT
public:
    PickerOverlay(const Platform::ScreenInfo& screen, bool translucent, WindowPicker& picker);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowPicker& picker_;
};

} // namespace Quilmo
