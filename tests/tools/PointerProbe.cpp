// A window that prints every pointer event it gets, in window coordinates, one a line: what the
// end-to-end tests check the session's pointer input against.
//
//   lumzo-pointer-probe TITLE   (prints "ready" once the window is shown)
//
//   painted W H / press X Y BUTTON / release X Y BUTTON / move X Y BUTTONS-HELD /
//   wheel DX DY (Qt's angle delta, in notches)
//   BUTTON is left, right, middle, back, forward or other; BUTTONS-HELD joins them with "+", or "none".

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cstdio>

namespace {
const char* buttonName(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return "left";
    case Qt::RightButton:
        return "right";
    case Qt::MiddleButton:
        return "middle";
    case Qt::BackButton:
        return "back";
    case Qt::ForwardButton:
        return "forward";
    default:
        return "other";
    }
}

QByteArray heldNames(Qt::MouseButtons buttons)
{
    QByteArray names;
    for (const Qt::MouseButton b :
         {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton}) {
        if (buttons & b)
            names += (names.isEmpty() ? "" : "+") + QByteArray(buttonName(b));
    }
    return names.isEmpty() ? QByteArray("none") : names;
}

class PointerProbe final : public QWidget {
public:
    PointerProbe() { setMouseTracking(true); }

protected:
    void mousePressEvent(QMouseEvent* e) override { report("press", e, buttonName(e->button())); }
    void mouseReleaseEvent(QMouseEvent* e) override { report("release", e, buttonName(e->button())); }
    // A second press soon after the first comes as a double click: still a press to the tests.
    void mouseDoubleClickEvent(QMouseEvent* e) override { report("press", e, buttonName(e->button())); }
    void mouseMoveEvent(QMouseEvent* e) override { report("move", e, heldNames(e->buttons()).constData()); }
    // Once painted at a size, the window's surface has that size: the tests wait for it to take
    // the whole output before they point at it.
    void paintEvent(QPaintEvent*) override
    {
        std::printf("painted %d %d\n", width(), height());
        std::fflush(stdout);
    }
    void wheelEvent(QWheelEvent* e) override
    {
        std::printf("wheel %d %d\n", e->angleDelta().x() / 120, e->angleDelta().y() / 120);
        std::fflush(stdout);
    }

private:
    static void report(const char* what, const QMouseEvent* e, const char* buttons)
    {
        const QPoint p = e->position().toPoint();
        std::printf("%s %d %d %s\n", what, p.x(), p.y(), buttons);
        std::fflush(stdout);
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lumzo-pointer-probe TITLE\n");
        return 2;
    }
    PointerProbe window;
    window.setWindowTitle(args[1]);
    window.resize(400, 300);
    window.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
