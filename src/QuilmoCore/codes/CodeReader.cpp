/*
 * Turns raw barcode detections into a list of distinct texts in reading order, and decides whether
 * such a text may be treated as a web link. A read passes the detector's result through filtering,
 * row grouping and duplicate removal, and turns a standard exception into a failed outcome. The
 * link check stands apart and works on any text. Nothing here keeps state between calls.
 */
#include "codes/CodeReader.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace QuilmoCore::CodeReader {

namespace {
// A null box has an infinite origin and a NaN would break the strict ordering the sorts need, so
// non-finite coordinates become 0.
double finiteOr0(double v)
{
    return std::isfinite(v) ? v : 0;
}

// Format characters count too: they are invisible, such as zero-width or direction marks, and
// could make an address look different from what it is.
bool hasSpaceOrControl(const QString& s)
{
    for (const QChar c : s) {
        const auto category = c.category();
        if (c.isSpace() || category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}
} // namespace

std::vector<std::size_t> readingOrder(const std::vector<CodeDetection>& detections)
{
    const auto midY = [&](std::size_t i) { return finiteOr0(detections[i].box.midY()); };
    const auto minX = [&](std::size_t i) { return finiteOr0(detections[i].box.minX()); };

    std::vector<std::size_t> byHeight(detections.size());
    std::iota(byHeight.begin(), byHeight.end(), std::size_t{0});
    std::stable_sort(byHeight.begin(), byHeight.end(), [&](std::size_t a, std::size_t b) { return midY(a) > midY(b); });

    std::vector<std::size_t> order;
    order.reserve(detections.size());
    std::size_t rowStart = 0;
    while (rowStart < byHeight.size()) {
        // The row is measured from its highest centre, not from the previous code. Centres 0.90,
        // 0.86 and 0.84 give the rows {0.90, 0.86} and {0.84}, since 0.90 - 0.84 exceeds 0.05
        // although 0.84 is close to 0.86.
        const double top = midY(byHeight[rowStart]);
        std::size_t rowEnd = rowStart + 1;
        while (rowEnd < byHeight.size() && top - midY(byHeight[rowEnd]) <= kRowTolerance)
            ++rowEnd;
        std::vector<std::size_t> row(byHeight.begin() + static_cast<std::ptrdiff_t>(rowStart),
                                     byHeight.begin() + static_cast<std::ptrdiff_t>(rowEnd));
        // Equal left edges keep the detector's order.
        std::sort(row.begin(), row.end(),
                  [&](std::size_t a, std::size_t b) { return minX(a) != minX(b) ? minX(a) < minX(b) : a < b; });
        order.insert(order.end(), row.begin(), row.end());
        rowStart = rowEnd;
    }
    return order;
}

QStringList ordered(std::vector<CodeDetection> detections)
{
    // Must come before the ordering: the indices returned by readingOrder refer to the filtered
    // vector, and the loop dereferences each payload unchecked.
    std::erase_if(detections, [](const CodeDetection& d) { return !d.payload.has_value(); });
    QStringList codes;
    QSet<QString> seen;
    for (const std::size_t i : readingOrder(detections)) {
        const QString& payload = *detections[i].payload;
        if (seen.contains(payload))
            continue;
        seen.insert(payload);
        codes << payload;
    }
    return codes;
}

CodeReadOutcome read(const QImage& image, const CodeDetector& detector)
{
    try {
        return {ordered(detector.detect(image)), false};
    } catch (const std::exception&) {
        // The detector's own failure, or one it let through (memory, an engine bug): not "no code".
        return CodeReadOutcome::failure();
    }
}

std::optional<QUrl> link(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || hasSpaceOrControl(trimmed))
        return std::nullopt;
    // Strict mode makes the parser reject malformed text instead of repairing it, so the link is
    // what the code really holds.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    if (url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace QuilmoCore::CodeReader
