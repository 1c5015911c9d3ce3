#include "capture/AreaSelector.h"

#include <QTimer>

namespace Quilmo::AreaSelector {

// Not built yet: every selection answers at once with nothing, as a cancel would.
void select(std::optional<QString>, std::function<void(std::optional<AreaSelection>)> done)
{
    QTimer::singleShot(0, [done = std::move(done)] {
        if (done)
            done(std::nullopt);
    });
}

void manterTeclado() {}
bool running() { return false; }
void cancel() {}

} // namespace Quilmo::AreaSelector
