#include "ocr/BitmapGlyphs.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Platform::BitmapGlyphs {

namespace {
// Scaling blurs a glyph's edges into grey: only solid ink counts.
constexpr int kSolidInk = 96;
} // namespace

bool hasTail(const QImage& grey, const QRect& box)
{
    const QRect area = box.intersected(grey.rect());
    std::vector<std::pair<int, int>> ink; // (y, x)
    int leftmost = area.right(), rightmost = area.left();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (grey.constScanLine(y)[x] < kSolidInk) {
                ink.emplace_back(y, x);
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    if (ink.size() < 4)
        return true;
    const int first = ink.front().first, last = ink.back().first;
    const int width = rightmost - leftmost + 1, height = last - first + 1;
    if (height * 5 >= width * 7)
        return true;
    const double middle = (first + last) / 2.0;
    double upper = 0, lower = 0;
    int upperCount = 0, lowerCount = 0;
    for (const auto& [y, x] : ink) {
        if (y < middle) {
            upper += x;
            ++upperCount;
        } else if (y > middle) {
            lower += x;
            ++lowerCount;
        }
    }
    if (upperCount == 0 || lowerCount == 0)
        return true;
    return std::abs(upper / upperCount - lower / lowerCount) >= std::max(1.0, width / 6.0);
}

int hyphensIn(const QImage& grey, const QRect& area, const QRect& box, double cell)
{
    if (cell <= 0)
        return 1;
    const QRect inside = area.intersected(grey.rect());
    int longest = 0, strokeRow = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = inside.left(), run = 0; x <= inside.right(); ++x) {
            run = row[x] < kSolidInk ? run + 1 : 0;
            if (run > longest) {
                longest = run;
                strokeRow = y;
            }
        }
    }
    if (strokeRow < 0 || longest >= 1.5 * cell)
        return std::max(1, int(std::lround(longest / cell)));
    const uchar* row = grey.constScanLine(strokeRow);
    const QRect near = box.adjusted(-int(cell / 2), 0, int(cell / 2), 0).intersected(grey.rect());
    int hyphens = 0, run = 0;
    for (int x = near.left(); x <= near.right() + 1; ++x) {
        if (x <= near.right() && row[x] < kSolidInk) {
            ++run;
            continue;
        }
        hyphens += run >= 0.4 * cell && run <= 1.2 * cell;
        run = 0;
    }
    return std::max(1, hyphens);
}

namespace {

struct Blob {
    QRect box;
    int area = 0;
};

// The 4-connected pieces of solid ink inside `area`.
std::vector<Blob> blobsIn(const QImage& grey, const QRect& area)
{
    std::vector<Blob> blobs;
    std::vector<bool> seen(std::size_t(area.width() * area.height()), false);
    auto index = [&](int x, int y) { return std::size_t((y - area.top()) * area.width() + x - area.left()); };
    auto inked = [&](int x, int y) { return area.contains(x, y) && grey.constScanLine(y)[x] < kSolidInk; };
    std::vector<QPoint> stack;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (seen[index(x, y)] || !inked(x, y))
                continue;
            Blob blob{QRect(x, y, 1, 1), 0};
            seen[index(x, y)] = true;
            stack.emplace_back(x, y);
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++blob.area;
                blob.box |= QRect(p, QSize(1, 1));
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + step;
                    if (inked(q.x(), q.y()) && !seen[index(q.x(), q.y())]) {
                        seen[index(q.x(), q.y())] = true;
                        stack.push_back(q);
                    }
                }
            }
            blobs.push_back(blob);
        }
    return blobs;
}

// Small, about square and solid: not a bar of an =, nor what is left of a thin stroke's
// solid ink once scaled (a 1 in the smallest fonts).
bool isDot(const Blob& b, double cell)
{
    const int w = b.box.width(), h = b.box.height();
    const double least = std::max(4.0, cell * cell / 36);
    return w <= 0.6 * cell && h * 3 <= w * 4 + 3 && w * 3 <= h * 4 + 3 && b.area >= least;
}

// Runs of inked columns: a bitmap font leaves a blank column between most glyphs.
struct ColumnRun {
    int left, right, top, bottom;
};

std::vector<ColumnRun> columnRuns(const QImage& grey, const QRect& area)
{
    std::vector<ColumnRun> runs;
    for (int x = area.left(); x <= area.right(); ++x) {
        int top = -1, bottom = -1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (grey.constScanLine(y)[x] < kSolidInk) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        if (top < 0)
            continue;
        if (!runs.empty() && runs.back().right == x - 1) {
            ColumnRun& r = runs.back();
            r.right = x;
            r.top = std::min(r.top, top);
            r.bottom = std::max(r.bottom, bottom);
        } else {
            runs.push_back({x, x, top, bottom});
        }
    }
    return runs;
}

} // namespace

std::vector<GlyphShape> glyphShapes(const QImage& grey, const QRect& wordBox, double cell)
{
    const QRect area = wordBox.adjusted(-1, -1, 1, 1).intersected(grey.rect());
    if (cell <= 0 || area.isEmpty())
        return {};
    const std::vector<ColumnRun> runs = columnRuns(grey, area);
    if (runs.size() < 3)
        return {};
    // The baseline is where most glyphs end (descenders are the fewer), the small letters'
    // top where most of them start.
    auto median = [](std::vector<int> values) {
        std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    std::vector<int> bottoms, tops;
    for (const ColumnRun& r : runs) {
        bottoms.push_back(r.bottom);
        tops.push_back(r.top);
    }
    const int baseline = median(bottoms), smallTop = median(tops);
    // Scaling blurs an edge by a pixel or two; a small font's asterisk stands a pixel clear,
    // which is a sixth of its cell or so once scaled.
    const int slack = std::max(2, int(cell / 4));
    // The top of the word's tallest glyphs that stand on the baseline: its digits' and capitals'.
    int tallTop = baseline;
    for (const ColumnRun& r : runs)
        if (std::abs(r.bottom - baseline) <= slack)
            tallTop = std::min(tallTop, r.top);
    std::vector<GlyphShape> shapes;
    for (const ColumnRun& r : runs) {
        if (r.right - r.left + 1 > 1.1 * cell) {
            shapes.push_back(GlyphShape::Unknown); // glyphs that touch: not one alone
            continue;
        }
        if (r.bottom < baseline - std::max(2, int(cell / 8))) {
            shapes.push_back(GlyphShape::Raised);
            continue;
        }
        const bool onBaseline = std::abs(r.bottom - baseline) <= slack;
        const std::vector<Blob> blobs = blobsIn(grey, QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
        if (blobs.size() == 2 && onBaseline) {
            const Blob& upper = blobs[0].box.top() < blobs[1].box.top() ? blobs[0] : blobs[1];
            const Blob& lower = &upper == &blobs[0] ? blobs[1] : blobs[0];
            // A colon's dots stand apart, one straight over the other; the pieces a small s
            // breaks into when scaled touch corner to corner.
            const int dot = std::max(upper.box.height(), lower.box.height());
            const bool stacked = lower.box.top() - upper.box.bottom() - 1 >= std::max(1, dot / 3) &&
                                 std::abs(upper.box.center().x() - lower.box.center().x()) * 4 <= dot + 4;
            const bool alike = std::max(upper.area, lower.area) * 2 <= std::min(upper.area, lower.area) * 3 &&
                               std::abs(upper.box.height() - lower.box.height()) * 3 <= std::max(upper.box.height(), 3);
            if (stacked && alike && isDot(upper, cell) && isDot(lower, cell) &&
                std::abs(lower.box.bottom() - baseline) <= slack) {
                shapes.push_back(GlyphShape::Colon);
                continue;
            }
        }
        if (onBaseline && r.top < smallTop - slack)
            shapes.push_back(GlyphShape::Tall);
        else if (onBaseline && r.top > tallTop + slack)
            shapes.push_back(GlyphShape::Small);
        else
            shapes.push_back(GlyphShape::Unknown);
    }
    return shapes;
}

int leadingHyphens(const QImage& grey, const QRect& wordBox, double cell)
{
    const QRect area = wordBox.adjusted(-1, -1, 1, 1).intersected(grey.rect());
    if (cell <= 0 || area.isEmpty())
        return 0;
    const std::vector<ColumnRun> runs = columnRuns(grey, area);
    const int flat = std::max(3, int(cell / 3));
    int hyphens = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const ColumnRun& r = runs[i];
        const int width = r.right - r.left + 1;
        const bool stroke = r.bottom - r.top + 1 <= flat && width >= 0.4 * cell;
        // Hyphens of one run sit on one row and follow each other a cell apart.
        const bool inLine = i == 0 || (std::abs(r.top - runs[0].top) <= 1 && r.left - runs[i - 1].right <= cell);
        if (!stroke || !inLine)
            break;
        hyphens += width >= 1.5 * cell ? int(std::lround(width / cell)) : 1;
    }
    return hyphens;
}

} // namespace Platform::BitmapGlyphs
