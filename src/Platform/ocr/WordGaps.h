#pragma once

#include <QImage>
#include <QRect>
#include <vector>

// What the ink between the words of a line shows: an underscore the models read as a space,
// a space they read where there is none. Looked at in the prepared image (Grayscale8, dark text
// on light), for a line whose ink lies in `pixels` and sits on `baseline`, its words' boxes as
// the models gave them, left to right. Each answer has one entry a word, about the gap before
// it (false for the first).
namespace Platform::WordGaps {

// Anti-aliased text: an underscore is a thin dark rule across most of the gap at or just under
// the baseline, with nothing above it, that does not go on under the words (a link's underline).
// The gap is where no letter has ink above the baseline, as the boxes are a letter or so off;
// where the models split one run of ink at an underscore, the first box covers both words.
std::vector<bool> underscores(const QImage& grey, const QRect& pixels, int baseline, const std::vector<QRect>& words);

// A bitmap font in cells `cell` pixels wide: an underscore fills its cell's width at the foot of
// the cell with nothing above it; a letter's serif or foot fills part of a cell only, under its
// stroke.
std::vector<bool> cellUnderscores(const QImage& grey, const QRect& pixels, int baseline,
                                  const std::vector<QRect>& words, double cell);

// A bitmap font gives every character a cell, a space too: two words whose ink stands closer
// than a cell are one ("dados_2024. tar. gz" split at its full stops).
std::vector<bool> falseSpaces(const QImage& grey, const QRect& pixels, int baseline, const std::vector<QRect>& words,
                              double cell);

// Whether the ink between the middles of two glyph boxes holds a blank as wide as a space
// (a fifth of the line's height).
bool spaceBetween(const QImage& grey, const QRect& before, const QRect& after, int lineHeight);

} // namespace Platform::WordGaps
