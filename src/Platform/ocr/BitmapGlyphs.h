#pragma once

#include <QImage>
#include <QRect>
#include <vector>

// What the ink of a bitmap terminal font shows where the models misread a glyph: looked at in
// the prepared image (Grayscale8, dark text on light), in the boxes the models gave.
namespace Platform::BitmapGlyphs {

// Whether the ink in `box` is a comma's rather than a full stop's: it has a tail, its lower
// half further to a side than its upper, or it is clearly taller than wide. True when there
// is too little ink to tell.
bool hasTail(const QImage& grey, const QRect& box);

// How many hyphens the ink of a dash read in `box` makes, in a font of cells `cell` pixels
// wide. A font that draws its hyphen across the whole cell joins a run of them into one
// stroke: its length in cells. The boxes the models give symbols are only roughly where their
// ink is (a cell or more off), so that stroke is looked for in all of `area`. Hyphens that
// stay apart are counted one by one on the row of the stroke, within about `box`. At least 1.
int hyphensIn(const QImage& grey, const QRect& area, const QRect& box, double cell);

// What the glyphs of a word drawn in a bitmap font are, where their shape alone tells, in a
// font of cells `cell` pixels wide: scaled up, the models take a colon for "?", "!", ";" or a
// digit, a raised asterisk for "x" or "%", a zero for an o and an s for a 5. A glyph is a run
// of inked columns, found on the ink of `wordBox` rather than in the models' rough symbol
// boxes; one shape for each, left to right (glyphs that touch are one). Empty when the word
// has too few to tell.
enum class GlyphShape {
    Unknown,
    Colon,  // two small dots of one size, one over the other, the lower on the baseline
    Raised, // a mark that stands clear above the baseline most of the word's glyphs sit on
    Tall,   // on the baseline and clearly taller than most of the word's, which are small letters
    Small,  // on the baseline and clearly lower than the word's digits and capitals: a small letter
};
std::vector<GlyphShape> glyphShapes(const QImage& grey, const QRect& wordBox, double cell);

// How many hyphens open the word in `wordBox`: flat strokes on one row, a cell apart, one
// joined stroke counted by the cells it spans ("--oneline", which the models read with one).
// 0 when the word's ink does not start with a hyphen's stroke.
int leadingHyphens(const QImage& grey, const QRect& wordBox, double cell);

} // namespace Platform::BitmapGlyphs
