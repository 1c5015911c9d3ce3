#pragma once

// Picks the capture backend once, at start-up. LUMZO_BACKEND=x11|portal forces one; unset picks
// the one the session supports: the screenshot portal on a Wayland session, X11 otherwise.
//
// Usage: `auto choice = Platform::CaptureBackends::make(); if (!choice.backend) fail(choice.error);`

#include "grab/CaptureBackend.h"

#include <QString>
#include <memory>

namespace Platform::CaptureBackends {

struct Choice {
    std::unique_ptr<CaptureBackend> backend;
    QString error; // for the user, when there is no backend
};

// `forced` is the variable's value; empty picks the session's own.
Choice make(const QString& forced, bool waylandSession);
Choice make();

// Refuses every grab with `reason` (answered on the next loop turn): what the program runs on when
// no backend could be made, so every capture says why instead of doing nothing.
std::unique_ptr<CaptureBackend> unavailable(QString reason);

} // namespace Platform::CaptureBackends
