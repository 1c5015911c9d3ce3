#include "editor/EditorWindowController.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace Quilmo {

namespace {
// Reports its close to the controller once.
class PlainEditorWindow : public QWidget {
public:
    std::function<void()> closed;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        if (event->isAccepted() && closed) {
            auto callback = std::move(closed);
            closed = nullptr;
            callback();
        }
    }
};
} // namespace

QString EditorWindowController::titleFor(const QImage& image)
{
    return QStringLiteral("Lumzo — %1 × %2").arg(image.width()).arg(image.height());
}

EditorWindowController::EditorWindowController(QImage image, OCRController* ocr, PinnedImages* pins, QObject* parent)
    : QObject(parent), document_(image), ocr_(ocr), pins_(pins)
{
    auto* window = new PlainEditorWindow;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(titleFor(image));
    auto* layout = new QVBoxLayout(window);
    auto* picture = new QLabel(window);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 0.8 : QSize(1200, 800);
    const qreal dpr = screen ? screen->devicePixelRatio() : 1.0;
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(dpr);
    const QSize shown = (QSizeF(image.size()) / dpr).toSize().boundedTo(room);
    picture->setPixmap(pixmap.scaled(shown * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(picture);
    window->closed = [this] {
        if (onClose)
            onClose();
    };
    window_ = window;
}

EditorWindowController::~EditorWindowController()
{
    if (window_) {
        static_cast<PlainEditorWindow*>(window_.data())->closed = nullptr;
        window_->deleteLater();
    }
}

void EditorWindowController::showAndActivate()
{
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void EditorWindowController::commitOpenText() {}

} // namespace Quilmo
