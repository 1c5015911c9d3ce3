#pragma once

#include "geometry/Geometry.h"
#include "geometry/ScreenGeometry.h"
#include "recording/RecordingOptions.h"

#include <QString>
#include <optional>

namespace QuilmoCore {

// The exact parameters of one capture stream, derived from the user's options and one display.
struct RecordingSettings {
    std::optional<Rect> sourceRect; // display-local points; absent: the whole display or window
    qint64 width = 2;               // output pixels, even, at least 2
    qint64 height = 2;
    bool capturesAudio = false; // the sound the computer plays
    std::optional<QString> microphoneID;
    bool showsCursor = false;
    bool showMouseClicks = false;
    qint64 framesPerSecond = 60;

    static constexpr double minimumAreaSide = QuilmoCore::minimumAreaSide; // points

    friend bool operator==(const RecordingSettings&, const RecordingSettings&) = default;

    bool captureMicrophone() const { return microphoneID.has_value(); }

    // Absent when an area recording is impossible (no area, no overlap with the display, or
    // smaller than minimumAreaSide), and when a size or scale is not a finite, representable
    // pixel count.
    static std::optional<RecordingSettings> make(const RecordingOptions& options, const ScreenGeometry& screen,
                                                 const std::optional<Rect>& area = std::nullopt,
                                                 const std::optional<Size>& windowSize = std::nullopt);
    // A recording that keeps only sound: a tiny, one-frame-per-second carrier video.
    static RecordingSettings audioOnly(const AudioOptions& options);

    // Points times scale, rounded down, made even, at least 2. Absent for a non-finite or
    // unrepresentable product.
    static std::optional<qint64> evenPixels(double points, double scale);
};

} // namespace QuilmoCore
