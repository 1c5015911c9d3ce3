#pragma once

#include "codes/CodeDetector.h"

namespace Platform {

// Every barcode kind the engine knows, in the whole image. A second pass on the inverted image
// reads light-on-dark codes, which dark themes and some posters show.
class ZXingCodeDetector final : public QuilmoCore::CodeDetector {
public:
    std::vector<QuilmoCore::CodeDetection> detect(const QImage& image) const override;
};

} // namespace Platform
