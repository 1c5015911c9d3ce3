#pragma once

// What a still grab answers: an image in device pixels, or why there is none.
//
// Usage: `if (outcome.ok()) use(outcome.image); else report(outcome.failure, outcome.detail);`
// The detail is a technical text for the log, never shown to the user as it is.

#include <QImage>
#include <QPoint>
#include <QString>
#include <optional>

namespace Platform {

enum class GrabFailure {
    NoDisplay,     // no X server to grab from
    NothingToGrab, // the rectangle lies outside the root, or is empty
    WindowGone,    // the window closed or was unmapped before it could be read
    Refused,       // the server refused or the pixel format is not one we read
    Denied,        // the system asked the user, or its own rules, and capture was not allowed
    Cancelled,     // the user closed the system's own capture dialog
    Unavailable,   // the desktop service that captures is not there or does not answer
};

struct GrabOutcome {
    QImage image; // Format_RGB32; Format_ARGB32_Premultiplied for a window with an alpha channel
    std::optional<GrabFailure> failure;
    QString detail;
    // Where the image's top-left pixel lies on the X root (a window's frame, a clipped rectangle):
    // what the pointer and the click rings are drawn against.
    QPoint rootOrigin;

    bool ok() const { return !failure && !image.isNull(); }
    static GrabOutcome success(QImage image) { return {std::move(image), std::nullopt, {}, {}}; }
    static GrabOutcome failed(GrabFailure why, QString detail) { return {{}, why, std::move(detail), {}}; }
};

} // namespace Platform
