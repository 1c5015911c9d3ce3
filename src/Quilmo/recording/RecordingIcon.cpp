/*
 * Draws a red dot on a white ring through one painting routine, shared by a plain image of a given
 * pixel size and an icon engine that repaints for the size requested instead of scaling a stored
 * bitmap.
 */
#include "recording/RecordingIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace Quilmo::RecordingIcon {

namespace {
const QColor kRed(0xE5, 0x2B, 0x2B);

void draw(QPainter& painter, const QRectF& box)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets both radii, so the shape stays round and uncut in an oblong box: 40 by
    // 20 gives side 20, a ring radius of 8.4 and a dot radius of 6.8.
    const qreal side = std::min(box.width(), box.height());
    const QPointF centre = box.center();
    // A light ring keeps the dot visible on a red or dark panel.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawEllipse(centre, side * 0.42, side * 0.42);
    painter.setBrush(kRed);
    painter.drawEllipse(centre, side * 0.34, side * 0.34);
}

class Engine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override { draw(*painter, rect); }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap's pixels are undefined, so it is cleared before painting.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new Engine; }
    QString key() const override { return QStringLiteral("lumzo-recording"); }
};
} // namespace

QImage render(int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, QRectF(0, 0, pixels, pixels));
    return image;
}

const QIcon& image()
{
    static const QIcon icon(new Engine);
    return icon;
}

} // namespace Quilmo::RecordingIcon
