#include "loader/HeapTrim.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <malloc.h>

namespace Platform {

namespace {
constexpr int kArenas = 2;
} // namespace

void HeapTrim::configureAllocator()
{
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
