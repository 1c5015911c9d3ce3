#pragma once

#include "document/Annotation.h"
#include "geometry/Geometry.h"

#include <QImage>
#include <optional>
#include <vector>

namespace QuilmoCore {

// A capture and the marks drawn over it. Lives only as long as its editor.
class Document {
public:
    explicit Document(QImage image);
    // For callers that already hold the pixelated copy, or know it could not be made (absent):
    // then blur marks show opaque grey.
    Document(QImage image, std::optional<QImage> pixelated);

    const QImage& image() const { return image_; }
    const QImage& pixelated() const { return pixelated_; }

    std::vector<Annotation> annotations;

    Size size() const;
    double baseWidth() const;
    double highlighterWidth() const { return 5 * baseWidth(); }
    int nextCounter() const;

private:
    QImage image_;
    QImage pixelated_;
};

} // namespace QuilmoCore
