/*
 * Checks how recording options plus a screen, a dragged area and a window size become the source
 * rectangle and pixel size of a capture. The geometry runs as a parameterized suite over one
 * table. Areas come in global coordinates with y growing upwards and leave as rectangles local to
 * the chosen screen with y growing downwards. The remaining tests cover the copied choices, the
 * sound-only settings, the rounding of sizes and numbers that can't be used.
 */
#include "recording/RecordingSettings.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace QuilmoCore;

namespace {

RecordingOptions withTarget(RecordingTarget target)
{
    RecordingOptions o;
    o.target = target;
    return o;
}

// Primary 1920 x 1080 at the origin; a 1280 x 1024 monitor left of and above it. In Qt's top-left
// space that is secondary (0, 0) and primary (1280, 1024): global y of the secondary's bottom edge
// is the primary's height.
const ScreenGeometry primary{Rect(0, 0, 1920, 1080), 1};
const ScreenGeometry primaryHiDpi{Rect(0, 0, 1440, 900), 2};
// The negative x and raised y make a conversion that forgets to subtract the screen's origin fail,
// which the primary at (0, 0) can't show.
const ScreenGeometry upperLeft{Rect(-1280, 1080, 1280, 1024), 1};
const ScreenGeometry upperLeftHiDpi{Rect(-1280, 1080, 1280, 1024), 2};

struct GeometryCase {
    const char* name;
    RecordingTarget target;
    ScreenGeometry screen;
    std::optional<Rect> area;
    std::optional<Size> windowSize;
    // Expected; no width means no settings.
    std::optional<Rect> sourceRect;
    std::optional<qint64> width;
    qint64 height = 0;
};

// Areas are clipped to the screen and flipped: local y is the screen's top minus the area's top.
// The worked example gives 900 - (200 + 150) = 550, and the area on the upper left screen gives x
// = -1000 + 1280 = 280 and y = 2104 - 1600 = 504. At scale 1 a clipped side of 16 is enough and
// 15.9 isn't; the area at x = 1910 keeps only 10 of its 100 points. `sourceRect` keeps fractions,
// so 101.7 stays there while the width becomes 202 pixels.
const GeometryCase geometryCases[] = {
    {"full display, scale 1", Target::MainDisplay{}, primary, {}, {}, {}, 1920, 1080},
    {"full display, scale 2", Target::MainDisplay{}, primaryHiDpi, {}, {}, {}, 2880, 1800},
    {"named display ignores its id", Target::Display{77}, upperLeftHiDpi, {}, {}, {}, 2560, 2048},
    {"display ignores an area", Target::Display{1}, primary, Rect(10, 10, 50, 50), {}, {}, 1920, 1080},
    {"window with its size", Target::Window{4021}, primaryHiDpi, {}, Size{640.5, 480.25}, {}, 1280, 960},
    {"window without a size records the display", Target::Window{4021}, primaryHiDpi, {}, {}, {}, 2880, 1800},
    {"window 801 points at scale 1", Target::Window{9}, primary, {}, Size{801, 601}, {}, 800, 600},
    {"window 1 point wide", Target::Window{9}, primary, {}, Size{1, 0}, {}, 2, 2},
    {"area: worked example",
     Target::Area{},
     ScreenGeometry{Rect(0, 0, 1440, 900), 1},
     Rect(100, 200, 300, 150),
     {},
     Rect(100, 550, 300, 150),
     300,
     150},
    {"area: odd fractional sizes made even",
     Target::Area{},
     primaryHiDpi,
     Rect(10, 20, 101.7, 50.2),
     {},
     Rect(10, 900 - 70.2, 101.7, 50.2),
     202,
     100},
    {"area: odd at scale 1", Target::Area{}, primary, Rect(0, 0, 333, 17), {}, Rect(0, 1063, 333, 17), 332, 16},
    {"area dragged backwards",
     Target::Area{},
     ScreenGeometry{Rect(0, 0, 1440, 900), 1},
     Rect(400, 350, -300, -150),
     {},
     Rect(100, 550, 300, 150),
     300,
     150},
    {"area partly off the screen is clipped",
     Target::Area{},
     primary,
     Rect(1800, 1000, 400, 300),
     {},
     Rect(1800, 0, 120, 80),
     120,
     80},
    {"area straddling two screens keeps this screen's part",
     Target::Area{},
     upperLeft,
     Rect(-100, 1000, 300, 200),
     {},
     Rect(1180, 904, 100, 120),
     100,
     120},
    {"area on a screen left of and above the primary",
     Target::Area{},
     upperLeftHiDpi,
     Rect(-1000, 1500, 200, 100),
     {},
     Rect(280, 504, 200, 100),
     400,
     200},
    {"area exactly 16 x 16", Target::Area{}, primary, Rect(50, 50, 16, 16), {}, Rect(50, 1014, 16, 16), 16, 16},
    {"area 15.9 wide", Target::Area{}, primary, Rect(50, 50, 15.9, 100), {}, {}, {}},
    {"area 15.9 high", Target::Area{}, primary, Rect(50, 50, 100, 15.9), {}, {}, {}},
    {"area clipped below the minimum", Target::Area{}, primary, Rect(1910, 500, 100, 100), {}, {}, {}},
    {"area wholly on another screen", Target::Area{}, primary, Rect(-1000, 1500, 200, 100), {}, {}, {}},
    {"area touching the screen's edge only", Target::Area{}, primary, Rect(1920, 100, 50, 50), {}, {}, {}},
    {"area target without an area", Target::Area{}, primary, {}, {}, {}, {}},
};

class MakeSettings : public ::testing::TestWithParam<GeometryCase> {};

} // namespace

TEST_P(MakeSettings, GivesExactRectanglesAndPixelSizes)
{
    const GeometryCase& c = GetParam();
    const auto settings = RecordingSettings::make(withTarget(c.target), c.screen, c.area, c.windowSize);
    if (!c.width) {
        EXPECT_FALSE(settings.has_value());
        return;
    }
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->width, *c.width);
    EXPECT_EQ(settings->height, c.height);
    ASSERT_EQ(settings->sourceRect.has_value(), c.sourceRect.has_value());
    if (c.sourceRect) {
        // `EXPECT_DOUBLE_EQ` allows a few units in the last place, which values such as 900 - 70.2
        // may need when the code reaches them by other steps.
        EXPECT_DOUBLE_EQ(settings->sourceRect->origin.x, c.sourceRect->origin.x);
        EXPECT_DOUBLE_EQ(settings->sourceRect->origin.y, c.sourceRect->origin.y);
        EXPECT_DOUBLE_EQ(settings->sourceRect->size.width, c.sourceRect->size.width);
        EXPECT_DOUBLE_EQ(settings->sourceRect->size.height, c.sourceRect->size.height);
    }
    // Catches an odd number typed into the table itself, which the equality checks would let pass
    // if the code gave the same.
    EXPECT_EQ(settings->width % 2, 0);
    EXPECT_EQ(settings->height % 2, 0);
}

INSTANTIATE_TEST_SUITE_P(Geometry, MakeSettings, ::testing::ValuesIn(geometryCases),
                         [](const ::testing::TestParamInfo<GeometryCase>& tested) {
                             std::string name;
                             for (const char* p = tested.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(RecordingSettings, CopiesTheChoicesAndRecordsAtSixtyFrames)
{
    RecordingOptions o;
    o.microphoneID = QStringLiteral("alsa_input.usb-mic");
    // Cursor and clicks get opposite values so that copying one into the other's place fails.
    o.systemAudio = false;
    o.showClicks = false;
    o.showCursor = true;
    const auto s = RecordingSettings::make(o, primary);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->capturesAudio);
    EXPECT_EQ(s->microphoneID, o.microphoneID);
    EXPECT_TRUE(s->captureMicrophone());
    EXPECT_TRUE(s->showsCursor);
    EXPECT_FALSE(s->showMouseClicks);
    EXPECT_EQ(s->framesPerSecond, 60);
}

TEST(RecordingSettings, AudioOnlyIsATinyCarrier)
{
    AudioOptions a;
    a.microphoneID = QStringLiteral("mic");
    a.systemAudio = false;
    // No screen takes part, so there is no source rectangle; the picture is a fixed 64 x 64 at one
    // frame a second, with microphone and system sound taken from the options.
    const RecordingSettings s = RecordingSettings::audioOnly(a);
    EXPECT_FALSE(s.sourceRect);
    EXPECT_EQ(s.width, 64);
    EXPECT_EQ(s.height, 64);
    EXPECT_FALSE(s.capturesAudio);
    EXPECT_TRUE(s.captureMicrophone());
    EXPECT_FALSE(s.showsCursor);
    EXPECT_FALSE(s.showMouseClicks);
    EXPECT_EQ(s.framesPerSecond, 1);
}

TEST(RecordingSettings, PixelRoundingGoesDownThenToEven)
{
    struct Case {
        double points, scale;
        qint64 pixels;
    };
    // 1279.9 points at scale 1.25 make 1599.875, which goes down to 1599 and then to 1598;
    // rounding to the nearest first would give 1600. Zero and negative sizes come out as 2, so
    // neither gives an empty picture.
    for (const Case c : {Case{101.7, 2, 202}, Case{50.2, 2, 100}, Case{1.4, 1.5, 2}, Case{0, 2, 2}, Case{-5, 1, 2},
                         Case{1279.9, 1.25, 1598}, Case{3, 1, 2}}) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(RecordingSettings::evenPixels(c.points, c.scale), c.pixels);
    }
}

TEST(RecordingSettings, NonFiniteOrHugeSizesGiveNoSettings)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(RecordingSettings::make(withTarget(Target::MainDisplay{}), ScreenGeometry{primary.frame, nan}));
    // One bad side is enough to refuse the window, though its height of 10 is fine. 1e300 is
    // finite but far beyond 64 bits, and converting such a value, an infinity or a NaN to an
    // integer is undefined in C++, so the conversion itself can't be relied on to catch it.
    EXPECT_FALSE(RecordingSettings::make(withTarget(Target::Window{1}), primary, {}, Size{1e300, 10}));
    EXPECT_FALSE(RecordingSettings::make(withTarget(Target::Window{1}), primary, {}, Size{inf, 10}));
}
