#pragma once

#include "screens/Screens.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace Quilmo {

// One countdown on screen: a dark rounded square with the seconds left, centred on a screen,
// above everything, letting every click through. It removes itself when it reaches zero and
// then answers its caller once.
class CountdownWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 180;        // points
    static constexpr int cornerRadius = 28; // points
    static constexpr int fontPixels = 110;
    static constexpr int tickMs = 1000;
    // After the window leaves the screen, the windows beneath need a moment to repaint (there
    // is no compositor to keep their pixels); a capture started from `done` must not see us.
    static constexpr int settleMs = 100;

    CountdownWindow(qint64 seconds, const Platform::ScreenInfo& screen, std::function<void()> done);
    ~CountdownWindow() override;

    qint64 remaining() const { return remaining_; }
    QString text() const { return QString::number(remaining_); }
    bool finished() const { return finished_; }

    // One second passed. The timer calls this; tests may call it to step without waiting.
    void tick();

    // Where the window goes, in Qt's logical space: centred on the screen's frame.
    static QRect geometryOn(const Platform::ScreenInfo& screen);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void finish();

    qint64 remaining_;
    bool finished_ = false;
    std::function<void()> done_;
    QTimer timer_;
    QPixmap backdrop_; // what lay beneath, when translucency is not available
};

} // namespace Quilmo
