/*
 * Turns the user's options into the fixed numbers a recording stream works with. make() first
 * finds the extent of the target in points, then converts it to even pixel sizes, and gives
 * nothing when either step fails. audioOnly() needs no screen or target and so cannot fail.
 */
#include "recording/RecordingSettings.h"

#include <cmath>

namespace QuilmoCore {

namespace {

// Points and source rectangle for each kind of target; absent when the area cannot be recorded.
struct Extent {
    Size points;
    std::optional<Rect> sourceRect;
};

std::optional<Extent> extentFor(const RecordingTarget& target, const ScreenGeometry& screen,
                                const std::optional<Rect>& area, const std::optional<Size>& windowSize)
{
    const Size full{screen.frame.width(), screen.frame.height()};
    // A window of unknown size falls back to the size of the screen. It has no source rectangle,
    // as only an area is cut out of something larger.
    if (std::holds_alternative<Target::Window>(target))
        return Extent{windowSize.value_or(full), std::nullopt};
    if (!std::holds_alternative<Target::Area>(target))
        return Extent{full, std::nullopt};

    if (!area)
        return std::nullopt;
    const std::optional<Rect> local = areaOnScreen(screen, *area);
    if (!local)
        return std::nullopt;
    // The size comes from the clipped rectangle, so a selection hanging over the screen's edge is
    // sized by its visible part.
    return Extent{local->size, local};
}

} // namespace

std::optional<qint64> RecordingSettings::evenPixels(double points, double scale)
{
    const double product = std::floor(points * scale);
    // 2^62 keeps the conversion exact-range and far above any real display.
    constexpr double limit = 4611686018427387904.0;
    // NaN compares false with both limits, so isfinite() is what stops it before the cast, which
    // would be undefined for it.
    if (!std::isfinite(product) || product > limit || product < -limit)
        return std::nullopt;
    qint64 n = static_cast<qint64>(product);
    // Rounds down to an even number, with 2 as the least: 101 points at scale 1.5 make 151.5, then
    // 151, then 150. Zero and negative sizes end up as 2.
    n -= n % 2;
    return n < 3 ? 2 : n;
}

std::optional<RecordingSettings> RecordingSettings::make(const RecordingOptions& options, const ScreenGeometry& screen,
                                                         const std::optional<Rect>& area,
                                                         const std::optional<Size>& windowSize)
{
    const std::optional<Extent> extent = extentFor(options.target, screen, area, windowSize);
    if (!extent)
        return std::nullopt;
    // Only the output size is in pixels; sourceRect stays in points. An area 200 points wide at
    // scale 2 keeps a width of 200 there and gives 400 here.
    const std::optional<qint64> width = evenPixels(extent->points.width, screen.scale);
    const std::optional<qint64> height = evenPixels(extent->points.height, screen.scale);
    if (!width || !height)
        return std::nullopt;

    RecordingSettings settings;
    settings.sourceRect = extent->sourceRect;
    settings.width = *width;
    settings.height = *height;
    settings.capturesAudio = options.systemAudio;
    settings.microphoneID = options.microphoneID;
    settings.showsCursor = options.showCursor;
    settings.showMouseClicks = options.showClicks;
    settings.framesPerSecond = 60;
    return settings;
}

RecordingSettings RecordingSettings::audioOnly(const AudioOptions& options)
{
    RecordingSettings settings;
    // With no target to measure, the picture has a small fixed size, already even as evenPixels()
    // would make it, and one frame a second.
    settings.width = 64;
    settings.height = 64;
    settings.capturesAudio = options.systemAudio;
    settings.microphoneID = options.microphoneID;
    settings.showsCursor = false;
    settings.showMouseClicks = false;
    settings.framesPerSecond = 1;
    return settings;
}

} // namespace QuilmoCore
