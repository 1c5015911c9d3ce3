/*
 * Turns a glyph kept as vector shapes into an icon that is redrawn for each size, not stretched
 * from a bitmap. imagem wraps the glyph in an icon engine; whether Qt asks that engine for a
 * pixmap or to paint directly, the call ends in desenhar, which fits the glyph's page into the
 * target and lays a light rim under the dark ink.
 */
#include "menu/IconesDaBarra.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace Quilmo::IconesDaBarra {

namespace {
constexpr QColor kTinta{20, 20, 20};
constexpr QColor kAro{255, 255, 255, 210};

// Holds its own copy of the glyph, so an icon and its clones do not depend on the caller's object.
class Motor final : public QIconEngine {
public:
    Motor(Desenho desenho, double opacidade) : desenho_(std::move(desenho)), opacidade_(opacidade) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        desenhar(*painter, rect, desenho_, mode == QIcon::Disabled ? opacidade_ * 0.4 : opacidade_);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The size is logical: 22 × 22 at scale 2 makes 44 × 44 pixels, while the painter still
        // works in 22 × 22.
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }

    QIconEngine* clone() const override { return new Motor(desenho_, opacidade_); }
    QString key() const override { return QStringLiteral("IconesDaBarra"); }

private:
    Desenho desenho_;
    double opacidade_;
};
} // namespace

const Desenho& lumzo()
{
    static const Desenho desenho = [] {
        Desenho d;
        d.pagina = {18, 18};
        // Each moveTo starts a new subpath, so the brackets share one path with no lines between
        // them.
        const auto braco = [&](QPointF a, QPointF b, QPointF c) {
            d.tracos.moveTo(a);
            d.tracos.lineTo(b);
            d.tracos.lineTo(c);
        };
        braco({3, 6}, {3, 3}, {6, 3});
        braco({12, 3}, {15, 3}, {15, 6});
        braco({15, 12}, {15, 15}, {12, 15});
        braco({6, 15}, {3, 15}, {3, 12});
        d.preenchidos = {QRectF(7.5, 7.5, 3, 3)};
        return d;
    }();
    return desenho;
}

double ladoDoDesenho(double lado)
{
    // A side of 12 stays 12, 22 and 24 both give 16, and 48 gives 32.
    return std::max(std::min(lado, 16.0), lado * 2.0 / 3.0);
}

void desenhar(QPainter& painter, const QRectF& alvo, const Desenho& desenho, double opacidade)
{
    const double altura = ladoDoDesenho(std::min(alvo.width(), alvo.height()));
    // Height decides, width follows the page's proportions.
    const double largura = altura * desenho.pagina.width() / desenho.pagina.height();
    const QRectF caixa(alvo.center().x() - largura / 2, alvo.center().y() - altura / 2, largura, altura);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * opacidade);
    painter.translate(caixa.topLeft());
    painter.scale(largura / desenho.pagina.width(), altura / desenho.pagina.height());
    painter.setBrush(Qt::NoBrush);
    // Pen widths are in page units and scale with the glyph. The rim is 3 wide under ink of 1.5,
    // so 0.75 shows on each side of an arm; the rims all go down before the ink, so none covers
    // it.
    painter.setPen(QPen(kAro, 3.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(desenho.tracos);
    for (const QRectF& r : desenho.preenchidos)
        painter.drawRect(r);
    painter.setPen(QPen(kTinta, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(desenho.tracos);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTinta);
    for (const QRectF& r : desenho.preenchidos)
        painter.drawRect(r);
    painter.restore();
}

QIcon imagem(const Desenho& desenho, double opacidade)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new Motor(desenho, opacidade));
}

} // namespace Quilmo::IconesDaBarra
