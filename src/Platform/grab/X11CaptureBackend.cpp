#include "grab/X11CaptureBackend.h"

#include "windows/WindowList.h"
#include "x11/Compositor.h"

#include <QGuiApplication>

namespace Platform {

namespace {
bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}
} // namespace

X11CaptureBackend::X11CaptureBackend(QByteArray displayName) : grabber_(std::move(displayName)) {}

X11CaptureBackend::~X11CaptureBackend() = default;

CaptureCapabilities X11CaptureBackend::capabilities() const
{
    // Every client of the display may read it; XComposite gives covered windows whole.
    return {.coveredWindowsWhole = true, .permissionToAsk = false, .windowListAvailable = true};
}

bool X11CaptureBackend::compositing() const
{
    // Qt's offscreen platform, used by the tests, composes everything.
    if (!onX11())
        return true;
    return X11::compositorRunning();
}

GrabTicket X11CaptureBackend::grabArea(const QRect& devicePixels, std::vector<std::uint32_t> justHidden,
                                       QObject* receiver, Done done)
{
    return grabber_.grabRoot(devicePixels, receiver, std::move(done), std::move(justHidden));
}

GrabTicket X11CaptureBackend::grabWindow(std::uint32_t windowId, QObject* receiver, Done done)
{
    return grabber_.grabWindow(windowId, receiver, std::move(done));
}

QuilmoCore::WindowList X11CaptureBackend::windows()
{
    return WindowList::infos(WindowList::read());
}

std::shared_ptr<void> X11CaptureBackend::keepWindowContents()
{
    // A compositing manager keeps every window's pixels already; redirecting them a second time
    // would have the server blend translucent overlays onto the manager's picture.
    if (!onX11() || compositing())
        return nullptr;
    return std::make_shared<KeptWindowContents>(grabber_.keepWindowContents());
}

void X11CaptureBackend::warmUp(const QRect& devicePixels)
{
    // The pixels are dropped; the thread, its connection and a shared-memory segment stay.
    grabber_.grabRoot(devicePixels, &warmUpReceiver_, [](GrabOutcome) {});
}

} // namespace Platform
