#pragma once

#include "geometry/Geometry.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

class QScreen;

namespace Platform {

// One monitor in the program's global space (points, origin at the primary screen's bottom-left,
// y up), with what the capture code needs to reach its pixels on the X root window.
struct ScreenInfo {
    QuilmoCore::Rect frame;
    QuilmoCore::Rect visibleFrame; // without panels and docks
    double scale = 1;              // device pixels per point
    std::uint32_t displayId = 0;   // stable across restarts: derived from the monitor's name
    QString name;
    QRect qtGeometry;     // Qt's logical, top-left space
    QRect nativeGeometry; // X root pixels
    QScreen* qscreen = nullptr;
};

namespace Screens {

// Primary first, then the others in Qt's order.
std::vector<ScreenInfo> list();
// FNV-1a of the monitor name: the same monitor keeps its identifier across runs.
std::uint32_t displayIdForName(const QString& name);

// Conversions between Qt's logical top-left space and global space, given the primary's
// Qt geometry (x, y, w, h).
QuilmoCore::Point toGlobal(QPointF qt, const QRectF& primary);
QPointF fromGlobal(QuilmoCore::Point global, const QRectF& primary);
QuilmoCore::Rect rectToGlobal(const QRectF& qt, const QRectF& primary);
QRectF rectFromGlobal(const QuilmoCore::Rect& global, const QRectF& primary);
QRectF primaryQtGeometry();

// The pointer in global space.
QuilmoCore::Point pointerLocation();
// Whether a translucent window shows what lies beneath it (a compositing manager runs).
bool blendsWindows();
// The first screen whose frame holds the point (half-open), or absent.
const ScreenInfo* screenContaining(const std::vector<ScreenInfo>& screens, QuilmoCore::Point p);

} // namespace Screens
} // namespace Platform
