#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// The label colours and fonts of the menu rows, derived from the menu's own palette so the
// rows follow a light or dark desktop theme.
namespace TarvenaKit::CoresDaPlaca {
QColor secundaria(const QPalette& palette);  // secondary text: the text colour at half strength
QColor terciaria(const QPalette& palette);   // tertiary: dimmer still
QColor quaternaria(const QPalette& palette); // quaternary: a faint fill
QColor destaque(const QPalette& palette);    // the accent of controls

// A font of `pixels` pixels high: the sizes of the rows are pixel sizes, some of them halves.
QFont fonte(double pixels, QFont::Weight weight = QFont::Normal, bool monoespacada = false);
} // namespace TarvenaKit::CoresDaPlaca
