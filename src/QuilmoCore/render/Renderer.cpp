/*
 * Turns a document into pixels: the picture first, then its marks in order, each mapped from y-up
 * image coordinates by one flip. Strokes, arrows, text and counter discs hand the same paint
 * function first to the shadow and then to the target, so a shadow has the shape of its mark. The
 * flattened outputs start from a blank sRGB image and bring the picture to sRGB before drawing;
 * the PNG path then passes the result to the encoder. Drawing and measuring text share one font
 * function, so measured boxes match what is drawn.
 */
#include "render/Renderer.h"

#include "render/DropShadow.h"
#include "render/PngEncoder.h"

#include <QColorSpace>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace QuilmoCore::Renderer {

namespace {

constexpr double kHeadAngle = M_PI / 7;
constexpr double kHighlightAlpha = 0.45;
// Miter joins stay pointed up to this ratio; QPainter's own default (2) bevels sharp corners early.
constexpr double kMiterLimit = 10;
const QColor kBlurStandIn(128, 128, 128);

// The one flip between the marks' y-up pixel space and the painter's y-down one.
struct Flip {
    double height;
    QPointF operator()(Point p) const { return {p.x, height - p.y}; }
    QRectF operator()(const Rect& r) const
    {
        // The rectangle may have negative sizes, and after the flip its top edge comes from the
        // largest y. With height 100, a rectangle from y 10 to 30 gets top 70 and height 20.
        const Rect n = r.standardized();
        return {n.minX(), height - n.maxY(), n.width(), n.height()};
    }
};

QPen strokePen(const QColor& color, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    QPen pen(color, width, Qt::SolidLine, cap, join);
    pen.setMiterLimit(kMiterLimit);
    return pen;
}

// A stroked open path; a path of zero length with round caps is a dot of the stroke's width,
// which QPainter would otherwise not draw at all.
void strokeOpen(QPainter& p, const QPainterPath& path, const QPen& pen)
{
    // A single-point path and a line whose ends coincide both come here. The pen and brush set
    // below stay on the painter, so marks painted on the target rely on the save and restore in
    // drawAnnotation.
    if (path.length() == 0 && pen.capStyle() == Qt::RoundCap) {
        const QPointF c = path.elementCount() > 0 ? QPointF(path.elementAt(0)) : QPointF();
        const double r = pen.widthF() / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(pen.color());
        p.drawEllipse(c, r, r);
        return;
    }
    p.strokePath(path, pen);
}

QRectF strokeBounds(const QPainterPath& path, double width)
{
    const double grow = width * 2 + 1; // covers miter spikes and caps
    return path.boundingRect().adjusted(-grow, -grow, grow, grow);
}

QPainterPath polyline(const std::vector<Point>& points, const Flip& flip)
{
    // Needs at least one point, which the callers check; a single point gives a path of zero
    // length that strokeOpen draws as a dot.
    QPainterPath path(flip(points.front()));
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(flip(points[i]));
    return path;
}

// A stroked shape with the marks' shadow of blur `width`.
void shadowedStroke(QPainter& p, const QPainterPath& path, const QPen& pen, double blur)
{
    const auto paint = [&](QPainter& into) { strokeOpen(into, path, pen); };
    DropShadow::paintUnder(p, strokeBounds(path, pen.widthF()), blur, paint);
    paint(p);
}

// Qt draws text from its baseline; the marks give the lower-left corner of the text's box.
QPointF baselineFor(QPointF lowerLeft, const QFontMetricsF& metrics)
{
    return {lowerLeft.x(), lowerLeft.y() - metrics.descent()};
}

void drawArrow(QPainter& p, const Mark::Arrow& m, const Flip& flip)
{
    const auto shape = arrowShape(m.from, m.to, m.width);
    if (!shape)
        return;
    QPainterPath shaft(flip(m.from));
    shaft.lineTo(flip(shape->shaftEnd));
    QPainterPath head(flip(shape->head[0]));
    head.lineTo(flip(shape->head[1]));
    head.lineTo(flip(shape->head[2]));
    head.closeSubpath();
    head.setFillRule(Qt::WindingFill);
    const QPen pen = strokePen(m.color, m.width, Qt::RoundCap, Qt::MiterJoin);
    // Shaft and head are painted in one go, so the shadow is blurred from their joined outline and
    // the head casts none on the shaft.
    const auto paint = [&](QPainter& into) {
        strokeOpen(into, shaft, pen);
        into.fillPath(head, m.color);
    };
    DropShadow::paintUnder(p, strokeBounds(shaft, m.width) | head.boundingRect(), m.width, paint);
    paint(p);
}

void drawText(QPainter& p, const Mark::Text& m, const Flip& flip)
{
    const QFont font = markFont(m.size, p.device());
    const QFontMetricsF metrics(font, p.device());
    const QPointF lowerLeft = flip(m.at);
    const QPointF baseline = baselineFor(lowerLeft, metrics);
    // Glyphs can reach past their advance width and line height, so the shadow's bounds get half
    // the font size as margin: 12 for a size of 24, whose blur is 4.
    const double grow = m.size * 0.5;
    const QRectF box(lowerLeft.x(), lowerLeft.y() - metrics.height(), metrics.horizontalAdvance(m.string),
                     metrics.height());
    const auto paint = [&](QPainter& into) {
        into.setFont(font);
        into.setPen(m.color);
        into.drawText(baseline, m.string);
    };
    DropShadow::paintUnder(p, box.adjusted(-grow, -grow, grow, grow), m.size / 6, paint);
    paint(p);
}

void drawCounter(QPainter& p, const Mark::Counter& m, const Flip& flip)
{
    const QPointF centre = flip(m.at);
    const double r = m.radius;
    const auto disc = [&](QPainter& into) {
        into.setPen(Qt::NoPen);
        into.setBrush(m.color);
        into.drawEllipse(centre, r, r);
    };
    // Drawn without a pen, the disc fills exactly this square. A radius of 20 gives a blur of 5
    // and, below, a font size of 23 for the number, which has no shadow of its own.
    DropShadow::paintUnder(p, QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 0.25 * r, disc);
    disc(p);

    const QString number = QString::number(m.number);
    const QFont font = markFont(1.15 * r, p.device());
    const QFontMetricsF metrics(font, p.device());
    const double w = metrics.horizontalAdvance(number);
    const double h = metrics.height();
    // The text's box is centred on the disc: its lower-left corner is (cx - w/2, cy - h/2) in y-up space.
    const QPointF lowerLeft = flip(Point{m.at.x - 0.5 * w, m.at.y - 0.5 * h});
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(baselineFor(lowerLeft, metrics), number);
}

} // namespace

QFont markFont(double pixelSize, const QPaintDevice* device)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72.0;
    // Turns pixels into points for this device: 24 pixels at 96 dpi are 18 points. The floor keeps
    // the size above zero, which QFont requires. Without a device or a usable resolution, 72 dpi
    // makes points equal pixels.
    font.setPointSizeF(std::max(pixelSize, 0.01) * 72.0 / dpi);
    return font;
}

Rect textBox(const Mark::Text& text)
{
    // Measured on an image, as every picture and the canvas's page are drawn on images; the
    // font's size follows the device, so the figures are image pixels on any of them.
    const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QFontMetricsF metrics(markFont(text.size, &device), &device);
    return Rect(text.at.x, text.at.y, metrics.horizontalAdvance(text.string), metrics.height());
}

Mark::Text keptOnPicture(Mark::Text text, Size imageSize)
{
    const Rect box = textBox(text);
    // The upper limit is applied first, so zero wins when both cannot hold: on a picture 100 wide,
    // a box of 30 at x 90 moves to 70, while a box of 130 gets the limit -30 and ends at 0.
    text.at.x = std::max(0.0, std::min(text.at.x, imageSize.width - box.width()));
    text.at.y = std::max(0.0, std::min(text.at.y, imageSize.height - box.height()));
    return text;
}

std::optional<ArrowShape> arrowShape(Point from, Point to, double width)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double d = std::hypot(dx, dy);
    if (d <= 1)
        return std::nullopt;
    const double a = std::atan2(dy, dx);
    // The head grows with the width but takes at most four fifths of a short arrow. Width 4 gives
    // 18 on an arrow of length 100 and 8 on one of length 10.
    const double h = std::min(0.8 * d, 4.5 * width);
    ArrowShape shape;
    shape.headLength = h;
    // A shaft drawn up to the tip would blunt the point with its round cap. Stopping 0.7 h back is
    // still inside the head, whose rear edge lies about 0.9 h back.
    shape.shaftEnd = {to.x - 0.7 * h * std::cos(a), to.y - 0.7 * h * std::sin(a)};
    shape.head = {to, Point{to.x - h * std::cos(a - kHeadAngle), to.y - h * std::sin(a - kHeadAngle)},
                  Point{to.x - h * std::cos(a + kHeadAngle), to.y - h * std::sin(a + kHeadAngle)}};
    return shape;
}

void drawAnnotation(const Annotation& annotation, const Document& document, QPainter& p)
{
    const Flip flip{document.size().height};
    // The clip, composition mode, pen and brush changed below must not reach the next mark.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Mark::Arrow>) {
                drawArrow(p, m, flip);
            } else if constexpr (std::is_same_v<M, Mark::Line>) {
                QPainterPath path(flip(m.from));
                path.lineTo(flip(m.to));
                shadowedStroke(p, path, strokePen(m.color, m.width, Qt::RoundCap, Qt::MiterJoin), m.width);
            } else if constexpr (std::is_same_v<M, Mark::Rectangle>) {
                QPainterPath path;
                path.addRect(flip(m.rect));
                shadowedStroke(p, path, strokePen(m.color, m.width, Qt::FlatCap, Qt::RoundJoin), m.width);
            } else if constexpr (std::is_same_v<M, Mark::Ellipse>) {
                QPainterPath path;
                path.addEllipse(flip(m.rect));
                shadowedStroke(p, path, strokePen(m.color, m.width, Qt::FlatCap, Qt::MiterJoin), m.width);
            } else if constexpr (std::is_same_v<M, Mark::Pen>) {
                if (!m.points.empty())
                    shadowedStroke(p, polyline(m.points, flip),
                                   strokePen(m.color, m.width, Qt::RoundCap, Qt::RoundJoin), m.width);
            } else if constexpr (std::is_same_v<M, Mark::Highlight>) {
                if (!m.points.empty()) {
                    QColor color = m.color;
                    color.setAlphaF(kHighlightAlpha);
                    // Multiply only darkens, so dark text stays readable under the marker: yellow
                    // over opaque white keeps red and green at 255 and lowers blue to about 140,
                    // and black stays black.
                    p.setCompositionMode(QPainter::CompositionMode_Multiply);
                    strokeOpen(p, polyline(m.points, flip), strokePen(color, m.width, Qt::RoundCap, Qt::RoundJoin));
                }
            } else if constexpr (std::is_same_v<M, Mark::Text>) {
                drawText(p, m, flip);
            } else if constexpr (std::is_same_v<M, Mark::Blur>) {
                // The pixelated copy is drawn at full picture size and cut by the clip, so its
                // blocks stay aligned with the picture. Intersecting keeps any clip the caller has
                // already set.
                p.setClipRect(flip(m.rect), Qt::IntersectClip);
                // Without a pixelated copy or its stand-in the area is filled here: a blur
                // area never shows the clear picture.
                if (document.pixelated().size() == document.image().size())
                    p.drawImage(QRectF(QPointF(0, 0), document.size().toQt()), document.pixelated());
                else
                    p.fillRect(flip(m.rect), kBlurStandIn);
            } else if constexpr (std::is_same_v<M, Mark::Counter>) {
                drawCounter(p, m, flip);
            }
        },
        annotation);
    p.restore();
}

void draw(const Document& document, QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Marks go on top in list order: a blur area paints over the marks that come before it, while
    // later ones stay visible above it.
    p.drawImage(QRectF(QPointF(0, 0), document.size().toQt()), document.image());
    for (const Annotation& a : document.annotations())
        drawAnnotation(a, document, p);
    p.restore();
}

namespace {

std::optional<QImage> blankOutput(const Document& document)
{
    const QSize size = document.image().size();
    if (size.isEmpty())
        return std::nullopt;
    // A new QImage has undefined pixels and is null when its memory cannot be had, so both the
    // check and the transparent fill have to come before any drawing.
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return std::nullopt;
    out.setColorSpace(QColorSpace::SRgb);
    out.fill(Qt::transparent);
    return out;
}

// Pixels are drawn as they are; a picture in another colour space is converted first.
const Document* inSRgb(const Document& document, std::optional<Document>& converted)
{
    // A picture without a valid colour space is taken to be sRGB already. The returned pointer
    // refers either to `document` or to the caller's `converted`, so both must outlive its use.
    const QColorSpace space = document.image().colorSpace();
    if (!space.isValid() || space == QColorSpace::SRgb)
        return &document;
    converted.emplace(
        document.withPicture(document.image().convertedToColorSpace(QColorSpace::SRgb), document.pixelated()));
    return &*converted;
}

} // namespace

std::optional<QImage> render(const Document& document)
{
    auto out = blankOutput(document);
    if (!out)
        return std::nullopt;
    std::optional<Document> converted;
    QPainter painter(&*out);
    draw(*inSRgb(document, converted), painter);
    // The painter works on the image inside `out`, so it has to finish before that image is handed
    // back.
    painter.end();
    return out;
}

std::optional<QByteArray> encodePng(const QImage& image)
{
    return PngEncoder::encode(image);
}

std::optional<QByteArray> pngData(const Document& document)
{
    auto image = render(document);
    if (!image)
        return std::nullopt;
    // Marks drawn over an opaque picture leave it opaque: encode three channels, not four.
    if (!document.image().hasAlphaChannel())
        image->reinterpretAsFormat(QImage::Format_RGB32);
    return encodePng(*image);
}

std::optional<QImage> renderForReading(const Document& document)
{
    auto out = blankOutput(document);
    if (!out)
        return std::nullopt;
    std::optional<Document> converted;
    const Document& doc = *inSRgb(document, converted);
    const Flip flip{doc.size().height};
    QPainter p(&*out);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(QRectF(QPointF(0, 0), doc.size().toQt()), doc.image());
    const QColor grey = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);
    // The other marks are left out, so the reader does not pick up their text, and plain grey
    // leaves it nothing to read in the blurred places.
    for (const Annotation& a : doc.annotations())
        if (const auto* blur = std::get_if<Mark::Blur>(&a))
            p.fillRect(flip(blur->rect), grey);
    p.end();
    return out;
}

} // namespace QuilmoCore::Renderer
