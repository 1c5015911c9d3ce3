#pragma once

#include <QIcon>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace Quilmo::IconesDaBarra {

// A panel glyph as vector shapes on its own page (top-left origin, y down): stroked arms and
// filled squares, in one ink.
struct Desenho {
    QSizeF pagina;
    QPainterPath tracos;       // stroked 1.5 wide, square caps, miter joins
    QList<QRectF> preenchidos; // filled
};

// The product's viewfinder: four corner brackets and a dot, on an 18 × 18 page.
const Desenho& lumzo();

// The glyph's size inside a panel slot of `lado` pixels (logical): 16 on the usual 22–24
// panels, two thirds of a taller panel, all of a smaller one.
double ladoDoDesenho(double lado);

// Draws the glyph centred in `alvo` at `opacidade`. Tray icons on Linux are not recoloured to
// the panel, so the dark ink gets a light rim that reads on light and dark panels alike.
void desenhar(QPainter& painter, const QRectF& alvo, const Desenho& desenho, double opacidade);

// A panel icon drawn on demand at whatever size and scale the panel asks for.
QIcon imagem(const Desenho& desenho, double opacidade);

} // namespace Quilmo::IconesDaBarra
