#include "pins/PinnedImages.h"

namespace Quilmo {
PinnedImages::PinnedImages(QObject* parent) : QObject(parent) {}
void PinnedImages::pin(const QImage&, const Platform::ScreenInfo*) {}
QList<QWidget*> PinnedImages::panels() const { return {}; }
void PinnedImages::returnFocusIfIdle() {}
} // namespace Quilmo
