#pragma once

#include "codes/CodeDetector.h"

namespace Platform {

// Every barcode kind the engine knows, in the whole image: a quick search, at the same time one
// for light-on-dark codes, and a careful one only when those found nothing.
class ZXingCodeDetector final : public QuilmoCore::CodeDetector {
public:
    std::vector<QuilmoCore::CodeDetection> detect(const QImage& image) const override;
};

} // namespace Platform
