#pragma once

#include "document/Annotation.h"
#include "document/UnsavedChanges.h"
#include "geometry/Geometry.h"

#include <QImage>
#include <optional>
#include <vector>

namespace QuilmoCore {

// A capture and the marks drawn over it. Lives only as long as its editor. The marks change only
// through `add` and `removeLast`, which keep the change record in step, so what the window shows
// as edited is always what the marks are.
class Document {
public:
    // Makes the stand-in for a blur area when no pixelated copy can be made.
    using StandIn = QImage (*)(QSize size);

    explicit Document(QImage image);
    // For callers that already hold the pixelated copy, or know it could not be made (absent):
    // then blur marks show the opaque grey stand-in, and when even that cannot be made the
    // pixelated copy is null and the renderer fills blur areas itself.
    Document(QImage image, std::optional<QImage> pixelated, StandIn standIn = nullptr);

    const QImage& image() const { return image_; }
    const QImage& pixelated() const { return pixelated_; }
    // The same marks and change record over another picture (the capture in another colour space).
    Document withPicture(QImage image, QImage pixelated) const;

    const std::vector<Annotation>& annotations() const { return annotations_; }
    void add(Annotation annotation);
    // False, and nothing changes, when there is no mark.
    bool removeLast();

    const UnsavedChanges& changes() const { return changes_; }
    // Marks the given snapshot (taken when a save started) as saved, or the present state.
    void markSaved(const std::optional<UnsavedChanges::Snapshot>& snapshot = std::nullopt);

    Size size() const;
    double baseWidth() const;
    double highlighterWidth() const { return 5 * baseWidth(); }
    int nextCounter() const;

private:
    QImage image_;
    QImage pixelated_;
    std::vector<Annotation> annotations_;
    UnsavedChanges changes_;
};

} // namespace QuilmoCore
