/*
 * Checks how recognised blocks become plain text. Blocks are read from the top down, with larger y
 * higher on the page, and joined with a space when they overlap the current line enough; otherwise
 * a line break starts a new one. Within a line they run from left to right. Blank blocks vanish,
 * and the remaining texts lose only their outer white space.
 */
#include "ocr/OCRLayout.h"

#include <gtest/gtest.h>
#include <limits>

using QuilmoCore::RecognizedBlock;
using QuilmoCore::Rect;

namespace {

// The confidence is the same for every block, so these cases differ only in text and position.
RecognizedBlock block(const char* text, double x, double y, double w, double h)
{
    return {QString::fromUtf8(text), Rect(x, y, w, h), 0.5f};
}

struct LayoutCase {
    const char* name;
    std::vector<RecognizedBlock> blocks;
    const char* expected;
};

class OCRLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OCRLayoutCases, GivesTheText)
{
    EXPECT_EQ(QuilmoCore::OCRLayout::text(GetParam().blocks), QString::fromUtf8(GetParam().expected));
}

// NaN compares false with every number, so neither sorting nor an overlap test gets a usable
// answer from it. The case that uses it expects the block on a line of its own.
const double nan = std::numeric_limits<double>::quiet_NaN();

// In workedExample, A spans 0.80 to 0.85 and B 0.81 to 0.86: they share 0.04 of a height of 0.05,
// so they join. In lineGrowsAsBlocksJoin, c shares only 0.02 with a, but b has already stretched
// the line down to 0.46, so c shares 0.06 of its 0.10 and joins.
INSTANTIATE_TEST_SUITE_P(
    Layout, OCRLayoutCases,
    ::testing::Values(
        LayoutCase{"empty", {}, ""},
        LayoutCase{"onlyBlank", {block("  ", 0, 0.5, 1, 0.1), block("\n\t", 0, 0.2, 1, 0.1)}, ""},
        LayoutCase{"workedExample",
                   {block("A", 0.10, 0.80, 0.30, 0.05), block("B", 0.50, 0.81, 0.20, 0.05),
                    block("C", 0.10, 0.70, 0.40, 0.05)},
                   "A B\nC"},
        LayoutCase{"trimsEndsKeepsInside", {block("  um  dois\ntrês \n", 0, 0.5, 1, 0.1)}, "um  dois\ntrês"},
        LayoutCase{"blankDroppedBetweenLines",
                   {block("cima", 0, 0.8, 1, 0.1), block("   ", 0, 0.5, 1, 0.1), block("baixo", 0, 0.2, 1, 0.1)},
                   "cima\nbaixo"},
        // Overlap 0.05 of a smaller height 0.1: exactly half joins.
        LayoutCase{"exactlyHalfOverlapJoins", {block("a", 0, 0.50, 0.2, 0.1), block("b", 0.5, 0.45, 0.2, 0.1)}, "a b"},
        LayoutCase{"justUnderHalfSplits", {block("a", 0, 0.50, 0.2, 0.1), block("b", 0.5, 0.4499, 0.2, 0.1)}, "a\nb"},
        LayoutCase{
            "zeroHeightNeverJoins", {block("line", 0, 0.4, 1, 0.2), block("flat", 0.5, 0.5, 0.1, 0)}, "line\nflat"},
        LayoutCase{"nanStartsNewLine", {block("a", 0, 0.5, 0.2, 0.1), block("b", 0.5, nan, 0.2, 0.1)}, "a\nb"},
        // The tall first line is not reopened for a block that comes after a flat second line,
        // though the block lies inside the tall one.
        LayoutCase{
            "onlyTheLastLineIsConsidered",
            {block("tall", 0, 0.30, 0.2, 0.60), block("flat", 0.3, 0.50, 0.1, 0), block("late", 0.6, 0.40, 0.2, 0.10)},
            "tall\nflat\nlate"},
        LayoutCase{"identicalBoxesKeepEngineOrder",
                   {block("first", 0.2, 0.5, 0.2, 0.1), block("second", 0.2, 0.5, 0.2, 0.1)},
                   "first second"},
        LayoutCase{
            "sideBySideLeftToRight",
            {block("três", 0.7, 0.5, 0.1, 0.1), block("um", 0.1, 0.5, 0.1, 0.1), block("dois", 0.4, 0.5, 0.1, 0.1)},
            "um dois três"},
        LayoutCase{
            "lineGrowsAsBlocksJoin",
            {block("a", 0.0, 0.50, 0.1, 0.10), block("b", 0.2, 0.46, 0.1, 0.10), block("c", 0.4, 0.42, 0.1, 0.10)},
            "a b c"},
        LayoutCase{"twoColumnTableRows",
                   {block("Produto", 0.05, 0.80, 0.3, 0.1), block("Café", 0.05, 0.60, 0.3, 0.1),
                    block("Preço", 0.60, 0.80, 0.3, 0.1), block("R$ 12,50", 0.60, 0.61, 0.3, 0.1)},
                   "Produto Preço\nCafé R$ 12,50"}),
    [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
