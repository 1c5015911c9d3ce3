/*
 * Delivers mouse events before returning, so a test can check their effect on its next line.
 */
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace EditorTest {

// Mouse events sent straight to a widget, so no window manager or real pointer is involved.
inline void mouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons held)
{
    // As in Qt's own events, a move names no button of its own and only tells which are held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// With 4 steps the moves land at 1/4, 2/4, 3/4 and 4/4 of the way, so the last one already reaches
// the end point. Passing false for release stops mid-drag with the button down.
inline void drag(QWidget* widget, QPointF from, QPointF to, int steps = 4, bool release = true)
{
    mouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        mouse(widget, QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::LeftButton);
    if (release)
        mouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

inline void click(QWidget* widget, QPointF at)
{
    mouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

} // namespace EditorTest
