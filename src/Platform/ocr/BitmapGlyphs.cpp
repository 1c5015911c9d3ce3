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

} // namespace Platform::BitmapGlyphs
