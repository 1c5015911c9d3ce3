/*
 * Keeps one shared vector icon for the tray and paints it into an image on request.
 */
#include "menu/StatusIcon.h"

#include "menu/IconesDaBarra.h"

#include <QPainter>

namespace Quilmo::StatusIcon {

QImage render(int points, double scale)
{
    // 22 points at scale 1.5 make 33 pixels; the minimum of 1 keeps the image from being null.
    const int pixels = qMax(1, qRound(points * scale));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    StatusIcon::image().paint(&painter, QRect(0, 0, points, points));
    return image;
}

const QIcon& image()
{
    static const QIcon icon = IconesDaBarra::imagem(IconesDaBarra::lumzo(), 1.0);
    return icon;
}

QString description()
{
    return QStringLiteral("Lumzo");
}

} // namespace Quilmo::StatusIcon
