#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

namespace TarvenaKit {

// The maker's welcome card: a band with the product's code, name and tagline, up to three
// gesture cards, a tip, a version line with the brand mark, and one closing button.
class BoasVindas {
public:
    struct Conteudo {
        QString titulo;
        QColor cor;
        QString nome;
        QString codigo;
        QString frase;
        std::vector<std::pair<QString, QString>> gestos; // only the first three are shown
        QString dica;
        QString versao;
        QString botao;
        QString aviso; // the notice after the version, a setting of the maker
    };

    static constexpr int kLargura = 520;
    static constexpr int kAltura = 364;

    // Closes a card already shown (without handing focus away from the new one), then builds and
    // shows a new one, focused.
    QWidget* mostrar(const Conteudo& conteudo);
    // The card when it is shown.
    QWidget* aberta() const;

    // The brand font at a pixel size: the one in our resources, else a heavy condensed system font.
    static QFont fonteDaMarca(int pixelSize);

    ~BoasVindas();

private:
    QPointer<QWidget> janela_;
};

// The maker's brand mark, drawn by us, width to height 4.387.
namespace MarcaTarvena {
inline constexpr double kProporcao = 4.387;
QPixmap clara(const QSize& size, qreal devicePixelRatio);
} // namespace MarcaTarvena

} // namespace TarvenaKit
