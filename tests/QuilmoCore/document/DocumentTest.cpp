#include "document/Document.h"
#include "document/Pixelation.h"
#include "document/Tool.h"
#include "document/UnsavedChanges.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace QuilmoCore;

namespace {
QImage filled(int w, int h, QColor c = Qt::white)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}
} // namespace

TEST(Document, SizesFollowTheCapture)
{
    struct Case {
        int w, h;
        double base, highlighter, block;
    };
    const Case cases[] = {
        {100, 100, 3, 15, 8},      {400, 300, 3, 15, 8},     {1200, 900, 3, 15, 15},
        {1920, 1080, 4.8, 24, 24}, {4000, 3000, 10, 50, 50},
    };
    for (const auto& c : cases) {
        const Document doc(filled(c.w, c.h));
        EXPECT_DOUBLE_EQ(doc.baseWidth(), c.base) << c.w;
        EXPECT_DOUBLE_EQ(doc.highlighterWidth(), c.highlighter) << c.w;
        EXPECT_DOUBLE_EQ(Pixelation::blockSize(c.w, c.h), c.block) << c.w;
        EXPECT_EQ(doc.size(), (Size{double(c.w), double(c.h)}));
    }
}

TEST(Document, NextCounterFollowsTheLargestNumber)
{
    Document doc(filled(50, 50));
    EXPECT_EQ(doc.nextCounter(), 1);
    for (const int n : {1, 2, 5})
        doc.add(Mark::Counter{n, {10, 10}, Qt::red, 15});
    doc.add(Mark::Line{{0, 0}, {5, 5}, Qt::red, 3});
    EXPECT_EQ(doc.nextCounter(), 6);
    doc.removeLast(); // the line
    EXPECT_EQ(doc.nextCounter(), 6);
    doc.removeLast(); // counter 5
    EXPECT_EQ(doc.nextCounter(), 3);
}

TEST(Pixelation, BlocksAreAveragedAndAnchoredAtTheBottomLeft)
{
    // 20 × 20 with 8-pixel blocks: block rows from the bottom cover image rows 12–19, 4–11, 0–3.
    QImage image = filled(20, 20, Qt::black);
    image.setPixelColor(0, 19, QColor(255, 255, 255)); // the bottom-left pixel, alone in its block of 64
    const auto copy = Pixelation::pixelate(image);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->size(), image.size());
    const QColor bottomLeft = copy->pixelColor(0, 19);
    EXPECT_EQ(bottomLeft.red(), 4);                 // 255 / 64 rounded
    EXPECT_EQ(copy->pixelColor(7, 12), bottomLeft); // same block
    EXPECT_EQ(copy->pixelColor(0, 11).red(), 0);    // the block above it
    EXPECT_EQ(copy->pixelColor(8, 19).red(), 0);    // the block to its right
    // The top row is a partial block of 4 rows (rows 0–3), not the bottom one.
    QImage top = filled(20, 20, Qt::black);
    top.setPixelColor(0, 0, Qt::white);
    const auto topCopy = Pixelation::pixelate(top);
    EXPECT_EQ(topCopy->pixelColor(7, 3), topCopy->pixelColor(0, 0));
    EXPECT_NE(topCopy->pixelColor(0, 4), topCopy->pixelColor(0, 0));
}

TEST(Pixelation, HidesDetailAndKeepsFlatAreas)
{
    QImage image = filled(400, 300, QColor(10, 200, 30));
    QPainter(&image).fillRect(0, 0, 400, 150, Qt::black);
    const auto copy = Pixelation::pixelate(image);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pixelColor(200, 290), QColor(10, 200, 30));
    EXPECT_EQ(copy->pixelColor(200, 10), QColor(Qt::black));
    EXPECT_FALSE(Pixelation::pixelate(QImage()));
}

TEST(Document, WithoutAPixelatedCopyBlurShowsOpaqueGreyNotTheImage)
{
    const QImage secret = filled(64, 48, Qt::red);
    const Document doc(secret, std::nullopt);
    EXPECT_EQ(doc.pixelated().size(), secret.size());
    EXPECT_EQ(doc.pixelated().pixelColor(0, 0), QColor(128, 128, 128));
    EXPECT_EQ(doc.pixelated().pixelColor(63, 47).alpha(), 255);
    const Document wrongSize(secret, filled(10, 10));
    EXPECT_EQ(wrongSize.pixelated().pixelColor(5, 5), QColor(128, 128, 128));
    // When even the stand-in cannot be made, no copy at all: never the clear image.
    const Document noStandIn(secret, std::nullopt, [](QSize) { return QImage(); });
    EXPECT_TRUE(noStandIn.pixelated().isNull());
}

// The change record follows the marks, and only them: identifiers are never reused, so undoing
// and drawing again never looks like the saved state by accident.
TEST(UnsavedChanges, FollowTheMarksAndNeverReuseIdentifiers)
{
    Document doc(filled(50, 50));
    const Mark::Line line{{0, 0}, {5, 5}, Qt::red, 3};
    EXPECT_FALSE(doc.changes().hasUnsaved());
    EXPECT_FALSE(doc.removeLast()); // nothing to undo: nothing changes
    EXPECT_FALSE(doc.changes().hasUnsaved());
    doc.add(line);
    EXPECT_EQ(doc.annotations().size(), 1u);
    EXPECT_TRUE(doc.changes().hasUnsaved());
    doc.markSaved();
    EXPECT_FALSE(doc.changes().hasUnsaved());
    EXPECT_TRUE(doc.removeLast());
    EXPECT_TRUE(doc.annotations().empty());
    EXPECT_TRUE(doc.changes().hasUnsaved());
    doc.add(line); // the same mark again, at the same place, is still a change
    EXPECT_TRUE(doc.changes().hasUnsaved());
    EXPECT_EQ(doc.changes().snapshot().size(), doc.annotations().size());
    // A copy made for a worker carries both, and stays in step on its own.
    Document copy = doc.withPicture(filled(50, 50, Qt::black), filled(50, 50));
    EXPECT_EQ(copy.changes(), doc.changes());
    EXPECT_EQ(copy.annotations().size(), 1u);
}

TEST(UnsavedChanges, SavingASnapshotMarksExactlyWhatWasWritten)
{
    Document doc(filled(50, 50));
    const Mark::Line line{{0, 0}, {5, 5}, Qt::red, 3};
    doc.add(line);
    const auto snapshot = doc.changes().snapshot();
    doc.add(line);
    doc.add(line);
    doc.markSaved(snapshot); // the save that began with one mark ends after two more were drawn
    EXPECT_TRUE(doc.changes().hasUnsaved());
    doc.removeLast();
    doc.removeLast();
    EXPECT_FALSE(doc.changes().hasUnsaved());
}

TEST(Tool, RawValuesKeysAndLabels)
{
    EXPECT_EQ(toolFromRawValue("pen"), Tool::pen);
    EXPECT_EQ(toolFromRawValue("Pen"), std::nullopt);
    EXPECT_EQ(toolFromRawValue(""), std::nullopt);
    const char keys[] = {'a', 'l', 'r', 'e', 'd', 'm', 't', 'b', 'c'};
    for (std::size_t i = 0; i < kAllTools.size(); ++i) {
        EXPECT_EQ(key(kAllTools[i]), QChar::fromLatin1(keys[i]));
        EXPECT_EQ(toolForKey(QChar::fromLatin1(keys[i])), kAllTools[i]);
        EXPECT_EQ(toolFromRawValue(rawValue(kAllTools[i])), kAllTools[i]);
    }
    EXPECT_EQ(QString::fromUtf8(labelKey(Tool::rectangle)), QStringLiteral("Retângulo (R)"));
    EXPECT_EQ(toolForKey(QLatin1Char('x')), std::nullopt);
}
