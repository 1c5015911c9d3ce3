#include "capture/ShotSource.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace Quilmo {

namespace {

// Qt's own grab of the root window: enough for whole screens and areas; a window grab needs
// the compositing extension and is not offered here.
class QtScreenSource final : public ShotSource {
public:
    void grabRoot(const QRect& native, Done done) override
    {
        GrabOutcome outcome;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // Root pixels, whatever the screen's scale: the pixmap comes back at native size.
            const qreal dpr = screen->devicePixelRatio();
            QPixmap pixmap = screen->grabWindow(0, qRound(native.x() / dpr), qRound(native.y() / dpr),
                                                qRound(native.width() / dpr), qRound(native.height() / dpr));
            QImage image = pixmap.toImage();
            if (!image.isNull() && image.size() != native.size())
                image = image.copy(QRect(QPoint(0, 0), native.size()));
            if (!image.isNull())
                outcome.image = image.convertToFormat(QImage::Format_RGB32);
        }
        if (!outcome.image)
            outcome.error = QStringLiteral("X11");
        QTimer::singleShot(0, [done = std::move(done), outcome] { done(outcome); });
    }

    void grabWindow(std::uint32_t, Done done) override
    {
        QTimer::singleShot(0, [done = std::move(done)] { done({std::nullopt, false, QStringLiteral("XComposite")}); });
    }
};

ShotSource* installed = nullptr;

} // namespace

ShotSource& shotSource()
{
    static QtScreenSource display;
    return installed ? *installed : display;
}

void setShotSource(ShotSource* source) { installed = source; }

} // namespace Quilmo
