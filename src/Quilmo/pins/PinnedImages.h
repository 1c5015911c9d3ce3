#pragma once

#include "screens/Screens.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Quilmo {

// The images pinned on screen, shared by the controller and every editor.
// Not built yet: pinning does nothing and focus is not handed back.
class PinnedImages : public QObject {
    Q_OBJECT
public:
    explicit PinnedImages(QObject* parent = nullptr);

    void pin(const QImage& image, const Platform::ScreenInfo* screen);
    // The open pin windows, oldest first.
    QList<QWidget*> panels() const;
    // Hands activation back to the window that was active before, unless a titled window of
    // ours is visible.
    void returnFocusIfIdle();
};

} // namespace Quilmo
