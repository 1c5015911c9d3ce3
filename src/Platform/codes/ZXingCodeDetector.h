#pragma once

#include "codes/CodeDetector.h"

namespace Platform {

// Every barcode kind the engine knows, in the whole image: a quick search and one for bars at
// a fixed threshold; at the same time one for light-on-dark codes and one for bars stretched
// to twice their width; and a careful one only when those found nothing.
class ZXingCodeDetector final : public QuilmoCore::CodeDetector {
public:
    std::vector<QuilmoCore::CodeDetection> detect(const QImage& image) const override;
};

} // namespace Platform
