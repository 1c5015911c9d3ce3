#pragma once

#include "grab/CaptureBackend.h"
#include "grab/StillGrabber.h"

#include <QObject>

namespace Platform {

// Captures from the X server: root pixels and composite window pixmaps through a StillGrabber
// of its own, the window list from the window manager's EWMH properties.
class X11CaptureBackend final : public CaptureBackend {
public:
    explicit X11CaptureBackend(QByteArray displayName = {});
    ~X11CaptureBackend() override;

    CaptureCapabilities capabilities() const override;
    bool compositing() const override;
    GrabTicket grabArea(const QRect& devicePixels, std::vector<std::uint32_t> justHidden, QObject* receiver,
                        Done done) override;
    GrabTicket grabWindow(std::uint32_t windowId, QObject* receiver, Done done) override;
    QuilmoCore::WindowList windows() override;
    std::shared_ptr<void> keepWindowContents() override;
    void warmUp(const QRect& devicePixels) override;

private:
    StillGrabber grabber_;
    QObject warmUpReceiver_;
};

} // namespace Platform
