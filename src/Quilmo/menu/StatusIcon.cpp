#include "menu/StatusIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace Quilmo::StatusIcon {

namespace {
// The glyph on its 18 × 18 page, top-left origin.
QPainterPath brackets()
{
    QPainterPath path;
    const auto arm = [&](QPointF a, QPointF b, QPointF c) {
        path.moveTo(a);
        path.lineTo(b);
        path.lineTo(c);
    };
    arm({3, 6}, {3, 3}, {6, 3});
    arm({12, 3}, {15, 3}, {15, 6});
    arm({15, 12}, {15, 15}, {12, 15});
    arm({6, 15}, {3, 15}, {3, 12});
    return path;
}
} // namespace

QImage render(int points, double scale)
{
    const int pixels = qMax(1, qRound(points * scale));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 18-point page fits the icon's square, as the page's bounds decide the size.
    painter.scale(points / 18.0, points / 18.0);
    const QPainterPath path = brackets();
    const QRectF dot(7.5, 7.5, 3, 3);
    // Panels are light or dark and Linux does not recolour tray icons: a light halo under a dark
    // glyph reads on both.
    QPen halo(QColor(255, 255, 255, 200), 3.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(halo);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.drawRect(dot);
    painter.setPen(QPen(QColor(20, 20, 20), 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 20));
    painter.drawRect(dot);
    return image;
}

const QIcon& image()
{
    static const QIcon icon = [] {
        QIcon made;
        for (const int points : {16, 22, 24, 32, 48})
            for (const double scale : {1.0, 2.0})
                made.addPixmap(QPixmap::fromImage(render(points, scale)));
        return made;
    }();
    return icon;
}

} // namespace Quilmo::StatusIcon
