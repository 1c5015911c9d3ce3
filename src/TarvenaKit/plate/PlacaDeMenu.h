#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QWidgetAction>
#include <functional>
#include <optional>

namespace TarvenaKit {

// The two custom rows that frame the status menu: a header with the application's icon, name,
// status dot and status line (and an optional switch), and a footer with text links and the
// maker's brand mark. Positions are those of rows drawn with the origin at the top left.
namespace PlacaDeMenu {

inline constexpr int largura = 300;
inline constexpr int alturaDoTopo = 50;
inline constexpr int alturaDoRodape = 26;

// The amber of a lit status dot.
QColor ambar();

// A link's text and the label read out for it.
struct Par {
    QString rotulo;
    QString frase;
};

QWidgetAction* topo(const QString& nome, bool ligado, const QString& linha,
                    const std::optional<QString>& rotuloDoInterruptor = std::nullopt,
                    const std::optional<QColor>& corDoSinal = std::nullopt, std::function<void()> aoAlternar = {},
                    QObject* dono = nullptr);

// A link whose callback is empty shows dimmed and does nothing.
QWidgetAction* rodape(const QString& marca, const Par& sobre, const Par& sair, std::function<void()> aoSobre,
                      std::function<void()> aoSair, QObject* dono = nullptr);

// A row of the menu. It is `largura` wide; in a menu made wider by its other rows it stretches,
// and what sits at the right end (the switch, the brand mark) keeps its distance from that end.
class Linha : public QWidget {
    Q_OBJECT
public:
    explicit Linha(int altura, QWidget* parent = nullptr);
    // Keeps `filho` `margem` points from the row's right end.
    void prenderADireita(QWidget* filho, int margem);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QPair<QWidget*, int>> aDireita_;
};

// The header's view: it paints the status dot itself, so the dot stays out of the
// accessibility tree.
class Topo : public Linha {
    Q_OBJECT
public:
    explicit Topo(QColor corDoSinal, QWidget* parent = nullptr);
    QColor corDoSinal() const { return cor_; }
    static QRect retanguloDoSinal() { return {53, alturaDoTopo - 12 - 7, 7, 7}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor cor_;
};

} // namespace PlacaDeMenu
} // namespace TarvenaKit
