#include "ocr/WordGaps.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace Platform::WordGaps {

namespace {

// A one-pixel rule drawn with anti-aliasing and scaled up is light grey, not black.
constexpr int kInk = 192;
// Letters beside a gap reach into it with their lighter edges; only solid ink counts there.
constexpr int kSolidInk = 96;

// The columns, around `middle`, where no letter has solid ink above the baseline: [first, second).
std::optional<std::pair<int, int>> lettersApart(const QImage& grey, int middle, const QRect& line, int baseline)
{
    const int top = std::max(0, line.top());
    const int bottom = std::min(grey.height() - 1, baseline - std::max(2, line.height() / 8));
    auto free = [&](int x) {
        if (x < 0 || x >= grey.width())
            return false;
        for (int y = top; y <= bottom; ++y)
            if (grey.constScanLine(y)[x] < kSolidInk)
                return false;
        return true;
    };
    const int reach = line.height() / 2;
    int start = -1;
    for (int d = 0; d <= reach && start < 0; ++d)
        start = free(middle - d) ? middle - d : free(middle + d) ? middle + d : -1;
    if (start < 0)
        return std::nullopt;
    int left = start, right = start;
    while (left - 1 >= middle - 2 * line.height() && free(left - 1))
        --left;
    while (right + 1 <= middle + 2 * line.height() && free(right + 1))
        ++right;
    if (right - left + 1 < 2)
        return std::nullopt;
    return std::make_pair(left, right + 1);
}

// The models split one run of ink into two words at an underscore ("São_Paulo") and give
// the first the whole run's box: the gap is unknown then, and the rule is looked for about
// where the second word starts. Its columns hold ink only in a thin band at the foot of the
// line; a letter's columns have ink above that too, and a link's underline runs on under the
// letters beside it.
bool underscoreInSplitWord(const QImage& grey, int secondStart, const QRect& line, int baseline)
{
    const int below = std::max(3, line.height() / 3);
    const int thin = std::max(3, line.height() / 5 + 1);
    const int from = std::max(0, secondStart - line.height()),
              to = std::min(grey.width() - 1, secondStart + line.height() / 2);
    const int top = std::max(0, line.top()), bottom = std::min(grey.height() - 1, baseline + below);
    int run = 0, longest = 0, longestEnd = -1, ruleTop = 0, ruleBottom = 0;
    for (int x = from; x <= to; ++x) {
        int first = -1, last = -1;
        for (int y = top; y <= bottom; ++y)
            if (grey.constScanLine(y)[x] < kInk) {
                first = first < 0 ? y : first;
                last = y;
            }
        const bool rule = first >= baseline - 1 && last - first + 1 <= thin;
        run = rule ? run + 1 : 0;
        if (run > longest) {
            longest = run;
            longestEnd = x;
            ruleTop = first;
            ruleBottom = last;
        }
    }
    if (longest < std::max(3, line.height() / 4))
        return false;
    // An underline goes on along its row past the letters on both sides.
    const int row = (ruleTop + ruleBottom) / 2;
    const uchar* ink = grey.constScanLine(row);
    int length = 0;
    for (int x = longestEnd; x >= 0 && ink[x] < kInk; --x)
        ++length;
    for (int x = longestEnd + 1; x < grey.width() && ink[x] < kInk; ++x)
        ++length;
    return length < 2 * line.height();
}

// An underscore is a thin dark rule across most of the gap at or just under the baseline,
// with nothing else in the gap above it, that does not go on under the words.
bool underscoreBetween(const QImage& grey, const QRect& a, const QRect& b, const QRect& line, int baseline)
{
    int x0 = a.left() + a.width();
    int x1 = b.left();
    if (grey.format() != QImage::Format_Grayscale8)
        return false;
    if (x1 < x0 && a.left() < b.left())
        return underscoreInSplitWord(grey, b.left(), line, baseline);
    if (x1 - x0 > line.height() * 2 || x1 < x0)
        return false;
    // The models' boxes are only roughly where the letters are: the gap is the run of columns
    // with no letter's ink above the baseline about where the boxes meet.
    if (const auto between = lettersApart(grey, (x0 + x1) / 2, line, baseline)) {
        x0 = between->first;
        x1 = between->second;
    } else {
        // The recogniser may have given the underscore's ink to the words beside it and left
        // a gap of a pixel or two: look at a character's width around it then.
        const int narrowest = std::max(2, line.height() / 3);
        if (x1 - x0 < narrowest) {
            const int grow = (narrowest - (x1 - x0) + 1) / 2;
            x0 -= grow;
            x1 += grow;
        }
    }
    const int gap = x1 - x0;
    auto share = [&](int y, int from, int to, int ink = kInk) {
        if (y < 0 || y >= grey.height() || to <= from)
            return 0.0;
        const uchar* row = grey.constScanLine(y);
        int dark = 0;
        for (int x = std::max(0, from); x < std::min(grey.width(), to); ++x)
            dark += row[x] < ink;
        return double(dark) / (to - from);
    };
    auto darkShare = [&](int y) { return share(y, x0, x1); };
    const int below = std::max(3, line.height() / 3);
    // One unbroken run of ink across at least `least` of the gap on row y.
    auto oneRun = [&](int y, double least) {
        if (y < 0 || y >= grey.height())
            return false;
        const uchar* row = grey.constScanLine(y);
        int longest = 0, run = 0, dark = 0;
        for (int x = std::max(0, x0); x < std::min(grey.width(), x1); ++x) {
            run = row[x] < kInk ? run + 1 : 0;
            dark += row[x] < kInk;
            longest = std::max(longest, run);
        }
        return longest == dark && longest >= least * gap;
    };
    int ruleRow = -1;
    for (int y = baseline - 1; y <= baseline + below && ruleRow < 0; ++y)
        // A proportional font's underscore is narrower than the gap around it, and the
        // recogniser may give part of it to the word beside it: then half the gap holds it,
        // as one thin run with nothing just over or under it (the bottoms of the letters beside
        // it, or a descender's edge, are not thin).
        if (darkShare(y) >= 0.55 || (oneRun(y, 0.45) && share(y - 2, x0, x1) < 0.15 && share(y + 3, x0, x1) < 0.15 &&
                                     share(y + 4, x0, x1, kSolidInk) < 0.15))
            ruleRow = y;
    if (ruleRow < 0)
        return false;
    // An underline (a link) runs on unbroken under the words as well; an underscore does not,
    // though a bold font's letters may stand on its row, each apart from the next.
    auto unbroken = [&](int y, int from, int step, int most) {
        if (y < 0 || y >= grey.height())
            return 0;
        const uchar* row = grey.constScanLine(y);
        int length = 0;
        for (int x = from; x >= 0 && x < grey.width() && length < most && row[x] < kSolidInk; x += step)
            ++length;
        return length;
    };
    for (int y = ruleRow - 1; y <= ruleRow + 1; ++y)
        if (unbroken(y, x0 - 1, -1, a.width()) > 0.6 * a.width() || unbroken(y, x1, 1, b.width()) > 0.6 * b.width())
            return false;
    // Above it the gap is empty, but for the anti-aliased edges of the letters beside it.
    const int edge = std::min(2, gap / 4);
    for (int y = line.top(); y < baseline - std::max(2, line.height() / 8); ++y)
        if (share(y, std::max(x0, a.left() + a.width()) + edge, std::min(x1, b.left()) - edge, kSolidInk) > 0.2)
            return false;
    return true;
}

} // namespace

// A terminal's font gives every character a cell, a space too: two words whose ink stands
// closer than a cell are one, split by the models at a full stop or an underscore
// ("dados_2024. tar. gz"). The gap is measured on the ink, about where the boxes meet.
std::vector<bool> falseSpaces(const QImage& part, const QRect& pixels, int baseline, const std::vector<QRect>& words,
                              double cell)
{
    std::vector<bool> joined(words.size(), false);
    if (cell <= 0)
        return joined;
    // Lines of a terminal touch: only the band just over the baseline, where every letter
    // and a full stop have ink and the line above reaches down to none, is looked at.
    const QRect rows = QRect(QPoint(0, baseline - pixels.height() / 3), QPoint(part.width() - 1, baseline))
                           .intersected(pixels)
                           .intersected(part.rect());
    auto blank = [&](int x) {
        for (int y = rows.top(); y <= rows.bottom(); ++y)
            if (part.constScanLine(y)[x] < kSolidInk)
                return false;
        return true;
    };
    for (std::size_t i = 1; i < words.size(); ++i) {
        const QRect& a = words[i - 1];
        const QRect& b = words[i];
        const int from = std::max(0, std::min(a.right(), b.left()) - int(cell));
        const int to = std::min(part.width() - 1, std::max(a.right(), b.left()) + int(cell));
        int widest = 0;
        for (int x = from, run = 0; x <= to; ++x) {
            run = blank(x) ? run + 1 : 0;
            widest = std::max(widest, run);
        }
        joined[i] = widest < 0.9 * cell;
    }
    return joined;
}

// A bitmap font's underscore fills its cell's width at the foot of the cell, and nothing
// else in that cell has ink: a cell-wide window near where the two words meet, ruled across
// near the baseline and empty above. A letter's serif or foot fills part of a cell only,
// and has its stroke above it.
std::vector<bool> cellUnderscores(const QImage& part, const QRect& pixels, int baseline,
                                  const std::vector<QRect>& words, double cell)
{
    std::vector<bool> found(words.size(), false);
    const QRect rows = pixels.intersected(part.rect());
    const int width = std::max(2, int(cell * 0.8));
    const int below = std::max(3, rows.height() / 4);
    auto inkIn = [&](int y, int from, int to) {
        int ink = 0;
        for (int x = std::max(0, from); x < std::min(part.width(), to); ++x)
            ink += part.constScanLine(y)[x] < kSolidInk;
        return ink;
    };
    for (std::size_t i = 1; i < words.size(); ++i) {
        const QRect& a = words[i - 1];
        const QRect& b = words[i];
        const int from = std::min(a.right(), b.left()) - int(cell), to = std::max(a.right(), b.left()) + int(cell);
        for (int x = from; x + width <= to && !found[i]; ++x) {
            int ruleRow = -1;
            for (int y = baseline - 2; y <= std::min(rows.bottom(), baseline + below); ++y)
                if (y >= rows.top() && inkIn(y, x, x + width) >= width * 9 / 10)
                    ruleRow = y;
            if (ruleRow < 0)
                continue;
            bool emptyAbove = true;
            for (int y = rows.top(); y < ruleRow - std::max(2, rows.height() / 8) && emptyAbove; ++y)
                emptyAbove = inkIn(y, x, x + width) == 0;
            found[i] = emptyAbove;
        }
    }
    return found;
}

std::vector<bool> underscores(const QImage& part, const QRect& pixels, int baseline, const std::vector<QRect>& words)
{
    std::vector<bool> found(words.size(), false);
    for (std::size_t i = 1; i < words.size(); ++i)
        found[i] = underscoreBetween(part, words[i - 1], words[i], pixels, baseline);
    return found;
}

bool spaceBetween(const QImage& grey, const QRect& before, const QRect& after, int lineHeight)
{
    const QRect rows = before.united(after).intersected(grey.rect());
    int widest = 0;
    for (int x = std::max(0, before.center().x()), run = 0; x <= std::min(grey.width() - 1, after.center().x()); ++x) {
        bool blank = true;
        for (int y = rows.top(); y <= rows.bottom() && blank; ++y)
            blank = grey.constScanLine(y)[x] >= kInk;
        run = blank ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    return widest * 5 >= lineHeight;
}

} // namespace Platform::WordGaps
