#include "document/Document.h"

#include "document/Pixelation.h"

#include <algorithm>

namespace QuilmoCore {

Document::Document(QImage image) : Document(image, Pixelation::pixelate(image)) {}

Document::Document(QImage image, std::optional<QImage> pixelated)
    : image_(std::move(image)),
      pixelated_(pixelated && pixelated->size() == image_.size() ? std::move(*pixelated)
                                                                 : Pixelation::opaqueFallback(image_.size()))
{}

Size Document::size() const
{
    return {double(image_.width()), double(image_.height())};
}

double Document::baseWidth() const
{
    return std::max(std::max(image_.width(), image_.height()) / 400.0, 3.0);
}

int Document::nextCounter() const
{
    int largest = 0;
    for (const auto& a : annotations)
        if (const auto* c = std::get_if<Mark::Counter>(&a))
            largest = std::max(largest, c->number);
    return largest + 1;
}

} // namespace QuilmoCore
