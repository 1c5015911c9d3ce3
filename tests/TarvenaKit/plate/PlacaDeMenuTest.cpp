/*
 * Pins down the layout, colours, accessibility and click behaviour of the header and footer rows
 * of a menu, and of the switch in the header. The rows come as QWidgetActions; the tests reach
 * their parts by object name, compare geometry in logical pixels and check painted colours by
 * grabbing the widget. Menu and event loop are real in the link test, because the order of closing
 * and running an action matters there.
 */
#include "plate/PlacaDeMenu.h"
#include "plate/Interruptor.h"
#include "plate/Link.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace TarvenaKit;

namespace {
// The action owns its widget, so the returned pointer is valid only while the action lives.
QWidget* rowOf(QWidgetAction* action)
{
    return action->defaultWidget();
}

// Gives null when there is no such child, which the tests also use to show that a part is absent.
// The object names are thus part of what the rows must keep.
template <typename T = QWidget> T* part(QWidget* row, const char* name)
{
    return row->findChild<T*>(QString::fromLatin1(name));
}

// Takes a logical position and reads the device pixel there: at a ratio of 2, the point (56, 34)
// is read at (112, 68).
QColor pixelAt(QWidget* row, QPoint p)
{
    const QImage image = row->grab().toImage();
    const double scale = image.devicePixelRatio();
    return image.pixelColor(QPoint(qRound(p.x() * scale), qRound(p.y() * scale)));
}

// Allows a difference of up to 7 per channel for blending and rounding. Alpha is not compared.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
}
} // namespace

TEST(PlacaDeMenu, HeaderWithoutASwitch)
{
    // No parent is given, so the unique_ptr is the owner and deletes the row along with the
    // action.
    std::unique_ptr<QWidgetAction> action(PlacaDeMenu::topo("Lumzo", true, "Pronto para capturar"));
    QWidget* row = rowOf(action.get());
    EXPECT_EQ(row->size(), QSize(300, 50));
    // Bottom-left positions (12, 9), (52, 25), (66, 7) in a 50-high row.
    EXPECT_EQ(part(row, "icone")->geometry(), QRect(12, 9, 32, 32));
    // The top is the row height less the bottom position and the part's height: 50 - 25 - 17 = 8
    // here, 50 - 7 - 16 = 27 for the next.
    EXPECT_EQ(part(row, "nome")->geometry(), QRect(52, 8, 180, 17));
    EXPECT_EQ(part(row, "linha")->geometry(), QRect(66, 27, 220, 16));
    EXPECT_EQ(PlacaDeMenu::Topo::retanguloDoSinal(), QRect(53, 31, 7, 7));
    EXPECT_EQ(part(row, "interruptor"), nullptr);

    const QFont name = part(row, "nome")->font();
    EXPECT_EQ(name.pixelSize(), 13);
    EXPECT_EQ(name.weight(), QFont::DemiBold);
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // QFont takes whole pixel sizes only, so 11.5 pixels has to be set in points and is converted
    // back here. At 96 dpi it is 8.625 points.
    EXPECT_NEAR(part(row, "linha")->font().pointSizeF() * dpi / 72.0, 11.5, 0.01);
}

TEST(PlacaDeMenu, HeaderWithASwitch)
{
    bool toggled = false;
    std::unique_ptr<QWidgetAction> action(PlacaDeMenu::topo(
        "Lumzo", false, "Desligado", QStringLiteral("Ligar o Lumzo"), std::nullopt, [&] { toggled = true; }));
    QWidget* row = rowOf(action.get());
    // Narrower than the 220 without a switch: the line now ends at 66 + 170 = 236, before the
    // switch at 252.
    EXPECT_EQ(part(row, "linha")->width(), 170);
    auto* sw = part<Interruptor>(row, "interruptor");
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->geometry(), QRect(252, 15, 34, 20));
    EXPECT_EQ(sw->accessibleName(), QStringLiteral("Ligar o Lumzo"));
    EXPECT_FALSE(sw->ligado());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sw)->role(), QAccessible::CheckBox);

    // Without a label of its own the switch takes the program's name, so a screen reader still has
    // something to say.
    std::unique_ptr<QWidgetAction> unnamed(PlacaDeMenu::topo("Lumzo", true, "x", std::nullopt, std::nullopt, [] {}));
    EXPECT_EQ(part(rowOf(unnamed.get()), "interruptor")->accessibleName(), QStringLiteral("Lumzo"));
}

TEST(PlacaDeMenu, TheDotTakesTheGivenColourOrAmberWhenOn)
{
    // The centre of (53, 31, 7, 7) is (56, 34), far enough from the dot's edge to avoid its
    // smoothed pixels.
    const QPoint centre = PlacaDeMenu::Topo::retanguloDoSinal().center();
    struct Case {
        bool ligado;
        std::optional<QColor> cor;
        QColor expected;
    };
    const QColor green(40, 200, 60);
    // A given colour wins over the state: green stays green when off as well as when on.
    const Case cases[] = {{true, std::nullopt, PlacaDeMenu::ambar()}, {false, green, green}, {true, green, green}};
    for (const Case& c : cases) {
        std::unique_ptr<QWidgetAction> action(PlacaDeMenu::topo("Lumzo", c.ligado, "linha", std::nullopt, c.cor));
        // Holds for rows made by topo only; the footer's widget is reached as a plain QWidget.
        auto* row = static_cast<PlacaDeMenu::Topo*>(rowOf(action.get()));
        EXPECT_EQ(row->corDoSinal(), c.expected);
        // The getter alone would not show that the colour is really painted, so the pixel is read
        // too.
        EXPECT_TRUE(near(pixelAt(row, centre), c.expected)) << pixelAt(row, centre).name().toStdString();
    }
    EXPECT_EQ(PlacaDeMenu::ambar(), QColor(255, 159, 10));
    // Off: a dim colour, not amber.
    std::unique_ptr<QWidgetAction> off(PlacaDeMenu::topo("Lumzo", false, "linha"));
    EXPECT_FALSE(near(static_cast<PlacaDeMenu::Topo*>(rowOf(off.get()))->corDoSinal(), PlacaDeMenu::ambar()));
    EXPECT_LT(static_cast<PlacaDeMenu::Topo*>(rowOf(off.get()))->corDoSinal().alphaF(), 0.5);
}

TEST(PlacaDeMenu, ALongStatusLineIsCutAtTheEnd)
{
    const QString longLine = QStringLiteral("Falta liberar a Gravação de Tela e mais um bocado de texto que não cabe");
    std::unique_ptr<QWidgetAction> action(PlacaDeMenu::topo("Lumzo", false, longLine));
    auto* line = part<QLabel>(rowOf(action.get()), "linha");
    EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << line->text().toStdString();
    // Without the ellipsis the rest must be the unchanged beginning of the full text, so nothing
    // is cut from the middle.
    EXPECT_TRUE(longLine.startsWith(line->text().chopped(1)));
    EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), 220);
    // The shortening is for the eye only; assistive tools get the whole line.
    EXPECT_EQ(line->accessibleName(), longLine);
}

TEST(PlacaDeMenu, FooterLinksWithOneSeparatorBetweenAndTheBrandAtTheRight)
{
    std::unique_ptr<QWidgetAction> action(PlacaDeMenu::rodape(
        "TARVENA · TR-01", {"Sobre", "Sobre o Lumzo"}, {"Sair", "Sair do Lumzo"}, [] {}, [] {}));
    QWidget* row = rowOf(action.get());
    EXPECT_EQ(row->size(), QSize(300, 26));
    const QList<Link*> links = row->findChildren<Link*>();
    const QList<QLabel*> dots = row->findChildren<QLabel*>(QStringLiteral("separador"));
    ASSERT_EQ(links.size(), 2);
    ASSERT_EQ(dots.size(), 1);
    // Told apart by text, so the test does not depend on the order in which the children were
    // created.
    Link* about = links[0]->text() == QStringLiteral("Sobre") ? links[0] : links[1];
    Link* quit = about == links[0] ? links[1] : links[0];
    EXPECT_EQ(about->x(), 14);
    // A margin of 14 at the left, then 4 pixels on either side of the separator, whatever widths
    // the font gives.
    EXPECT_EQ(dots[0]->x(), 14 + about->width() + 4);
    EXPECT_EQ(quit->x(), dots[0]->x() + dots[0]->width() + 4);
    // Links, separator and brand end 4, 5 and 6 pixels above the bottom of the row.
    EXPECT_EQ(about->y(), 26 - 4 - about->height());
    EXPECT_EQ(dots[0]->y(), 26 - 5 - dots[0]->height());
    EXPECT_EQ(about->accessibleName(), QStringLiteral("Sobre o Lumzo"));
    EXPECT_EQ(quit->accessibleName(), QStringLiteral("Sair do Lumzo"));
    EXPECT_EQ(about->font().pixelSize(), 12);

    auto* brand = part<QLabel>(row, "marca");
    // 300 - 14 = 286: the same margin as at the left. After widening to 380 it is 366.
    EXPECT_EQ(brand->geometry().x() + brand->width(), 286);
    EXPECT_EQ(brand->y(), 26 - 6 - brand->height());
    // QFontInfo describes the font really in use, so a fallback that is not monospaced would fail
    // here.
    EXPECT_TRUE(QFontInfo(brand->font()).fixedPitch());
    EXPECT_EQ(brand->font().weight(), QFont::DemiBold);

    // In a menu that other rows make wider, the brand keeps its distance from the right end.
    row->show();
    // Qt holds back the resize event of a hidden widget, so the row had to be shown first for its
    // parts to move.
    row->resize(380, 26);
    EXPECT_EQ(brand->geometry().x() + brand->width(), 366);
    EXPECT_EQ(about->x(), 14);
}

TEST(PlacaDeMenu, AClickedLinkClosesTheMenuBeforeItsActionRuns)
{
    QMenu menu;
    bool menuWasOpen = true;
    int ran = 0;
    // The menu is the parent and owns this action. The first callback is left empty on purpose, to
    // get a link without an action.
    QWidgetAction* footer = PlacaDeMenu::rodape(
        "TARVENA · TR-01", {"Sobre", "Sobre o Lumzo"}, {"Sair", "Sair do Lumzo"}, {},
        [&] {
            ++ran;
            // Seen from inside the action, this tells whether the menu was still open when it ran.
            menuWasOpen = menu.isVisible();
        },
        &menu);
    menu.addAction(QStringLiteral("Capturar tela"));
    menu.addAction(footer);
    menu.popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    Link* quit = nullptr;
    Link* about = nullptr;
    // The conditional yields a reference to one of the two pointers, so any link that is not
    // "Sair" lands in about.
    for (Link* l : menu.findChildren<Link*>())
        (l->text() == QStringLiteral("Sair") ? quit : about) = l;
    ASSERT_TRUE(quit && about);

    // Without an action the link is dimmed and a click does nothing.
    EXPECT_FALSE(about->isEnabled());
    QTest::mouseClick(about, Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible());

    QTest::mouseClick(quit, Qt::LeftButton);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(ran, 0) << "the action runs after the menu has closed, on the next turn of the loop";
    // Delivers the queued call that the click left behind, in place of a turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, 0);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(menuWasOpen);
}

// A click must not flip the drawing by itself: the look follows the state passed at construction,
// and a new state needs a new switch.
TEST(PlacaDeMenu, ASwitchKeepsTheLookItWasMadeWith)
{
    Interruptor on(true);
    EXPECT_EQ(on.size(), QSize(34, 20));
    const QImage before = on.grab().toImage();
    // The knob sits at the right when on: white there, the track's colour at the left.
    const double s = before.devicePixelRatio();
    // Positions are logical, in a switch 34 wide and 20 high: x = 24 lies on the knob, x = 8 on
    // the bare track, both at mid-height.
    EXPECT_EQ(before.pixelColor(qRound(24 * s), qRound(10 * s)), QColor(Qt::white));
    EXPECT_NE(before.pixelColor(qRound(8 * s), qRound(10 * s)), QColor(Qt::white));
    QTest::mouseClick(&on, Qt::LeftButton);
    EXPECT_EQ(on.grab().toImage(), before);

    Interruptor off(false);
    const QImage offImage = off.grab().toImage();
    // Off puts the knob at the left, so x = 10 is white now.
    EXPECT_EQ(offImage.pixelColor(qRound(10 * s), qRound(10 * s)), QColor(Qt::white));
}
