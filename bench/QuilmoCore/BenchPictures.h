/*
 * Builds the repeatable inputs for benchmarks: a picture painted like a screen, and a document
 * loaded with marks of nine kinds. The picture is painted with QPainter first and then roughened
 * pixel by pixel, while the marks are placed from the size and base width of the document passed
 * in. Both functions seed their own generator with a constant, so two runs measure the same data.
 * Painting text needs a running GUI application.
 */
#pragma once

#include "document/Annotation.h"
#include "document/Document.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <random>

namespace BenchPictures {

// A screen-like capture: flat panels, rows of text and one photo-like area, which is what the
// editor is given in practice (flat areas compress well, text and photos do not).
inline QImage screenLike(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(246, 246, 248));
    QPainter p(&image);
    p.fillRect(0, 0, width, 60, QColor(52, 56, 64));
    p.fillRect(0, 60, width / 5, height - 60, QColor(232, 234, 238));
    QFont font;
    font.setPixelSize(18);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    // Each row prints its own y, so no two rows are identical. A height of 2160 gives 73 rows,
    // from y = 100 to y = 2116.
    for (int y = 100; y < height - 40; y += 28)
        p.drawText(width / 5 + 40, y,
                   QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit %1 — 0123456789").arg(y));
    QLinearGradient g(0, 0, width / 3.0, height / 3.0);
    g.setColorAt(0, QColor(30, 120, 200));
    g.setColorAt(1, QColor(240, 160, 40));
    p.fillRect(QRect(width * 2 / 3, height / 3, width / 4, height / 3), g);
    // The painter has to finish before the loop below writes to the pixels directly.
    p.end();
    // Photo-like noise over the gradient area.
    std::mt19937 random(7);
    for (int y = height / 3; y < height * 2 / 3; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = width * 2 / 3; x < width * 2 / 3 + width / 4; ++x) {
            // One offset from -12 to 11 serves all three channels, which changes brightness more
            // than hue. The cast comes before the subtraction because the generator's type is
            // unsigned and would wrap below zero.
            const int n = int(random() % 24) - 12;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    return image;
}

// `count` marks of every kind, spread over the picture.
inline void addMixedMarks(QuilmoCore::Document& doc, int count)
{
    using namespace QuilmoCore;
    std::mt19937 random(42);
    const double w = doc.size().width, h = doc.size().height, base = doc.baseWidth();
    // The modulo needs a picture at least one pixel wide and high.
    const auto point = [&] { return Point{double(random() % int(w)), double(random() % int(h))}; };
    const QColor colors[] = {QColor(229, 57, 53), QColor(30, 136, 229), QColor(253, 216, 53)};
    for (int i = 0; i < count; ++i) {
        const Point a = point();
        // b lies up to 200 across and 150 down from a, held inside the picture. It can fall left
        // of or above a, so the rectangle and ellipse below may get negative extents.
        const Point b{std::clamp(a.x + double(random() % 400) - 200, 0.0, w),
                      std::clamp(a.y + double(random() % 300) - 150, 0.0, h)};
        const QColor c = colors[i % 3];
        // 200 marks make 22 full rounds of nine, then one more arrow and one more line.
        switch (i % 9) {
        case 0:
            doc.add(Mark::Arrow{a, b, c, base});
            break;
        case 1:
            doc.add(Mark::Line{a, b, c, base});
            break;
        case 2:
            doc.add(Mark::Rectangle{Rect(a.x, a.y, b.x - a.x, b.y - a.y), c, base});
            break;
        case 3:
            doc.add(Mark::Ellipse{Rect(a.x, a.y, b.x - a.x, b.y - a.y), c, base});
            break;
        case 4: {
            std::vector<Point> pts;
            for (int k = 0; k < 40; ++k)
                pts.push_back({a.x + k * (b.x - a.x) / 40, a.y + 30 * std::sin(k / 4.0)});
            doc.add(Mark::Pen{pts, c, base});
            break;
        }
        case 5:
            doc.add(Mark::Highlight{{a, {b.x, a.y}}, c, doc.highlighterWidth()});
            break;
        case 6:
            doc.add(Mark::Text{QStringLiteral("Olhe aqui"), a, c, 8 * base});
            break;
        case 7:
            doc.add(Mark::Blur{Rect(a.x, a.y, 200, 80)});
            break;
        default:
            // Numbers follow the rounds: i = 8 gives 1, i = 17 gives 2.
            doc.add(Mark::Counter{i / 9 + 1, a, c, 5 * base});
            break;
        }
    }
}

} // namespace BenchPictures
