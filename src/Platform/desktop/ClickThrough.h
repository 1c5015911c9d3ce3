#pragma once

class QWidget;

namespace Platform::ClickThrough {

// Gives a shown top-level widget an empty input shape (X) or input region (Wayland), so pointer
// events go to whatever lies beneath it. Complements Qt::WindowTransparentForInput, which leaves
// the shape to the toolkit's mood (a later setMask or re-creation) and is ignored on Wayland.
void apply(QWidget* topLevel);

} // namespace Platform::ClickThrough
