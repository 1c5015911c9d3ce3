#include "capture/WindowPicker.h"

#include "capture/AreaSelector.h"
#include "capture/OverlayStage.h"
#include "capture/PickerOverlay.h"
#include "windows/WindowList.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>
#include <unistd.h>

namespace Quilmo::WindowPicker {

using QuilmoCore::WindowList;

namespace {

using Done = std::function<void(std::optional<std::uint32_t>)>;

struct Session {
    OverlayList overlays;
    WindowList windows; // kept until the next pick
    std::optional<Highlight> highlighted;
    Done done;
    std::unique_ptr<QObject> screenWatch;
    std::shared_ptr<void> kept; // window contents, while the overlays are up
    std::function<WindowList()> source;
};

Session& session()
{
    static Session s;
    return s;
}

WindowList currentWindows()
{
    const Session& s = session();
    if (s.source)
        return s.source();
    return Platform::WindowList::infos(Platform::WindowList::read());
}

double primaryHeight()
{
    const auto screens = Platform::Screens::list();
    return screens.empty() ? 0 : screens.front().frame.height();
}

void finish(std::optional<std::uint32_t> id)
{
    Session& s = session();
    Done done = std::move(s.done);
    s.done = nullptr;
    s.screenWatch.reset();
    OverlayStage::releaseLater(std::move(s.kept));
    for (const auto& o : s.overlays)
        if (o) {
            o->leave();
            o->deleteLater();
        }
    s.overlays.clear();
    s.highlighted.reset();
    if (done)
        done(id);
}

OverlayList currentOverlays()
{
    return session().overlays;
}

} // namespace

void pick(std::function<void(std::optional<std::uint32_t>)> done)
{
    if (AreaSelector::running())
        AreaSelector::cancel();
    if (running())
        finish(std::nullopt);

    Session& s = session();
    s.done = std::move(done);
    // Taken before the overlays exist, so they are never in it.
    s.windows = currentWindows();
    s.highlighted.reset();

    const bool translucent = OverlayStage::compositing();
    for (const Platform::ScreenInfo& screen : Platform::Screens::list())
        s.overlays.emplace_back(new PickerOverlay(screen, translucent));

    s.kept = OverlayStage::keepWindowContents();
    s.screenWatch = std::make_unique<QObject>();
    const auto cancelled = [] { cancel(); };
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, s.screenWatch.get(), cancelled);
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, s.screenWatch.get(), cancelled);
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, s.screenWatch.get(), cancelled);

    if (s.overlays.empty()) {
        QMetaObject::invokeMethod(qApp, cancelled, Qt::QueuedConnection);
        return;
    }
    OverlayStage::present(s.overlays);
    manterTeclado();
    update(Platform::Screens::pointerLocation());
}

void update(QuilmoCore::Point p)
{
    Session& s = session();
    const double h = primaryHeight();
    const auto id = QuilmoCore::WindowHit::topmost(QuilmoCore::WindowHit::topLeft(p, h), s.windows,
                                                   static_cast<std::int32_t>(::getpid()));
    std::optional<Highlight> next;
    if (id)
        for (const auto& w : s.windows)
            if (w.id == *id) {
                next = Highlight{w.id, QuilmoCore::WindowHit::globalRect(w.frame, h)};
                break;
            }
    const bool changed = next.has_value() != s.highlighted.has_value() ||
                         (next && (next->id != s.highlighted->id || !(next->rect == s.highlighted->rect)));
    s.highlighted = next;
    if (changed)
        for (const auto& o : s.overlays)
            if (o)
                o->update();
}

void finishWithHighlight()
{
    if (!running())
        return;
    const auto h = session().highlighted;
    finish(h ? std::optional<std::uint32_t>(h->id) : std::nullopt);
}

std::optional<Highlight> highlighted()
{
    return session().highlighted;
}

void manterTeclado()
{
    OverlayStage::keepKeyboard(&currentOverlays);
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

std::vector<PickerOverlay*> overlays()
{
    std::vector<PickerOverlay*> list;
    for (const auto& o : session().overlays)
        if (o)
            list.push_back(static_cast<PickerOverlay*>(o.data()));
    return list;
}

void setWindowSource(std::function<WindowList()> source)
{
    session().source = std::move(source);
}

} // namespace Quilmo::WindowPicker
