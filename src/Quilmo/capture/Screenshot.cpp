#include "capture/Screenshot.h"

#include <QTimer>

namespace Quilmo::Screenshot {

namespace {
// Not built yet: every grab fails with a clear reason.
void notBuilt(Done done)
{
    QTimer::singleShot(0, [done = std::move(done)] {
        done({std::nullopt, QuilmoCore::RecorderError::failed(QStringLiteral("captura de tela indisponível"))});
    });
}
} // namespace

void display(std::uint32_t, Done done) { notBuilt(std::move(done)); }
void window(std::uint32_t, Done done) { notBuilt(std::move(done)); }
void area(const Platform::ScreenInfo&, const QuilmoCore::Rect&, Done done) { notBuilt(std::move(done)); }

} // namespace Quilmo::Screenshot
