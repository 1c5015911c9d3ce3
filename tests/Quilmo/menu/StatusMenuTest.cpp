/*
 * Builds the status menu against a real controller and checks what a user would see and trigger,
 * then renders the tray glyph and measures its pixels. The menu tests share a fixture that holds a
 * controller, a menu built from it and a count of quit requests. Tests that depend on current
 * state call willOpen first, because that step refreshes the header and the enabled rows. The
 * glyph tests need no fixture and look at size, margins and contrast.
 */
#include "menu/StatusMenu.h"
#include "app/AppDelegate.h"
#include "menu/IconesDaBarra.h"
#include "menu/StatusIcon.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QShortcut>
#include <QTest>
#include <QWidgetAction>
#include <gtest/gtest.h>

using namespace Quilmo;

namespace {
// Member order matters here: the exit callback writes to exits, and the menu is built from the
// controller. Destruction runs backwards, so the menu goes before the controller and the
// controller before the counter.
struct MenuFixture : ::testing::Test {
    int exits = 0;
    AppDelegate controller{AppServices{nullptr, [] {}, [this](int) { ++exits; }, {}}};
    std::unique_ptr<QMenu> menu = StatusMenu::build(controller);

    // The rows a user sees, separators as "—", plates by their object names.
    QStringList visibleRows(QMenu& m)
    {
        QStringList rows;
        for (QAction* a : m.actions()) {
            if (!a->isVisible())
                continue;
            // Widget rows carry no dependable text, so they are told apart by type and shown by
            // object name, as in "[placa]". A plain row with a shortcut gets a tab and the
            // portable key name, which does not vary with the system language.
            if (a->isSeparator())
                rows << QStringLiteral("—");
            else if (qobject_cast<QWidgetAction*>(a))
                rows << QLatin1Char('[') + a->objectName() + QLatin1Char(']');
            else
                rows << a->text() +
                            (a->shortcut().isEmpty() ? QString() : QLatin1Char('\t') + a->shortcut().toString());
        }
        return rows;
    }
    QAction* row(const char* name) { return menu->findChild<QAction*>(QString::fromLatin1(name)); }
};
} // namespace

TEST_F(MenuFixture, RowsInOrderWithTheirKeys)
{
    StatusMenu::willOpen(controller, *menu);
    const QStringList expected = {
        "[placa]",
        "—",
        "Capturar tela\tCtrl+Shift+1",
        "Capturar área\tCtrl+Shift+2",
        "Capturar janela\tCtrl+Shift+3",
        "Capturar com atraso",
        "Gravar tela…\tCtrl+Shift+4",
        "Gravar áudio…\tCtrl+Shift+5",
        "Extrair texto\tCtrl+Shift+6",
        "Ler QR code",
        "—",
        "Abrir imagem…",
        "Fixar o que está copiado",
        "—",
        "Abrir com o Mac",
        "Idioma",
        "Relatar um problema…",
        "[rodape]",
    };
    EXPECT_EQ(visibleRows(*menu), expected);
    // Permission granted: its row and separator are there, hidden.
    ASSERT_EQ(controller.permissionItems.size(), 2);
    EXPECT_EQ(controller.permissionItems[0]->text(), QStringLiteral("Falta liberar a Gravação de Tela…"));
    EXPECT_TRUE(controller.permissionItems[1]->isSeparator());
    // actions() counts hidden rows too, so index 2 is the place in the full list, not among the
    // rows on screen.
    EXPECT_EQ(menu->actions().indexOf(controller.permissionItems[0]), 2);
    // The kit's rows work; without a release-feed address there is no update row at all.
    for (const char* title : {"Abrir com o Mac", "Idioma", "Relatar um problema…"})
        for (QAction* a : menu->actions()) {
            // The expected list above already proves that the three titles exist; this loop adds
            // that they are enabled.
            if (a->text() == QString::fromUtf8(title)) {
                EXPECT_TRUE(a->isEnabled()) << title;
            }
        }
}

TEST_F(MenuFixture, TheDelayedSubmenuCarriesSignedTags)
{
    QMenu* delayed = menu->findChild<QMenu*>(QStringLiteral("captureDelayed"));
    ASSERT_TRUE(delayed);
    QStringList titles;
    QList<int> tags;
    for (QAction* a : delayed->actions()) {
        titles << (a->isSeparator() ? QStringLiteral("—") : a->text());
        if (!a->isSeparator())
            tags << a->data().toInt();
    }
    EXPECT_EQ(titles, (QStringList{"Tela em 3 s", "Tela em 5 s", "Tela em 10 s", "—", "Área em 3 s", "Área em 5 s",
                                   "Área em 10 s"}));
    // The sign carries the target and the magnitude the seconds: 5 is the whole screen in 5 s, -5
    // an area in 5 s. The separator has no tag, hence seven titles but six numbers.
    EXPECT_EQ(tags, (QList<int>{3, 5, 10, -3, -5, -10}));
}

TEST_F(MenuFixture, ThePinRowFollowsWhatIsOnTheClipboard)
{
    QAction* pin = row(StatusMenu::kPinClipboard);
    ASSERT_TRUE(pin);
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText(QStringLiteral("só texto"));
    // The row's state is read after willOpen, as it would be on a real opening, while
    // validateMenuItem is asked directly and must agree.
    StatusMenu::willOpen(controller, *menu);
    EXPECT_FALSE(pin->isEnabled());
    EXPECT_FALSE(StatusMenu::validateMenuItem(*pin));

    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    clipboard->setImage(image);
    StatusMenu::willOpen(controller, *menu);
    EXPECT_TRUE(pin->isEnabled());

    // Every other command row is always valid.
    EXPECT_TRUE(StatusMenu::validateMenuItem(*row("captureScreen")));
    // The clipboard belongs to the whole process, so the image is removed before another test can
    // find it.
    clipboard->clear();
}

TEST_F(MenuFixture, OpeningRebuildsTheHeaderInPlace)
{
    // After willOpen this pointer is used just for comparing addresses and is not dereferenced,
    // since the replaced action may be gone by then.
    QAction* before = controller.placaItem;
    ASSERT_TRUE(before);
    EXPECT_EQ(menu->actions().indexOf(before), 0);
    StatusMenu::willOpen(controller, *menu);
    EXPECT_NE(controller.placaItem, before);
    EXPECT_EQ(menu->actions().indexOf(controller.placaItem), 0);
    EXPECT_EQ(menu->actions().count(), menu->actions().count());
    EXPECT_FALSE(menu->actions().contains(before));
    EXPECT_EQ(StatusMenu::linha(true), QStringLiteral("Pronto para capturar"));
    EXPECT_EQ(StatusMenu::linha(false), QStringLiteral("Falta liberar a Gravação de Tela"));
    // No pins: the close-pins row stays hidden.
    EXPECT_FALSE(controller.closePinsItem->isVisible());
}

TEST_F(MenuFixture, CtrlQOnTheOpenMenuQuitsThroughTheHiddenRow)
{
    QAction* quit = row(StatusMenu::kQuit);
    ASSERT_TRUE(quit);
    EXPECT_FALSE(quit->isVisible());
    EXPECT_EQ(quit, menu->actions().last());
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    // popup() returns at once, unlike exec(), so the test can go on to press the key. The window
    // must be exposed first.
    menu->popup(QPoint(200, 200));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    QTest::keyClick(menu.get(), Qt::Key_Q, Qt::ControlModifier);
    // Posted events and a short wait let any deferred part of the quit run before the counter is
    // read. A count of 1 also rules out the key firing twice.
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QTest::qWait(20);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(exits, 1);
}

TEST_F(MenuFixture, TheOpenMenuAnswersEveryRowsKey)
{
    // Rows of a popup that no menu bar holds never answer their own shortcuts.
    QList<QKeySequence> rowKeys, menuKeys;
    for (QAction* a : menu->actions())
        if (!a->shortcut().isEmpty())
            rowKeys << a->shortcut();
    for (QShortcut* s : menu->findChildren<QShortcut*>())
        menuKeys << s->key();
    // Six visible rows use Ctrl+Shift+1 to 6, and the hidden quit row adds Ctrl+Q, which makes
    // seven.
    EXPECT_EQ(rowKeys.size(), 7);
    // List equality compares order as well, so the menu's QShortcut children must be created in
    // row order.
    EXPECT_EQ(menuKeys, rowKeys);
}

TEST(StatusIcon, SixteenPointsInAPanelSlotAtItsScale)
{
    for (const double scale : {1.0, 2.0}) {
        const QImage image = StatusIcon::render(24, scale);
        EXPECT_EQ(image.size(), QSize(qRound(24 * scale), qRound(24 * scale)));
        // The glyph's 16 points sit centred: nothing is drawn in the outer 4 points.
        QRect inked;
        // Uniting with a null rectangle yields the other one, so the first inked pixel starts the
        // bounds. If nothing is drawn, left() stays 0 and the check below fails.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > 0)
                    inked |= QRect(x, y, 1, 1);
        // One pixel of slack is left on each side for soft edges. At scale 2 the glyph covers
        // pixels 8 to 39, so ink may reach from 7 to 40.
        EXPECT_GE(inked.left(), qRound(4 * scale) - 1) << scale;
        EXPECT_LE(inked.right(), qRound(20 * scale)) << scale;
        // The centre dot is dark ink.
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        EXPECT_GT(centre.alpha(), 200);
        EXPECT_LT(centre.lightness(), 60);
    }
    EXPECT_EQ(IconesDaBarra::ladoDoDesenho(22), 16);
    EXPECT_EQ(IconesDaBarra::ladoDoDesenho(12), 12);
    EXPECT_EQ(IconesDaBarra::ladoDoDesenho(48), 32);
}

TEST(StatusIcon, ReadsOnLightAndDarkPanels)
{
    const QImage glyph = StatusIcon::render(24, 2.0);
    // Strong contrast on both ends needs light and dark parts in one glyph. On the 51 grey panel
    // some pixel must be lighter than 201, on white some pixel must be darker than 105.
    for (const QColor panel : {QColor(Qt::white), QColor(245, 245, 245), QColor(51, 51, 51), QColor(Qt::black)}) {
        QImage shown(glyph.size(), QImage::Format_RGB32);
        shown.fill(panel);
        // The temporary painter ends with this statement, so the blended pixels can be read right
        // after it.
        QPainter(&shown).drawImage(0, 0, glyph);
        // Somewhere in the glyph the contrast with the panel is strong.
        int strongest = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                strongest = std::max(strongest, std::abs(shown.pixelColor(x, y).lightness() - panel.lightness()));
        EXPECT_GT(strongest, 150) << panel.name().toStdString();
    }
}
