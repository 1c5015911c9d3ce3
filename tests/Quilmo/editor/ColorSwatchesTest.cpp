/*
 * Checks that the swatch row, its colour dialog and the onPick callback agree on the current
 * colour. The fixture records each colour passed to onPick, and cases clear that record after
 * their setup, so what remains comes from the step under test.
 */
#include "editor/ColorSwatches.h"

#include <QColorDialog>
#include <gtest/gtest.h>

using namespace Quilmo;

namespace {
struct SwatchFixture : ::testing::Test {
    ColorSwatches row;
    std::vector<QColor> picked;
    void SetUp() override
    {
        row.onPick = [this](const QColor& c) { picked.push_back(c); };
    }
    // Gives -1 when no swatch is selected, which is the state after a custom colour was picked.
    int selected() const
    {
        for (int i = 0; i < int(row.swatches().size()); ++i)
            if (row.swatches()[i]->isSelected())
                return i;
        return -1;
    }
    QColor preset(int i) const { return presetPalette()[std::size_t(i)].color; }
};
} // namespace

TEST_F(SwatchFixture, StartsOnRedWithoutReporting)
{
    ASSERT_EQ(row.swatches().size(), 6u);
    EXPECT_EQ(selected(), 0);
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(row.currentColor(), preset(0));
    EXPECT_EQ(row.swatches()[5]->color(), QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    EXPECT_EQ(row.swatches()[1]->toolTip(), QStringLiteral("Laranja"));
    EXPECT_EQ(row.custom(), initialCustomColor());
}

TEST_F(SwatchFixture, HighlighterTurnsOnlyRedIntoYellow)
{
    row.preferHighlighter();
    EXPECT_EQ(selected(), kYellowIndex);
    EXPECT_EQ(picked, (std::vector<QColor>{preset(kYellowIndex)}));

    row.select(4); // blue
    picked.clear();
    row.preferHighlighter();
    EXPECT_EQ(selected(), 4);
    EXPECT_TRUE(picked.empty());

    row.customPicked(QColor(10, 200, 30));
    picked.clear();
    row.preferHighlighter();
    // A custom colour leaves no swatch selected, and the highlighter respects it just as it does
    // blue.
    EXPECT_EQ(selected(), -1);
    EXPECT_TRUE(picked.empty());
}

TEST_F(SwatchFixture, ColourDialogStartsOnTheCurrentColourAndAPickDeselects)
{
    row.select(3); // green
    picked.clear();
    row.openPanel();
    ASSERT_TRUE(row.panel());
    EXPECT_EQ(row.panel()->currentColor(), preset(3));
    EXPECT_EQ(selected(), 3); // setting the dialog's colour is not a pick
    EXPECT_TRUE(picked.empty());

    row.panel()->setCurrentColor(QColor(1, 2, 3)); // the user browsing in the dialog
    EXPECT_EQ(selected(), -1);
    EXPECT_EQ(row.custom(), QColor(1, 2, 3));
    EXPECT_EQ(picked.back(), QColor(1, 2, 3));
    row.panel()->hide();

    ColorSwatches fresh;
    // An invalid custom colour and no selected swatch leave the dialog nothing to start from, so
    // it must fall back to the initial custom colour.
    fresh.customPicked(QColor());
    fresh.swatches()[0]->setSelected(false);
    fresh.openPanel();
    EXPECT_EQ(fresh.panel()->currentColor(), initialCustomColor());
    fresh.panel()->hide();
}

TEST_F(SwatchFixture, CancellingTheDialogTakesBackWhatWasTried)
{
    row.select(4); // blue
    row.openPanel();
    row.panel()->setCurrentColor(QColor(9, 9, 9));
    EXPECT_EQ(selected(), -1);
    picked.clear();
    row.panel()->reject();
    // Cancelling goes back to the swatch selected when the dialog opened and reports it, as onPick
    // had already passed on the colour being tried.
    EXPECT_EQ(selected(), 4);
    EXPECT_EQ(picked, (std::vector<QColor>{preset(4)}));

    row.customPicked(QColor(50, 60, 70));
    row.openPanel();
    row.panel()->setCurrentColor(QColor(1, 1, 1));
    row.panel()->reject();
    // Opened on a custom colour, the dialog restores that one instead, and still no swatch is
    // selected.
    EXPECT_EQ(row.custom(), QColor(50, 60, 70));
    EXPECT_EQ(picked.back(), QColor(50, 60, 70));
    EXPECT_EQ(selected(), -1);
}
