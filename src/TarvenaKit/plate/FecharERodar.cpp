#include "plate/FecharERodar.h"

#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

namespace TarvenaKit {

void fecharERodar(QWidget* vista, std::function<void()> acao)
{
    // The outermost menu: closing it ends the whole menu, as a click elsewhere would.
    QMenu* menu = nullptr;
    for (QWidget* w = vista; w; w = w->parentWidget())
        if (auto* m = qobject_cast<QMenu*>(w))
            menu = m;
    if (menu)
        menu->close();
    if (acao)
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(acao), Qt::QueuedConnection);
}

} // namespace TarvenaKit
