#include "capture/AreaSelector.h"

#include "capture/AreaOverlay.h"
#include "capture/OverlayStage.h"
#include "capture/WindowPicker.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <memory>

namespace Quilmo::AreaSelector {

namespace {

using Done = std::function<void(std::optional<AreaSelection>)>;

struct Session {
    OverlayList windows;
    std::optional<QString> hint;
    Done done;
    std::unique_ptr<QObject> screenWatch; // ends the selection when the screens change
    std::shared_ptr<void> kept;           // window contents, while the overlays are up
    quint64 serial = 0;
};

Session& session()
{
    static Session s;
    return s;
}

void finish(std::optional<AreaSelection> result)
{
    Session& s = session();
    Done done = std::move(s.done);
    s.done = nullptr;
    s.screenWatch.reset();
    OverlayStage::releaseLater(std::move(s.kept));
    for (const auto& w : s.windows)
        if (w) {
            w->leave();
            w->deleteLater();
        }
    s.windows.clear();
    s.hint.reset();
    if (done)
        done(std::move(result));
}

OverlayList currentWindows()
{
    return session().windows;
}

} // namespace

void select(std::optional<QString> hint, std::function<void(std::optional<AreaSelection>)> done)
{
    if (WindowPicker::running())
        WindowPicker::cancel();
    if (running())
        finish(std::nullopt);

    Session& s = session();
    const quint64 serial = ++s.serial;
    s.done = std::move(done);
    s.hint = hint;

    // Each overlay answers for this selection only: one that outlives it changes nothing.
    const auto answer = [serial](std::optional<AreaSelection> result) {
        if (session().serial == serial && session().done)
            finish(std::move(result));
    };
    const bool translucent = OverlayStage::compositing();
    OverlayList windows;
    for (const Platform::ScreenInfo& screen : Platform::Screens::list())
        windows.emplace_back(new AreaOverlay(screen, translucent, hint, answer));
    s.windows = windows;

    // A screen that comes, goes or moves makes every overlay's geometry wrong.
    s.kept = OverlayStage::keepWindowContents();
    s.screenWatch = std::make_unique<QObject>();
    const auto cancelled = [serial] {
        if (session().serial == serial && session().done)
            finish(std::nullopt);
    };
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, s.screenWatch.get(), cancelled);
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, s.screenWatch.get(), cancelled);
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, s.screenWatch.get(), cancelled);

    if (windows.empty()) {
        // Nothing to select on: answered later, as every answer is.
        QMetaObject::invokeMethod(qApp, cancelled, Qt::QueuedConnection);
        return;
    }
    OverlayStage::present(windows);
    manterTeclado();
}

void manterTeclado()
{
    OverlayStage::keepKeyboard(&currentWindows);
}

bool running()
{
    return static_cast<bool>(session().done);
}

void cancel()
{
    if (running())
        finish(std::nullopt);
}

std::vector<AreaOverlay*> overlays()
{
    std::vector<AreaOverlay*> list;
    for (const auto& w : session().windows)
        if (w)
            list.push_back(static_cast<AreaOverlay*>(w.data()));
    return list;
}

} // namespace Quilmo::AreaSelector
