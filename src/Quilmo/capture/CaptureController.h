#pragma once

#include "capture/AreaSelector.h"
#include "capture/OverlayStage.h"
#include "capture/Screenshot.h"
#include "capture/WindowPicker.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

namespace Platform {
class CaptureBackend;
}

namespace Quilmo {

class CaptureServices;

enum class CaptureMode { screen, area, window };

struct CaptureTimings {
    // Between the overlays going away and the grab: the windows they covered repaint. The X11
    // grabber waits for the overlays itself, so the program uses 0.
    int settleMilliseconds = 0;
    // A grab that has not answered by then has failed; 0 waits for ever.
    int grabTimeoutMilliseconds = 10000;
};

// Screenshot capture: refuses while another capture runs, then selects, counts down, grabs and
// hands the image to `done` on the main thread. `done` runs at most once; a refused, cancelled,
// empty or failed capture never calls it, and `busy` is false again after each of them.
// Owns the overlay sessions, so everything that selects on the screen (text and code reading)
// goes through the same exclusive stage.
class CaptureController : public QObject {
    Q_OBJECT
public:
    CaptureController(Platform::CaptureBackend& backend, CaptureServices& services, QObject* parent = nullptr);
    ~CaptureController() override;

    void run(CaptureMode mode, int delaySeconds, std::function<void(QImage)> done);
    bool busy() const { return busy_; }
    // Gets the grabber ready ahead of time, so the first capture is as quick as the others.
    void warmUp();
    void setTimings(CaptureTimings timings) { timings_ = timings; }

    AreaSelector& areaSelector() { return *areaSelector_; }
    WindowPicker& windowPicker() { return *windowPicker_; }
    Screenshot& screenshot() { return *screenshot_; }
    OverlayStage& stage() { return *stage_; }

private:
    void runArea(quint64 run, int delay, std::function<void(QImage)> done);
    void runWindow(quint64 run, std::function<void(QImage)> done);
    void runScreen(quint64 run, int delay, std::function<void(QImage)> done);
    void countdownThen(int seconds, const Platform::ScreenInfo& screen, std::function<void()> grab);
    void afterSettle(std::function<void()> grab);
    // `waitsOnUser`: the grab is the system's own dialog, answered when the user is done.
    Screenshot::Done deliver(quint64 run, std::function<void(QImage)> done, bool waitsOnUser = false);
    void answer(quint64 run, ShotResult result, const std::function<void(QImage)>& done);
    void explain(const QString& reason);
    void end();

    CaptureServices& services_;
    CaptureTimings timings_;
    Platform::CaptureBackend& backend_;
    std::unique_ptr<OverlayStage> stage_;
    std::unique_ptr<AreaSelector> areaSelector_;
    std::unique_ptr<WindowPicker> windowPicker_;
    std::unique_ptr<Screenshot> screenshot_;
    bool busy_ = false;
    quint64 run_ = 0; // the current capture; answers of earlier ones are dropped
    std::shared_ptr<void> keptContents_;
};

} // namespace Quilmo
