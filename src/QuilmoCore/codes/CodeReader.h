#pragma once

#include "codes/CodeDetector.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

namespace QuilmoCore {

// What a read gives: the texts in reading order, or a failure.
struct CodeReadOutcome {
    QStringList codes;
    bool failed = false;

    static CodeReadOutcome failure() { return {{}, true}; }
    friend bool operator==(const CodeReadOutcome&, const CodeReadOutcome&) = default;
};

namespace CodeReader {

// Within this many of the image's height, two codes are on the same row.
inline constexpr double kRowTolerance = 0.05;

// Runs the detector once on the image as it is, then orders and removes duplicates.
// Synchronous: call it off the main thread.
CodeReadOutcome read(const QImage& image, const CodeDetector& detector);

// Detections without a payload are dropped (an empty payload still counts); the rest are in
// reading order, top row first and left to right within a row; a payload met earlier is dropped.
QStringList ordered(std::vector<CodeDetection> detections);

// The reading order as indices into `detections`. Rows are built greedily from the top: a
// row holds every code whose vertical centre is within the tolerance of the row's highest
// centre, so the order is well defined for any input (a pairwise "within tolerance" comparison
// is not transitive and cannot drive a sort).
std::vector<std::size_t> readingOrder(const std::vector<CodeDetection>& detections);

// An http or https address with a host, with no space or control character inside; the ends
// are trimmed first. Anything else (mail, file, javascript:, no scheme, no host) is no link.
std::optional<QUrl> link(const QString& text);

} // namespace CodeReader
} // namespace QuilmoCore
