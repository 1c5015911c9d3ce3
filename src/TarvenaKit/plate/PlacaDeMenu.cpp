/*
 * Builds the menu's header and footer as widgets wrapped in QWidgetAction, ready to be added to a
 * menu. topo and rodape place their children by fixed coordinates in a row 300 wide, and Linha
 * moves the children registered with prenderADireita whenever the row's width changes. Colours are
 * taken from the application's QMenu palette when a row is built, because the row has no menu as
 * its parent yet.
 */
#include "plate/PlacaDeMenu.h"

#include "plate/CoresDaPlaca.h"
#include "plate/Interruptor.h"
#include "plate/Link.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>

namespace TarvenaKit::PlacaDeMenu {

namespace {
// The rows' geometry is given with the origin at the bottom left, y up; the widgets' origin is
// the top left.
QRect aPartirDeBaixo(int alturaDaLinha, int x, int y, int w, int h)
{
    return {x, alturaDaLinha - y - h, w, h};
}

// The label belongs to `pai`. Plain text is forced so that markup in a name or status line shows
// as typed, and without `cor` the label keeps the palette it inherits.
QLabel* rotulo(QWidget* pai, const QString& texto, const QFont& font, std::optional<QColor> cor)
{
    auto* label = new QLabel(texto, pai);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    if (cor) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *cor);
        label->setPalette(palette);
    }
    return label;
}

// The action takes ownership of `vista`, so deleting the action deletes the row. With a null
// `dono` the action has no parent, and its owner is whoever receives it.
QWidgetAction* acaoCom(QWidget* vista, QObject* dono, const QString& nomeAcessivel)
{
    auto* action = new QWidgetAction(dono);
    action->setDefaultWidget(vista);
    // What a screen reader reads for the row as a whole.
    action->setText(nomeAcessivel);
    return action;
}

// The size is in logical pixels: at a scale of 2 the icon is asked for 64 × 64 device pixels.
// Without a window icon the pixmap is empty and its place stays blank.
QPixmap iconeDoAplicativo(qreal escala)
{
    const QIcon icon = QApplication::windowIcon();
    return icon.isNull() ? QPixmap() : icon.pixmap(QSize(32, 32), escala);
}
} // namespace

QColor ambar()
{
    return QColor::fromRgbF(1.0f, 159.0f / 255.0f, 10.0f / 255.0f, 1.0f);
}

// Only the height is fixed; the width is a minimum, which lets a wider menu stretch the row.
Linha::Linha(int altura, QWidget* parent) : QWidget(parent)
{
    setMinimumWidth(largura);
    setFixedHeight(altura);
    resize(largura, altura);
}

// `filho` needs its final size and y beforehand, since only x is worked out here. The switch, 34
// wide with margin 14, lands at 300 - 14 - 34 = 252, and at 312 in a row of 360. The list holds
// plain pointers, so `filho` must exist for as long as the row can be resized.
void Linha::prenderADireita(QWidget* filho, int margem)
{
    aDireita_.append({filho, margem});
    filho->move(width() - margem - filho->width(), filho->y());
}

void Linha::resizeEvent(QResizeEvent* event)
{
    for (const auto& [filho, margem] : aDireita_)
        filho->move(width() - margem - filho->width(), filho->y());
    QWidget::resizeEvent(event);
}

Topo::Topo(QColor corDoSinal, QWidget* parent) : Linha(alturaDoTopo, parent), cor_(corDoSinal) {}

void Topo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(cor_);
    painter.drawEllipse(QRectF(retanguloDoSinal()));
}

QWidgetAction* topo(const QString& nome, bool ligado, const QString& linha,
                    const std::optional<QString>& rotuloDoInterruptor, const std::optional<QColor>& corDoSinal,
                    std::function<void()> aoAlternar, QObject* dono)
{
    const QPalette palette = QApplication::palette("QMenu");
    // An explicit colour wins over the on/off state; otherwise the dot is amber when on and faint
    // when off.
    const QColor sinal = corDoSinal ? *corDoSinal : ligado ? ambar() : CoresDaPlaca::terciaria(palette);
    auto* row = new Topo(sinal);
    row->setObjectName(QStringLiteral("placaTopo"));

    auto* icone = new QLabel(row);
    icone->setObjectName(QStringLiteral("icone"));
    icone->setGeometry(aPartirDeBaixo(alturaDoTopo, 12, 9, 32, 32));
    icone->setPixmap(iconeDoAplicativo(row->devicePixelRatioF()));
    icone->setScaledContents(false);
    icone->setAlignment(Qt::AlignCenter);

    QLabel* nomeLabel = rotulo(row, nome, CoresDaPlaca::fonte(13, QFont::DemiBold), std::nullopt);
    nomeLabel->setObjectName(QStringLiteral("nome"));
    nomeLabel->setGeometry(aPartirDeBaixo(alturaDoTopo, 52, 25, 180, 17));

    // With a switch the line ends at 66 + 170 = 236, clear of the switch at 252; without one it
    // may run to 286.
    const int larguraDaLinha = aoAlternar ? 170 : 220;
    const QFont fonteDaLinha = CoresDaPlaca::fonte(11.5);
    const QString cortada = QFontMetrics(fonteDaLinha).elidedText(linha, Qt::ElideRight, larguraDaLinha);
    QLabel* linhaLabel = rotulo(row, cortada, fonteDaLinha, CoresDaPlaca::secundaria(palette));
    linhaLabel->setObjectName(QStringLiteral("linha"));
    // The label holds the shortened text, so the full line is kept for screen readers and, if
    // something was cut, for the tooltip.
    linhaLabel->setAccessibleName(linha);
    if (cortada != linha)
        linhaLabel->setToolTip(linha);
    linhaLabel->setGeometry(aPartirDeBaixo(alturaDoTopo, 66, 7, larguraDaLinha, 16));

    if (aoAlternar) {
        auto* chave = new Interruptor(ligado, row);
        chave->setObjectName(QStringLiteral("interruptor"));
        chave->move(286 - chave->width(), (alturaDoTopo - chave->height()) / 2);
        row->prenderADireita(chave, largura - 286);
        chave->setAccessibleName(rotuloDoInterruptor ? *rotuloDoInterruptor : nome);
        chave->acao = std::move(aoAlternar);
    }
    return acaoCom(row, dono, nome + QStringLiteral(" — ") + linha);
}

QWidgetAction* rodape(const QString& marca, const Par& sobre, const Par& sair, std::function<void()> aoSobre,
                      std::function<void()> aoSair, QObject* dono)
{
    const QPalette palette = QApplication::palette("QMenu");
    auto* row = new Linha(alturaDoRodape);
    row->setObjectName(QStringLiteral("placaRodape"));

    // x runs from left to right: each piece is placed at x, then x moves on by its width plus a
    // gap of 4. The separator comes before a link other than the first, so none trails at the end.
    int x = 14;
    const std::pair<const Par*, std::function<void()>*> pares[] = {{&sobre, &aoSobre}, {&sair, &aoSair}};
    bool primeiro = true;
    for (const auto& [par, acao] : pares) {
        if (!primeiro) {
            QLabel* ponto =
                rotulo(row, QStringLiteral("\u00B7"), CoresDaPlaca::fonte(12), CoresDaPlaca::terciaria(palette));
            ponto->setObjectName(QStringLiteral("separador"));
            ponto->adjustSize();
            ponto->move(x, alturaDoRodape - 5 - ponto->height());
            x += ponto->width() + 4;
        }
        primeiro = false;
        auto* link = new Link(par->rotulo, std::move(*acao), row);
        link->setObjectName(QStringLiteral("link"));
        link->setAccessibleName(par->frase);
        link->move(x, alturaDoRodape - 4 - link->height());
        x += link->width() + 4;
    }

    QLabel* marcaLabel =
        rotulo(row, marca, CoresDaPlaca::fonte(10.5, QFont::DemiBold, true), CoresDaPlaca::secundaria(palette));
    marcaLabel->setObjectName(QStringLiteral("marca"));
    // The size must be settled before the width is used to line the mark up with the right edge.
    marcaLabel->adjustSize();
    marcaLabel->move(286 - marcaLabel->width(), alturaDoRodape - 6 - marcaLabel->height());
    row->prenderADireita(marcaLabel, largura - 286);
    return acaoCom(row, dono, marca);
}

} // namespace TarvenaKit::PlacaDeMenu
