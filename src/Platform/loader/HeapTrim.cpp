#include "loader/HeapTrim.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <malloc.h>

namespace Platform {

namespace {
// Above this a block is its own mapping, returned on free: every image, canvas cache and PNG
// buffer of a capture. Images made on the grab thread and freed on another would otherwise sit in
// that thread's arena.
constexpr int kMapThreshold = 1024 * 1024;
// The main thread, the grab thread and the workers share these instead of one arena each.
constexpr int kArenas = 2;
} // namespace

void HeapTrim::configureAllocator()
{
    // Setting the threshold also turns its adaptive growth off.
    ::mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    ::mallopt(M_ARENA_MAX, kArenas);
}

void HeapTrim::trimNow()
{
    ::malloc_trim(0);
}

HeapTrim::HeapTrim(QObject* parent, int delayMs) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setInterval(delayMs);
    connect(&timer_, &QTimer::timeout, this, &HeapTrim::trimNow);
    QCoreApplication::instance()->installEventFilter(this);
    timer_.start();
}

bool HeapTrim::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if ((type == QEvent::Close || type == QEvent::Hide) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        timer_.start();
    return false;
}

} // namespace Platform
