#pragma once

#include "ocr/RecognizedBlock.h"

#include <QString>
#include <vector>

namespace QuilmoCore::OCRLayout {

// The one plain text the text panel shows: lines from the top of the image down, blocks sharing
// a line joined by a space from left to right, lines joined by a line feed.
QString text(const std::vector<RecognizedBlock>& blocks);

} // namespace QuilmoCore::OCRLayout
