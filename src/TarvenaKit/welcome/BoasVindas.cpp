/*
 * Builds and shows a fixed-size welcome card in a window of its own, one at a time. Showing a card
 * retires the previous one, builds the content from the strings and colour given, centres the
 * window and puts the focus on its button. The button or a key closes the window, which then
 * deletes itself with its children, and the guarded pointer kept by the owner turns null. The
 * layout is measured from the bottom edge and turned into Qt's top-down coordinates as each piece
 * is placed.
 */
#include "welcome/BoasVindas.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace TarvenaKit {
namespace {

const QColor kOsso(237, 235, 230);
const QColor kPreto(11, 11, 12);
const QColor kCampo(94, 97, 82);
const QColor kFaixa(214, 211, 203);
const QColor kCartao(246, 245, 241);

// The colour comes in by value, so the shared constants keep their full opacity.
QColor comOpacidade(QColor c, double alpha)
{
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

QFont sistema(double pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont f = QApplication::font();
    // Font pixel sizes are whole numbers, so this rounds: 12.5 becomes 13 and 14 stays 14.
    f.setPixelSize(static_cast<int>(pixelSize + 0.5));
    f.setWeight(weight);
    return f;
}

QFont monoSemibold(int pixelSize)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::DemiBold);
    return f;
}

// A view that fills itself with one colour.
QWidget* bloco(QWidget* parent, const QRect& r, const QColor& cor)
{
    auto* w = new QWidget(parent);
    w->setGeometry(r);
    // A plain child widget does not paint its palette's background unless this is set.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
    return w;
}

// Positions are given from the bottom-left of the parent, y up, as the card is drawn.
QLabel* rotulo(QWidget* parent, const QString& texto, const QFont& font, const QColor& cor, double x, double yDeBaixo)
{
    auto* l = new QLabel(parent);
    // Plain text keeps angle brackets in a caller's string from being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(texto);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    l->adjustSize();
    // The font and text must be set and the label sized before this, since its height enters the
    // sum. In a parent 176 high, a label 20 high with yDeBaixo 26 gets its top at 130 and ends 26
    // above the bottom. The parent needs its final height by now, too.
    l->move(static_cast<int>(x), parent->height() - static_cast<int>(yDeBaixo) - l->height());
    return l;
}

// A flat button that paints its own face, so the platform style has no say in its look. Its width
// is measured once from the title, plus 16 on each side; a later change of text would not resize
// it.
class BotaoDaMarca final : public QPushButton {
public:
    BotaoDaMarca(const QString& titulo, QColor fundo, QColor letra, QWidget* parent)
        : QPushButton(titulo, parent), fundo_(fundo), letra_(letra)
    {
        setFont(sistema(13, QFont::DemiBold));
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        const int largura = QFontMetrics(font()).horizontalAdvance(titulo) + 32;
        setFixedSize(largura, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), isDown() ? comOpacidade(fundo_, 0.8) : fundo_);
        if (hasFocus()) {
            p.setPen(QPen(comOpacidade(letra_, 0.6), 1, Qt::DotLine));
            // A one-pixel outline reaches one pixel past the rectangle's width and height, so 4 on
            // the right and bottom matches 3 on the left and top.
            p.drawRect(rect().adjusted(3, 3, -4, -4));
        }
        p.setPen(letra_);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor fundo_;
    QColor letra_;
};

QWidget* construirConteudo(const BoasVindas::Conteudo& c, QWidget* janela)
{
    auto* raiz = new QWidget(janela);
    raiz->setFixedSize(BoasVindas::kLargura, BoasVindas::kAltura);
    raiz->setAutoFillBackground(true);
    QPalette pal = raiz->palette();
    pal.setColor(QPalette::Window, kOsso);
    raiz->setPalette(pal);
    // Tops below are h minus the distance from the bottom minus the height. The band gets 364 -
    // 188 - 176 = 0 and the strip 364 - 66 - 122 = 176, right under it, which leaves 66 for the
    // footer.
    const int h = BoasVindas::kAltura;

    // The band, 176 high at the top.
    QWidget* faixa = bloco(raiz, QRect(0, h - 188 - 176, 520, 176), c.cor);
    rotulo(faixa, c.codigo, monoSemibold(11), comOpacidade(kOsso, 0.8), 24, 118);
    rotulo(faixa, c.nome, BoasVindas::fonteDaMarca(46), kOsso, 22, 64);
    rotulo(faixa, c.frase, sistema(14), kOsso, 24, 26);
    auto* icone = new QLabel(faixa);
    icone->setGeometry(420, 176 - 46 - 76, 76, 76);
    // Asking with the device pixel ratio gives a sharp icon on dense screens.
    icone->setPixmap(QApplication::windowIcon().pixmap(QSize(76, 76), raiz->devicePixelRatioF()));

    // The strip of gesture cards.
    QWidget* tira = bloco(raiz, QRect(0, h - 66 - 122, 520, 122), kFaixa);
    const std::size_t n = std::min<std::size_t>(3, c.gestos.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Three cards of 172.6667 and two gaps of 1 make 520. Rounding both edges, not the width,
        // gives cards at 0, 174 and 347 with widths 173, 172 and 173, so the gaps stay one pixel
        // and the last card ends at 520.
        const double x = static_cast<double>(i) * 173.6667;
        QWidget* cartao = bloco(tira, QRect(static_cast<int>(x + 0.5), 122 - 1 - 120, 173, 120), kCartao);
        cartao->setFixedWidth(static_cast<int>(x + 172.6667 + 0.5) - static_cast<int>(x + 0.5));
        auto* atalho = new QLabel(cartao);
        atalho->setTextFormat(Qt::PlainText);
        // The spaces act as side padding inside the black background.
        atalho->setText(QLatin1Char(' ') + c.gestos[i].first + QLatin1Char(' '));
        atalho->setFont(monoSemibold(11));
        atalho->setAutoFillBackground(true);
        QPalette ap = atalho->palette();
        ap.setColor(QPalette::Window, kPreto);
        ap.setColor(QPalette::WindowText, kOsso);
        atalho->setPalette(ap);
        atalho->adjustSize();
        // The label's height cancels out, so the top is 14 for any font.
        atalho->move(14, 120 - (106 - atalho->height()) - atalho->height());
        auto* descricao = new QLabel(cartao);
        descricao->setTextFormat(Qt::PlainText);
        descricao->setWordWrap(true);
        descricao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        descricao->setText(c.gestos[i].second);
        descricao->setFont(sistema(12.5));
        QPalette dp = descricao->palette();
        dp.setColor(QPalette::WindowText, kPreto);
        descricao->setPalette(dp);
        // The description starts 8 below the shortcut: for a label 15 high, alto is 73 and the top
        // 37, while the label ends at 29. Text that needs more height is cut off.
        const int alto = 106 - atalho->height() - 18;
        descricao->setGeometry(14, 120 - 10 - alto, 145, alto);
    }

    rotulo(raiz, c.dica, sistema(12), kCampo, 20, 37);

    auto* marca = new QLabel(raiz);
    marca->setGeometry(20, h - 15 - 13, 57, 13);
    marca->setPixmap(MarcaTarvena::clara(QSize(57, 13), raiz->devicePixelRatioF()));
    // A pixmap has no text of its own for a screen reader.
    marca->setAccessibleName(QStringLiteral("Tarvena"));
    rotulo(raiz, c.versao + QStringLiteral(" · ") + c.aviso, sistema(11), comOpacidade(kCampo, 0.8), 87, 14);

    auto* botao = new BotaoDaMarca(c.botao, kPreto, kOsso, raiz);
    botao->move(500 - botao->width(), h - (66 - botao->height()) / 2 - botao->height());
    botao->setDefault(true);
    // With this set, the focused button turns Return into a click by itself; Cartao handles the
    // key when the focus is elsewhere.
    botao->setAutoDefault(true);
    // mostrar finds the button by this name to focus it, so both places must change together.
    botao->setObjectName(QStringLiteral("comecar"));
    QObject::connect(botao, &QPushButton::clicked, janela, &QWidget::close);
    return raiz;
}

// Return closes the card wherever the focus is inside it.
class Cartao final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }
};

} // namespace

QFont BoasVindas::fonteDaMarca(int pixelSize)
{
    // The font is registered once, on the first call, and a failure is remembered as well: an
    // empty family sends later calls to the fallback.
    static const QString familia = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/BebasNeue-Bold.otf"));
        const QStringList familias = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
        return familias.isEmpty() ? QString() : familias.first();
    }();
    QFont f;
    if (!familia.isEmpty()) {
        f = QFont(familia);
        f.setWeight(QFont::Bold);
    } else {
        f = QApplication::font();
        f.setWeight(QFont::Black);
        f.setStretch(QFont::Condensed);
    }
    f.setPixelSize(pixelSize);
    return f;
}

QWidget* BoasVindas::mostrar(const Conteudo& conteudo)
{
    if (janela_) {
        // Hidden, not closed: a close would hand focus away from the card about to show.
        QWidget* velha = janela_;
        velha->hide();
        velha->deleteLater();
    }
    // With the customize hint, the title bar offers only what is listed: a title and a close
    // button.
    auto* janela = new Cartao(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                                           Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowTitle(conteudo.titulo);
    janela->setObjectName(QStringLiteral("boasVindas"));
    QWidget* raiz = construirConteudo(conteudo, janela);
    janela->setFixedSize(raiz->size());
    // The card opens on the screen under the pointer, or on the primary one when the pointer is on
    // none. An available area of 1920 by 1040 at the origin has its centre at (959, 519), which
    // puts the card at (699, 337).
    if (const QScreen* tela = QGuiApplication::screenAt(QCursor::pos()) ? QGuiApplication::screenAt(QCursor::pos())
                                                                        : QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        janela->move(area.center() - QPoint(kLargura / 2, kAltura / 2));
    }
    janela_ = janela;
    janela->show();
    janela->raise();
    janela->activateWindow();
    // The search goes by the base type because BotaoDaMarca declares no meta-object of its own.
    if (auto* botao = janela->findChild<QPushButton*>(QStringLiteral("comecar")))
        botao->setFocus();
    return janela;
}

QWidget* BoasVindas::aberta() const
{
    // A hidden card counts as not open, even while it still exists.
    return janela_ && janela_->isVisible() ? janela_.data() : nullptr;
}

BoasVindas::~BoasVindas()
{
    // The window has no parent to delete it. After a close has deleted it the pointer is null, and
    // deleting null does nothing.
    delete janela_.data();
}

namespace MarcaTarvena {

QPixmap clara(const QSize& size, qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap starts with undefined content, so it must be cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Our mark: a solid square, a slanted bar and three steps, in ink on light backgrounds,
    // on a 4.387 by 1 grid.
    const double u = size.height();
    // Stretches the width only, so the mark fills the size exactly: 57 by 13 gives 57 / 57.031,
    // about 0.999. The height divides here and must be above zero.
    const double escala = size.width() / (kProporcao * u);
    p.scale(escala, 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kPreto);
    p.drawRect(QRectF(0, 0, u, u));
    QPainterPath barra;
    barra.moveTo(1.25 * u, u);
    barra.lineTo(1.65 * u, 0);
    barra.lineTo(2.0 * u, 0);
    barra.lineTo(1.6 * u, u);
    barra.closeSubpath();
    p.drawPath(barra);
    for (int i = 0; i < 3; ++i) {
        // The steps are a third, two thirds and all of the height, standing on the bottom edge.
        // The last ends at 2.3 + 1.4 + 0.55 = 4.25 heights, inside the 4.387.
        const double altura = u * (i + 1) / 3.0;
        p.drawRect(QRectF(2.3 * u + i * 0.7 * u, u - altura, 0.55 * u, altura));
    }
    return pixmap;
}

} // namespace MarcaTarvena

} // namespace TarvenaKit
