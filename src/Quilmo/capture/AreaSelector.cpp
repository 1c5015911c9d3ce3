/*
 * Starts an area selection by opening one overlay per screen. All of them share the same answer
 * callback, so the selection can end on any screen.
 */
#include "capture/AreaSelector.h"

#include "capture/AreaOverlay.h"
#include "capture/CaptureServices.h"

namespace Quilmo {

void AreaSelector::select(std::optional<QString> hint, Done done)
{
    // Fetched before the overlays are built, since each one takes it in its constructor.
    const auto answer = answerForNext();
    const bool translucent = stage().compositing();
    OverlayList windows;
    for (const Platform::ScreenInfo& screen : stage().services().screens())
        windows.emplace_back(new AreaOverlay(screen, translucent, hint, answer));
    begin(std::move(done), std::move(windows));
}

std::vector<AreaOverlay*> AreaSelector::areaOverlays() const
{
    return overlaysAs<AreaOverlay>();
}

} // namespace Quilmo
