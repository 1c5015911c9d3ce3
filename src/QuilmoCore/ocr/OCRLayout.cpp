/*
 * Rebuilds reading order from loose blocks in three passes: drop blank ones, group the rest into
 * lines by height, then order each line by its left edges. Grouping compares a block with the last
 * line only, so it depends on the sort from top to bottom that runs before it.
 */
#include "ocr/OCRLayout.h"

#include <QStringList>
#include <algorithm>

namespace QuilmoCore::OCRLayout {

namespace {

using Line = std::vector<RecognizedBlock>;

// A block joins the last line when their vertical extents overlap by at least half of the
// smaller height. NaN fails both comparisons, so such a block starts a line of its own.
bool joinsLine(const RecognizedBlock& block, const Line& line)
{
    // The extent covers the whole line so far and can grow as blocks join, so a later block is
    // measured against all of them, not just the first.
    double top = line.front().box.maxY();
    double bottom = line.front().box.minY();
    for (const RecognizedBlock& b : line) {
        top = std::max(top, b.box.maxY());
        bottom = std::min(bottom, b.box.minY());
    }
    const double lineHeight = top - bottom;
    const double overlap = std::min(block.box.maxY(), top) - std::max(block.box.minY(), bottom);
    const double smaller = std::min(block.box.height(), lineHeight);
    // A line spanning 0.50 to 0.60 and a block from 0.54 to 0.62 overlap by 0.06; half of the
    // smaller height is 0.04, so the block joins. A block of zero height does not join.
    return smaller > 0 && overlap >= 0.5 * smaller;
}

} // namespace

QString text(const std::vector<RecognizedBlock>& blocks)
{
    std::vector<RecognizedBlock> cleaned;
    cleaned.reserve(blocks.size());
    for (const RecognizedBlock& b : blocks) {
        RecognizedBlock copy{b.text.trimmed(), b.box, b.confidence};
        if (!copy.text.isEmpty())
            cleaned.push_back(std::move(copy));
    }
    // y points up, so the larger midY comes first. Blocks at equal height keep the order they came
    // in.
    std::stable_sort(cleaned.begin(), cleaned.end(),
                     [](const RecognizedBlock& a, const RecognizedBlock& b) { return a.box.midY() > b.box.midY(); });

    std::vector<Line> lines;
    for (RecognizedBlock& b : cleaned) {
        if (!lines.empty() && joinsLine(b, lines.back()))
            lines.back().push_back(std::move(b));
        else
            lines.push_back(Line{std::move(b)});
    }

    QStringList lineTexts;
    lineTexts.reserve(qsizetype(lines.size()));
    for (Line& line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const RecognizedBlock& a, const RecognizedBlock& b) {
            return a.box.minX() < b.box.minX();
        });
        QStringList parts;
        for (const RecognizedBlock& b : line)
            parts << b.text;
        lineTexts << parts.join(QLatin1Char(' '));
    }
    return lineTexts.join(QLatin1Char('\n'));
}

} // namespace QuilmoCore::OCRLayout
