/*
 * Renders small documents of marks over plain pictures and checks single pixels, ink extents and
 * shapes against values worked out by hand. The pixel tests build a Document, add marks, call
 * Renderer::render and read the result through at(), which takes image-space coordinates with y up
 * while Qt counts rows downwards. Arrow geometry and text placement are checked directly, without
 * drawing. Rendering yields an empty result for an empty picture, so a result is normally asserted
 * before it is dereferenced. Colours are compared with a tolerance where edges, shadows or
 * blending soften them, and exactly where two renderings must agree.
 */
#include "render/Renderer.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace QuilmoCore;

namespace {

// The sRGB tag matters: rendering converts a picture in another colour space, so an untagged or
// differently tagged source could not be compared with the plain colours used below.
QImage filled(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

// The output pixel at image-space (x, y), y up.
QColor at(const QImage& out, int x, int yUp)
{
    // The last row is height - 1, so in a picture 40 high, y = 3 is row 40 - 1 - 3 = 36.
    return out.pixelColor(x, out.height() - 1 - yUp);
}

// The tolerance holds for each channel by itself, not for their sum. Alpha counts too, so a
// transparent pixel never passes for an opaque one of the same colour.
bool sameColor(QColor a, QColor b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

const QColor kRed(220, 30, 30);

} // namespace

TEST(RendererArrow, HeadAndShaftFollowTheLengthAndWidth)
{
    // For cases that draw nothing, head is a filler: the loop moves on before reading it.
    struct Case {
        Point from, to;
        double width;
        bool drawn;
        double head;
    };
    // The head length is the smaller of 0.8 x length and 4.5 x width. At width 3 the second is
    // 13.5, so length 10 gives min(8, 13.5) = 8 and length 100 gives min(80, 13.5) = 13.5. The
    // last case points straight up, so the angle checks also run off the x axis.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 3, false, 0},     // exactly 1 pixel: nothing
        {{5, 5}, {5.5, 5.5}, 3, false, 0}, // under 1 pixel
        {{0, 0}, {10, 0}, 3, true, 8},     // 0.8 x length wins
        {{0, 0}, {100, 0}, 3, true, 13.5}, // 4.5 x width wins
        {{10, 10}, {10, 110}, 3, true, 13.5},
    };
    for (const Case& c : cases) {
        const auto shape = Renderer::arrowShape(c.from, c.to, c.width);
        ASSERT_EQ(shape.has_value(), c.drawn);
        if (!shape)
            continue;
        EXPECT_NEAR(shape->headLength, c.head, 1e-9);
        // The shaft stops 0.7 heads before the tip, while the back corners lie cos(pi/7), about
        // 0.9 heads, behind it. The line therefore ends inside the head: its blunt end neither
        // shows at the tip nor leaves a gap at the back.
        const double shaftGap = std::hypot(c.to.x - shape->shaftEnd.x, c.to.y - shape->shaftEnd.y);
        EXPECT_NEAR(shaftGap, 0.7 * c.head, 1e-9);
        EXPECT_EQ(shape->head[0], c.to);
        const double a = std::atan2(c.to.y - c.from.y, c.to.x - c.from.x);
        for (int side = 1; side <= 2; ++side) {
            const Point p = shape->head[side];
            const double back = std::atan2(c.to.y - p.y, c.to.x - p.x);
            // std::remainder folds the difference into -pi to pi. Without it, two nearly equal
            // directions on either side of the atan2 cut, such as 3.1 and -3.1, would seem 6.2
            // apart.
            EXPECT_NEAR(std::abs(std::remainder(back - a, 2 * M_PI)), M_PI / 7, 1e-9);
            EXPECT_NEAR(std::hypot(c.to.x - p.x, c.to.y - p.y), c.head, 1e-9);
        }
        // The first side turns clockwise from the shaft, the second counter-clockwise.
        const double cross1 = std::cos(a) * (shape->head[1].y - c.to.y) - std::sin(a) * (shape->head[1].x - c.to.x);
        // With y up, a positive cross product puts head[1] to the left of the direction of travel.
        // For the arrow from (0, 0) to (10, 0) it reduces to head[1].y > 0.
        EXPECT_GT(cross1, 0);
    }
    // The 10-pixel arrow's shaft ends 5.6 pixels before the tip.
    EXPECT_NEAR(Renderer::arrowShape({0, 0}, {10, 0}, 3)->shaftEnd.x, 10 - 5.6, 1e-9);
}

TEST(Renderer, ShortArrowDrawsNothing)
{
    Document doc(filled(40, 40, Qt::white));
    // The length is about 0.71 pixels, under the 1 pixel an arrow must exceed. Comparing with a
    // document without marks also rules out a stray shadow.
    doc.add(Mark::Arrow{{20, 20}, {20.5, 20.5}, kRed, 3});
    const auto out = Renderer::render(doc);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, Renderer::render(Document(filled(40, 40, Qt::white)))->copy());
}

TEST(Renderer, MarkAtTheBottomLeftLandsAtTheBottomLeftOfTheOutput)
{
    Document doc(filled(60, 40, Qt::white));
    // A pen mark with one point has no segment to stroke, yet must leave a dot as wide as the pen.
    doc.add(Mark::Pen{{{3, 3}}, kRed, 4});
    doc.add(Mark::Rectangle{Rect(40, 30, 10, 5), Qt::blue, 1});
    const auto out = Renderer::render(doc);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), QSize(60, 40));
    // Qt row 36 is image-space y = 3.
    EXPECT_TRUE(sameColor(out->pixelColor(3, 36), kRed, 40));
    EXPECT_TRUE(sameColor(at(*out, 3, 3), kRed, 40));
    // This is the mirror position of the dot, which would be red if the output were upside down.
    EXPECT_TRUE(sameColor(at(*out, 3, 36), Qt::white));
    // The rectangle near the top-right in image space is near the top-right of the output.
    EXPECT_LT(at(*out, 45, 30).red(), 120);
    EXPECT_LT(at(*out, 45, 9).red(), 255 + 1);
    // A flipped output would put the rectangle's lower edge here: 40 - 1 - 30 = 9.
    EXPECT_TRUE(sameColor(at(*out, 45, 9), Qt::white));
}

TEST(Renderer, TextIsUprightWithItsBoxOnTheGivenCorner)
{
    Document doc(filled(120, 80, Qt::white));
    doc.add(Mark::Text{QStringLiteral("T"), {10, 10}, Qt::black, 40});
    const auto out = Renderer::render(doc);
    ASSERT_TRUE(out);
    // Dark ink: its rows, in image space.
    int top = -1, bottom = -1;
    // Ink pixels per row, indexed by image-space y. The later comparison uses the rows one step
    // inside the extremes, because the outermost ones may be only partly covered.
    std::vector<int> widths(80, 0);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            if (at(*out, x, y).lightness() < 60) {
                ++widths[y];
                top = std::max(top, y);
                bottom = bottom < 0 ? y : std::min(bottom, y);
            }
    // With no ink, top and bottom stay at -1 and widths[top - 1] would read before the vector, so
    // the test has to stop here.
    ASSERT_GE(bottom, 0);
    // The box starts at y = 10 and the glyph sits on a baseline above it (the descent).
    EXPECT_GT(bottom, 10);
    // The box is taken as at most 1.3 times the font size high: 52 for size 40, so the ink must
    // end below y = 62.
    EXPECT_LT(top, 10 + 40 * 1.3);
    // A "T" is wider at its top than at its foot: upright, not mirrored.
    EXPECT_GT(widths[top - 1], 2 * widths[bottom + 1]);
}

TEST(Renderer, NegativeRectangleEqualsItsNormalisedTwin)
{
    const QImage image = filled(80, 60, Qt::white);
    for (const bool ellipse : {false, true}) {
        Document negative(image), positive(image);
        if (ellipse) {
            // Width -40 from x = 60 and height -30 from y = 50 span x 20 to 60 and y 20 to 50, the
            // same area as the positive twin.
            negative.add(Mark::Ellipse{Rect(60, 50, -40, -30), kRed, 3});
            positive.add(Mark::Ellipse{Rect(20, 20, 40, 30), kRed, 3});
        } else {
            negative.add(Mark::Rectangle{Rect(60, 50, -40, -30), kRed, 3});
            positive.add(Mark::Rectangle{Rect(20, 20, 40, 30), kRed, 3});
        }
        const auto a = Renderer::render(negative);
        const auto b = Renderer::render(positive);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(*a, *b);
        // Two renderings that both drew nothing would also be equal, so the result must differ
        // from the bare picture.
        EXPECT_NE(*a, *Renderer::render(Document(image)));
    }
}

TEST(Renderer, HighlightMultipliesOverBlackAndWhite)
{
    QImage image = filled(80, 40, Qt::white);
    // The left half turns black over the full height, so the y direction plays no part here.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixelColor(x, y, Qt::black);
    Document doc(image);
    const QColor yellow(250, 210, 40);
    // The stroke crosses both halves and covers y from 12.5 to 27.5, which leaves the later probe
    // at y = 30 outside it.
    doc.add(Mark::Highlight{{{5, 20}, {75, 20}}, yellow, 15});
    const auto out = Renderer::render(doc);
    ASSERT_TRUE(out);
    EXPECT_TRUE(sameColor(at(*out, 20, 20), Qt::black));
    // Multiplying onto white gives the colour itself, which is then mixed at 0.45 with the white
    // below: 250 becomes 112.5 + 140.25, rounded to 253, and 40 becomes 158. On black the product
    // is black, so nothing changes there.
    const auto over = [](int c) { return int(std::lround(0.45 * c + 0.55 * 255)); };
    EXPECT_TRUE(sameColor(at(*out, 60, 20), QColor(over(250), over(210), over(40)), 3))
        << at(*out, 60, 20).name().toStdString();
    // No shadow: just outside the stroke the white stays white.
    EXPECT_TRUE(sameColor(at(*out, 60, 20 + 10), Qt::white));
}

TEST(Renderer, StrokesCarryTheShadowAndPenDotsAreRound)
{
    Document doc(filled(100, 100, Qt::white));
    doc.add(Mark::Pen{{{50, 50}}, kRed, 20});
    const auto out = Renderer::render(doc);
    ASSERT_TRUE(out);
    EXPECT_TRUE(sameColor(at(*out, 50, 50), kRed, 3));
    // Inside the dot's square but outside its circle: not red, though the shadow darkens it.
    const QColor corner = at(*out, 42, 42);
    // The probe lies 8 pixels from the centre on both axes, 11.3 in all, beyond the radius of 10.
    // Red ink has green 30 and bare white 255, so a value between 150 and 250 can only be shaded
    // white.
    EXPECT_GT(corner.green(), 150);
    EXPECT_LT(corner.green(), 250);
    // Far away nothing.
    EXPECT_TRUE(sameColor(at(*out, 5, 5), Qt::white));
}

TEST(Renderer, CounterCentresItsNumberOnTheDisc)
{
    // On black, a shadow cannot be seen and the digits are the only bright ink.
    Document doc(filled(100, 100, Qt::black));
    const QColor blue(20, 90, 230);
    doc.add(Mark::Counter{12, {50, 40}, blue, 15});
    const auto out = Renderer::render(doc);
    ASSERT_TRUE(out);
    // Diameter 30.
    EXPECT_TRUE(sameColor(at(*out, 50 + 13, 40), blue, 30));
    EXPECT_TRUE(sameColor(at(*out, 50, 40 - 13), blue, 30));
    // The radius is 15, so 13 is still on the disc and 17 is past it.
    EXPECT_LT(at(*out, 50 + 17, 40).blue(), 40);
    // The white ink of "12" is centred on the disc.
    double sx = 0, sy = 0;
    int n = 0, minX = 100, maxX = 0, minY = 100, maxY = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const QColor c = at(*out, x, y);
            // The disc colour has red 20 and green 90, so this test picks out the white digits
            // alone.
            if (c.red() > 200 && c.green() > 200) {
                sx += x, sy += y, ++n;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    // Without ink the start values would give (100 + 0) / 2 = 50, and the horizontal centring
    // check would pass by accident.
    ASSERT_GT(n, 20);
    // The middle of the ink's bounding box is used, not its mean, since the two digits carry
    // different amounts of ink.
    EXPECT_NEAR((minX + maxX) / 2.0, 50, 1.5);
    EXPECT_NEAR((minY + maxY) / 2.0, 40, 1.5);
    // Digits at 17.25 px are about 12 px tall.
    EXPECT_NEAR(maxY - minY + 1, 17.25 * 0.73, 2.5);
}

TEST(Renderer, BlurShowsThePixelatedCopyInsideItsRectangleOnly)
{
    QImage pixelated = filled(50, 50, Qt::green);
    Document doc(filled(50, 50, Qt::white), pixelated);
    doc.add(Mark::Blur{Rect(30, 30, -20, -10)}); // (10, 20) to (30, 30)
    const auto out = Renderer::render(doc);
    ASSERT_TRUE(out);
    // One probe inside the area, one above its top at y = 30 and one left of its edge at x = 10.
    // Green appearing at either outer probe would mean the copy leaked out.
    EXPECT_TRUE(sameColor(at(*out, 15, 25), Qt::green));
    EXPECT_TRUE(sameColor(at(*out, 15, 35), Qt::white));
    EXPECT_TRUE(sameColor(at(*out, 5, 25), Qt::white));
}

// Without a pixelated copy and without its grey stand-in, the renderer fills the area itself.
TEST(Renderer, BlurWithNoCopyAtAllIsFilledGrey)
{
    // The function passed here returns a null image, so the document ends up with no copy of any
    // kind.
    Document doc(filled(50, 50, Qt::red), std::nullopt, [](QSize) { return QImage(); });
    ASSERT_TRUE(doc.pixelated().isNull());
    doc.add(Mark::Blur{Rect(10, 20, 20, 10)});
    const auto out = Renderer::render(doc);
    ASSERT_TRUE(out);
    // The far edges are exclusive: x runs from 10 to 29 and y from 20 to 29.
    for (int y = 20; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            ASSERT_TRUE(sameColor(at(*out, x, y), QColor(128, 128, 128), 1)) << x << "," << y;
    EXPECT_TRUE(sameColor(at(*out, 5, 25), Qt::red));
}

// A text mark begun at the picture's edge is moved onto it, so it never lands out of sight.
TEST(Renderer, TextKeptOnThePicture)
{
    const Size picture{400, 300};
    const Mark::Text probe{QStringLiteral("Olhe aqui"), {0, 0}, Qt::black, 24};
    // The expected positions are computed from the measured box, so they hold whatever font the
    // machine provides.
    const Rect box = Renderer::textBox(probe);
    // With an empty box, 400 - width would be 400 and the edge cases would prove nothing.
    ASSERT_GT(box.width(), 60);
    ASSERT_GT(box.height(), 20);
    struct Case {
        const char* name;
        Point at;
        Point expected;
    } cases[] = {
        {"inside stays", {100, 100}, {100, 100}},
        {"at the right edge", {400, 100}, {400 - box.width(), 100}},
        {"at the top edge", {100, 300}, {100, 300 - box.height()}},
        {"top-right corner", {400, 300}, {400 - box.width(), 300 - box.height()}},
        {"left of the picture", {-50, 10}, {0, 10}},
    };
    for (const Case& c : cases) {
        Mark::Text text = probe;
        text.at = c.at;
        const Mark::Text kept = Renderer::keptOnPicture(text, picture);
        EXPECT_NEAR(kept.at.x, c.expected.x, 1e-9) << c.name;
        EXPECT_NEAR(kept.at.y, c.expected.y, 1e-9) << c.name;
        EXPECT_EQ(kept.string, text.string);
    }
    // Wider than the picture: from its left edge.
    Mark::Text wide = probe;
    // The box is over 60 wide and the picture only 40, so fitting the right edge would give a
    // negative x. The left limit has to win, giving 0.
    wide.at = {50, 10};
    EXPECT_EQ(Renderer::keptOnPicture(wide, {40, 300}).at.x, 0);
}

TEST(Renderer, ReadingVariantAppliesOnlyBlurAsGrey)
{
    const QImage image = filled(60, 60, Qt::white);
    Document doc(image, filled(60, 60, Qt::green));
    doc.add(Mark::Arrow{{5, 5}, {55, 55}, kRed, 3});
    doc.add(Mark::Blur{Rect(40, 0, 20, 20)});
    const auto out = Renderer::renderForReading(doc);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), image.size());
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            // The arrow's diagonal crosses the white part, and the pixelated copy is green, so
            // either one being drawn would break the match. The blur covers x 40 to 59 and y 0 to
            // 19.
            const QColor expected = (x >= 40 && y < 20) ? QColor(128, 128, 128) : QColor(Qt::white);
            ASSERT_TRUE(sameColor(at(*out, x, y), expected, 1)) << x << "," << y;
        }
}

TEST(Renderer, PlainDocumentRendersToItsImageInSRgb)
{
    // Red follows x and green follows y, peaking at 232 and 228 without wrapping, so a shift or
    // flip changes pixels.
    QImage image(30, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            image.setPixel(x, y, qRgb(x * 8, y * 12, 77));
    image.setColorSpace(QColorSpace::SRgb);
    const auto out = Renderer::render(Document(image));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_EQ(out->convertToFormat(QImage::Format_RGB32), image);

    // A picture in another colour space is converted.
    QImage wide = image;
    // setColorSpace only relabels the picture and leaves its numbers alone. The renderer must
    // therefore change the pixel values to reach sRGB.
    wide.setColorSpace(QColorSpace::DisplayP3);
    const auto converted = Renderer::render(Document(wide));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->convertToFormat(QImage::Format_RGB32),
              wide.convertedToColorSpace(QColorSpace::SRgb).convertToFormat(QImage::Format_RGB32));
}

TEST(Renderer, PngHasThePictureExactlyAndEmptyImagesGiveNothing)
{
    Document doc(filled(64, 48, Qt::white));
    doc.add(Mark::Pen{{{2, 2}}, kRed, 4});
    const auto png = Renderer::pngData(doc);
    ASSERT_TRUE(png);
    QImage decoded = QImage::fromData(*png, "png");
    ASSERT_EQ(decoded.size(), QSize(64, 48));
    // An opaque document is written without an alpha channel.
    EXPECT_FALSE(decoded.hasAlphaChannel());
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32),
              Renderer::render(doc)->convertToFormat(QImage::Format_RGB32));

    EXPECT_FALSE(Renderer::render(Document(QImage())));
    EXPECT_FALSE(Renderer::pngData(Document(QImage())));
    EXPECT_FALSE(Renderer::renderForReading(Document(QImage())));
}

TEST(Renderer, MarksDrawnThroughAScaledPainterMatchTheFlattenedPicture)
{
    // What the canvas does: the same drawing at half size stays where the full-size one is.
    Document doc(filled(200, 100, Qt::white));
    doc.add(Mark::Rectangle{Rect(20, 10, 60, 40), kRed, 6});
    QImage half(100, 50, QImage::Format_ARGB32_Premultiplied);
    half.fill(Qt::transparent);
    QPainter p(&half);
    // Only the scale is set here. Placement and the y direction are left to draw, which works in
    // full-size picture units.
    p.scale(0.5, 0.5);
    Renderer::draw(doc, p);
    // Painting has to be finished before the pixels of the image are read.
    p.end();
    const QImage full = Renderer::render(doc)->scaled(100, 50, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int worst = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            worst = std::max(worst, std::abs(qRed(half.pixel(x, y)) - qRed(full.pixel(x, y))) +
                                        std::abs(qGreen(half.pixel(x, y)) - qGreen(full.pixel(x, y))));
    // Edges may differ because one side is drawn small and the other averaged down. A fully
    // misplaced pixel is far worse: red against white differs by 35 + 225 = 260. The target
    // started transparent, so a pixel draw left clear over white would differ by 510.
    EXPECT_LT(worst, 90);
}
