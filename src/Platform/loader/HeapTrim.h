#pragma once

#include <QObject>
#include <QTimer>

namespace Platform {

// Gives freed heap pages back to the system a moment after the program goes quiet: a closed
// editor, a copied capture or a finished reading otherwise leaves tens of megabytes free but
// resident inside the heap.
class HeapTrim final : public QObject {
public:
    // Call first thing in main(), before any thread starts: few arenas, since each worker thread
    // (grabs, readings, encoders) would otherwise keep a heap of its own.
    static void configureAllocator();

    // Watches the application's windows; trims `delayMs` after one closes or hides, and once
    // after start-up.
    explicit HeapTrim(QObject* parent, int delayMs = 2000);

    static void trimNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer timer_;
};

} // namespace Platform
