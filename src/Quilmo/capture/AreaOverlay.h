#pragma once

#include "capture/AreaPainting.h"
#include "capture/AreaSelector.h"
#include "capture/CaptureOverlay.h"

#include <functional>
#include <optional>

namespace Quilmo {

// The selector's overlay on one screen: dims it, shows the hint, and draws the rectangle being
// dragged as a clear hole with a dashed border and its size. Only the overlay where the drag
// began has a rectangle.
class AreaOverlay final : public CaptureOverlay {
    Q_OBJECT
public:
    using Finish = std::function<void(std::optional<AreaSelection>)>;
    AreaOverlay(const Platform::ScreenInfo& screen, bool translucent, std::optional<QString> hint, Finish finish);

    std::optional<QuilmoCore::Point> start() const { return start_; }
    std::optional<QuilmoCore::Point> current() const { return current_; }

    // The size label of a rectangle: "W × H" in whole points, truncated.
    static QString sizeLabel(const QuilmoCore::Rect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What a change of the selection repaints: the hole, its border and its label.
    QRect damage() const;
    AreaScene scene() const;

    std::optional<QString> hint_;
    Finish finish_;
    std::optional<QuilmoCore::Point> start_;
    std::optional<QuilmoCore::Point> current_;
};

} // namespace Quilmo
