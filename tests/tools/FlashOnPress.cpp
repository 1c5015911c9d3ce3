// A window that turns from black to white, or back, at every mouse press: what the recorder's
// click rings are checked against, the flash and the ring of one press in the same frame.
//
//   lumzo-flash-on-press X Y W H   (prints "ready" once the window is shown)

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdio>

namespace {
class FlashOnPress final : public QWidget {
protected:
    void mousePressEvent(QMouseEvent*) override
    {
        white_ = !white_;
        repaint(); // at once: the flash must not wait for the next idle moment
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), white_ ? Qt::white : Qt::black); }

private:
    bool white_ = false;
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: lumzo-flash-on-press X Y W H\n");
        return 2;
    }
    FlashOnPress window;
    window.setWindowTitle(QStringLiteral("flash-on-press"));
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
    window.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
