#pragma once

#include "geometry/Geometry.h"

#include <QString>

namespace QuilmoCore {

// One recognised line fragment. The box is in normalised image space: 0..1 on both axes,
// origin at the bottom-left corner of the image, y up.
struct RecognizedBlock {
    QString text;
    Rect box;
    float confidence = 0;

    friend bool operator==(const RecognizedBlock&, const RecognizedBlock&) = default;
};

} // namespace QuilmoCore
