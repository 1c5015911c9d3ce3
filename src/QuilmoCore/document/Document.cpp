/*
 * Holds a picture, its pixelated copy and the marks over them, and pairs each change of the mark
 * list with one in the change record. Sizes for new marks are derived from the picture.
 */
#include "document/Document.h"

#include "document/Pixelation.h"

#include <algorithm>

namespace QuilmoCore {

Document::Document(QImage image) : Document(image, Pixelation::pixelate(image)) {}

Document::Document(QImage image, std::optional<QImage> pixelated, StandIn standIn)
    : image_(std::move(image)), pixelated_(pixelated && pixelated->size() == image_.size()
                                               ? std::move(*pixelated)
                                               : (standIn ? standIn : Pixelation::opaqueFallback)(image_.size()))
{}

Document Document::withPicture(QImage image, QImage pixelated) const
{
    Document other = *this;
    other.image_ = std::move(image);
    other.pixelated_ = std::move(pixelated);
    return other;
}

void Document::add(Annotation annotation)
{
    annotations_.push_back(std::move(annotation));
    changes_.added();
}

bool Document::removeLast()
{
    if (annotations_.empty())
        return false;
    annotations_.pop_back();
    changes_.removedLast();
    return true;
}

void Document::markSaved(const std::optional<UnsavedChanges::Snapshot>& snapshot)
{
    changes_.markSaved(snapshot);
}

Size Document::size() const
{
    return {double(image_.width()), double(image_.height())};
}

// A 4000 x 2000 picture gives 10; a longer side of 1200 or less gives 3.
double Document::baseWidth() const
{
    return std::max(std::max(image_.width(), image_.height()) / 400.0, 3.0);
}

// Follows the largest number present, not the count, so removing counter 3 after 1 and 2 makes the
// next one 3 again.
int Document::nextCounter() const
{
    int largest = 0;
    for (const auto& a : annotations_)
        if (const auto* c = std::get_if<Mark::Counter>(&a))
            largest = std::max(largest, c->number);
    return largest + 1;
}

} // namespace QuilmoCore
