#pragma once

#include "geometry/ScreenGeometry.h"
#include "screens/Screens.h"

namespace Platform::Screens {

// The recording and capture arithmetic needs only a screen's global frame and its scale.
inline QuilmoCore::ScreenGeometry geometryOf(const ScreenInfo& screen)
{
    return {screen.frame, screen.scale};
}

} // namespace Platform::Screens
