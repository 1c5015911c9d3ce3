#include "countdown/CountdownView.h"

#include "countdown/CountdownWindow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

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
    if (seconds < 1) {
        // Nothing to count: answer at once, but from the event loop, as a countdown would.
        QTimer::singleShot(0, qApp, [done = std::move(done)] {
            if (done)
                done();
        });
        return;
    }
    // Owned by nobody but itself: it deletes itself once it has answered.
    latest() = new CountdownWindow(seconds, screen, std::move(done));
}

CountdownWindow* window()
{
    CountdownWindow* w = latest().data();
    return w && !w->finished() ? w : nullptr;
}

} // namespace Quilmo::CountdownView
