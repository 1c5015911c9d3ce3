#include "countdown/CountdownView.h"

#include "countdown/CountdownWindow.h"

#include <QPointer>
#include <algorithm>

namespace Quilmo::CountdownView {

namespace {
// A weak slot: a countdown that ends deletes its window, which empties the slot only if it
// still refers to that window.
QPointer<CountdownWindow>& latest()
{
    static QPointer<CountdownWindow> slot;
    return slot;
}
} // namespace

void run(int seconds, const Platform::ScreenInfo& screen, std::function<void()> done)
{
    // Owned by nobody but itself: it deletes itself once it has answered.
    auto* window = new CountdownWindow(std::max(seconds, 1), screen, std::move(done));
    latest() = window;
}

CountdownWindow* window()
{
    CountdownWindow* w = latest().data();
    return w && !w->finished() ? w : nullptr;
}

} // namespace Quilmo::CountdownView
