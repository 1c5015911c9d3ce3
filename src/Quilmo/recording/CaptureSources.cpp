#include "recording/CaptureSources.h"

#include "common/Texts.h"
#include "portal/ScreenCastSession.h"
#include "recorder/RecorderEngine.h"
#include "recording/ScreencastRecorder.h"
#include "session/SessionKind.h"
#include "windows/WindowHit.h"

#include <QDBusConnection>

#include <QApplication>
#include <QFutureWatcher>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <unordered_map>

namespace Quilmo::CaptureSources {

using QuilmoCore::RecorderError;

std::vector<DisplayChoice> displays(const std::vector<Platform::ScreenInfo>& screens)
{
    // The screen list is primary first already: the main display leads.
    std::vector<DisplayChoice> out;
    out.reserve(screens.size());
    for (const auto& s : screens) {
        const QString name = s.name.isEmpty() ? QuilmoCore::tx("Tela") : s.name;
        out.push_back({s.displayId, name, {s.frame, s.scale}});
    }
    return out;
}

std::vector<WindowChoice> windows(const std::vector<Platform::ListedWindow>& listed,
                                  const std::vector<Platform::WindowFact>& facts,
                                  const std::vector<Platform::ScreenInfo>& screens, std::int32_t ownPid,
                                  const std::vector<std::uint32_t>& ownWindows)
{
    // Holds pointers into facts, which must stay unchanged while the map is in use. If an id
    // appears twice, the later fact wins.
    std::unordered_map<std::uint32_t, const Platform::WindowFact*> factOf;
    for (const auto& f : facts)
        factOf[f.id] = &f;
    // The list is primary first, so its front gives the height that globalRect() needs. With no
    // screens the height is 0 and the display id below stays 0.
    const double primaryHeight = screens.empty() ? 0 : screens.front().frame.height();

    std::vector<WindowChoice> out;
    for (const auto& w : listed) {
        const auto it = factOf.find(w.info.id);
        if (it == factOf.end())
            continue;
        const auto& fact = *it->second;
        if (w.info.layer != 0 || !fact.normalOrDialog || w.name.isEmpty() || fact.program.isEmpty())
            continue;
        // An ownPid of 0 means the process is unknown, so the pid test is skipped and only the id
        // list can exclude a window.
        if ((ownPid != 0 && w.info.ownerPID == ownPid) ||
            std::find(ownWindows.begin(), ownWindows.end(), w.info.id) != ownWindows.end())
            continue;
        const QuilmoCore::Rect global = QuilmoCore::WindowHit::globalRect(w.info.frame, primaryHeight);
        const QuilmoCore::Point centre{global.midX(), global.midY()};
        // The first display is the fallback for a window whose centre lies on no screen, such as
        // one dragged mostly past an edge.
        std::uint32_t displayID = screens.empty() ? 0 : screens.front().displayId;
        if (const auto* s = Platform::Screens::screenContaining(screens, centre))
            displayID = s->displayId;
        // Program "Editor" with title "notes.txt" is listed as "Editor — notes.txt". The size
        // comes from the listed frame, not from the converted rectangle.
        out.push_back({w.info.id, fact.program + QStringLiteral(" — ") + w.name,
                       QuilmoCore::Size{w.info.frame.width(), w.info.frame.height()}, displayID});
    }
    return out;
}

std::vector<MicrophoneChoice> microphones(const Platform::SoundSourceList& sources)
{
    std::vector<MicrophoneChoice> out;
    for (const auto& s : sources.sources) {
        if (s.isMonitor)
            continue;
        // The id stays the server's source name even when a description is shown, because
        // defaultMicrophone() also returns names and the two must match.
        out.push_back({s.name, s.description.isEmpty() ? s.name : s.description});
    }
    return out;
}

std::optional<QString> defaultMicrophone(const Platform::SoundSourceList& sources)
{
    // When the server's default is a monitor nothing matches, and the result is empty rather than
    // some other microphone.
    for (const auto& s : sources.sources)
        if (!s.isMonitor && s.name == sources.defaultSource)
            return s.name;
    return std::nullopt;
}

std::variant<QuilmoCore::CaptureFilter, RecorderError> filterFrom(const QuilmoCore::RecordingTarget& target,
                                                                  std::uint32_t displayID,
                                                                  const std::vector<Platform::ScreenInfo>& screens,
                                                                  const std::vector<Platform::ListedWindow>& listed,
                                                                  const std::vector<std::uint32_t>& own)
{
    // A window target is settled by its id alone: displayID and the screen list are not consulted,
    // so it works even when no screen is listed.
    if (const auto* window = std::get_if<QuilmoCore::Target::Window>(&target)) {
        const bool present = std::any_of(listed.begin(), listed.end(),
                                         [&](const Platform::ListedWindow& w) { return w.info.id == window->id; });
        if (!present)
            return RecorderError::failed(QuilmoCore::tx("a janela foi fechada"));
        return QuilmoCore::Filter::Window{window->id};
    }
    if (screens.empty())
        return RecorderError::failed(QuilmoCore::tx("nenhuma tela encontrada"));
    const auto it = std::find_if(screens.begin(), screens.end(),
                                 [&](const Platform::ScreenInfo& s) { return s.displayId == displayID; });
    // With displays 1 and 2 listed, asking for 3 yields display 1. The filter then carries id 1,
    // so callers must not assume it holds the id they asked for.
    const auto& screen = it != screens.end() ? *it : screens.front();
    return QuilmoCore::Filter::Display{screen.displayId, screen.nativeGeometry, screen.scale, own};
}

std::vector<std::uint32_t> ownWindows()
{
    std::vector<std::uint32_t> out;
    // internalWinId() only reports an existing handle, whereas winId() would create a native
    // window for each widget merely by asking. Widgets that were never shown are skipped this way.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_WState_Created) && w->internalWinId())
            out.push_back(std::uint32_t(w->internalWinId()));
    return out;
}

namespace {
std::vector<std::uint32_t> idsOf(const std::vector<Platform::ListedWindow>& listed)
{
    std::vector<std::uint32_t> ids;
    ids.reserve(listed.size());
    for (const auto& w : listed)
        ids.push_back(w.info.id);
    return ids;
}
} // namespace

void load(QObject* receiver, std::function<void(Loaded)> done)
{
    // A null engine tells the worker to create one for itself.
    load(receiver, std::move(done), nullptr);
}

namespace {
// On a Wayland session no client may read the window list: the desktop lets the user pick the
// window when the recording starts, where its portal offers that.
void loadFromPortal(QObject* receiver, std::function<void(Loaded)> done,
                    std::shared_ptr<Platform::RecorderEngine> engine)
{
    const auto screens = Platform::Screens::list();
    CaptureSourceList list;
    list.displays = displays(screens);
    list.clickRings = false;
    using Sounds = std::optional<Platform::SoundSourceList>;
    // The watcher is the receiver's child. If the receiver is destroyed first, the watcher goes
    // with it and done never runs, though the worker still finishes its own work.
    auto* watcher = new QFutureWatcher<std::pair<std::uint32_t, Sounds>>(receiver);
    QObject::connect(
        watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done), list]() mutable {
            const auto [types, sounds] = watcher->result();
            watcher->deleteLater();
            // In the ScreenCast portal's source types, bit 1 is a monitor and bit 2 a window. A
            // value of 3 gives 3 & 2 = 2 and the entry is offered; a value of 1 gives 0 and it is
            // not. The real window is still unknown, so the entry borrows the size and id of the
            // main display, which is why a display must exist.
            if ((types & 2) && !list.displays.empty()) {
                const auto& main = list.displays.front();
                list.windows.push_back({Screencast::kChosenWindow, QuilmoCore::tx("Uma janela (escolhida ao começar)"),
                                        main.geometry.frame.size, main.id});
            }
            // Without a sound server the list is still delivered, just with no microphones.
            if (sounds) {
                list.microphones = microphones(*sounds);
                list.defaultMicrophoneID = defaultMicrophone(*sounds);
            }
            done(std::move(list));
        });
    watcher->setFuture(QtConcurrent::run([engine]() mutable {
        const std::uint32_t types =
            Platform::ScreenCastSession::availableSourceTypes(QDBusConnection::sessionBus(), 2000);
        // The lambda holds its own shared reference, so the engine lives until the query ends. It
        // is mutable because an engine may be created here.
        if (!engine)
            engine = Platform::createRecorderEngine();
        return std::make_pair(types, engine->soundSources());
    }));
}
} // namespace

void load(QObject* receiver, std::function<void(Loaded)> done, std::shared_ptr<Platform::RecorderEngine> engine)
{
    if (Platform::SessionKind::portalsServe()) {
        loadFromPortal(receiver, std::move(done), std::move(engine));
        return;
    }
    const auto screens = Platform::Screens::list();
    const auto listed = Platform::WindowList::read();
    CaptureSourceList list;
    list.displays = displays(screens);

    using Sounds = std::optional<Platform::SoundSourceList>;
    auto* watcher = new QFutureWatcher<std::pair<std::vector<Platform::WindowFact>, Sounds>>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, done = std::move(done), list, screens, listed]() mutable {
                         const auto [facts, sounds] = watcher->result();
                         watcher->deleteLater();
                         // ownWindows() walks the widgets, which Qt allows only on the GUI thread,
                         // so it runs in this handler and not on the worker. The handler pairs the
                         // earlier listing with the facts by window id.
                         list.windows =
                             windows(listed, facts, screens, qint32(QCoreApplication::applicationPid()), ownWindows());
                         if (sounds) {
                             list.microphones = microphones(*sounds);
                             list.defaultMicrophoneID = defaultMicrophone(*sounds);
                         }
                         done(std::move(list));
                     });
    // WM_CLASS and the sound server are read on a worker: neither may hold up the interface.
    watcher->setFuture(QtConcurrent::run([ids = idsOf(listed), engine]() mutable {
        auto facts = Platform::WindowFacts::read(ids);
        if (!engine)
            engine = Platform::createRecorderEngine();
        return std::make_pair(std::move(facts), engine->soundSources());
    }));
}

std::variant<QuilmoCore::CaptureFilter, RecorderError> filter(const QuilmoCore::RecordingTarget& target,
                                                              std::uint32_t displayID)
{
    if (Platform::SessionKind::portalsServe()) {
        // The window is the desktop's pick; only the entry we offered stands for it.
        Platform::ListedWindow entry;
        entry.info.id = Screencast::kChosenWindow;
        const std::vector<Platform::ListedWindow> chosen{entry};
        return filterFrom(target, displayID, Platform::Screens::list(), chosen, {});
    }
    return filterFrom(target, displayID, Platform::Screens::list(), Platform::WindowList::read(), ownWindows());
}

// Unlike filterFrom(), this has no fallback: an id that is no longer connected gives an empty
// result.
std::optional<Platform::ScreenInfo> screen(std::uint32_t displayID)
{
    for (const auto& s : Platform::Screens::list())
        if (s.displayId == displayID)
            return s;
    return std::nullopt;
}

} // namespace Quilmo::CaptureSources
