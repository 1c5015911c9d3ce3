#include "menu/TrayProtocol.h"
#include "app/AppDelegate.h"
#include "menu/StatusMenu.h"

#include <QSignalSpy>
#include <QWidgetAction>
#include <gtest/gtest.h>

using namespace Quilmo;

namespace {

// Rows as a host lists them: hidden ones left out, separators as "—", submenus by their title.
QStringList rows(const QMenu& m)
{
    QStringList out;
    for (QAction* a : m.actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return out;
}

} // namespace

TEST(TrayProtocol, BusMenuKeepsRowsInOrderDropsWidgetRowsAndStandsInForHiddenOnes)
{
    QMenu menu;
    auto* header = new QWidgetAction(&menu);
    header->setDefaultWidget(new QWidget);
    menu.addAction(header);
    menu.addSeparator();
    QAction* capture = menu.addAction(QStringLiteral("Capture"));
    QMenu* later = menu.addMenu(QStringLiteral("Later"));
    later->addAction(QStringLiteral("In 3 s"));
    menu.addSeparator();
    auto* footer = new QWidgetAction(&menu);
    footer->setDefaultWidget(new QWidget);
    menu.addAction(footer);
    menu.addSeparator();
    QAction* quit = menu.addAction(QStringLiteral("Quit"));
    quit->setObjectName(QStringLiteral("quit"));
    quit->setVisible(false);
    QAction* secret = menu.addAction(QStringLiteral("Hidden"));
    secret->setVisible(false);

    QMenu* copy = TrayProtocol::busMenu(menu, {QStringLiteral("quit")});
    EXPECT_EQ(copy->parent(), &menu);
    // Without the header and footer the source would start with a separator and have two in a row
    // before Quit. The first is dropped and the pair becomes one; "Hidden" was not named in the
    // call, so it stays out.
    EXPECT_EQ(rows(*copy), (QStringList{"Capture", "Later", "—", "Quit"}));
    QMenu* laterOnBus = copy->actions().at(1)->menu();
    ASSERT_NE(laterOnBus, nullptr);
    EXPECT_NE(laterOnBus, later);
    // The submenu is a separate QMenu, yet it holds the very same actions.
    EXPECT_EQ(laterOnBus->actions(), later->actions());
    later->menuAction()->setEnabled(false);
    EXPECT_FALSE(copy->actions().at(1)->isEnabled());

    // The rows are the menu's own: their state shows in both.
    capture->setEnabled(false);
    EXPECT_FALSE(copy->actions().at(0)->isEnabled());

    QSignalSpy quits(quit, &QAction::triggered);
    QAction* standIn = copy->findChild<QAction*>(QStringLiteral("quitStandIn"));
    ASSERT_NE(standIn, nullptr);
    standIn->trigger();
    EXPECT_EQ(quits.count(), 1);
}

TEST(TrayProtocol, StatusMenuOnTheBusListsTheCommandRowsAndQuit)
{
    AppDelegate controller{AppServices{nullptr, [] {}, [](int) {}}};
    std::unique_ptr<QMenu> menu = StatusMenu::build(controller);
    StatusMenu::willOpen(controller, *menu);
    QMenu* copy = TrayProtocol::busMenu(*menu, {QString::fromLatin1(StatusMenu::kQuit)});
    const QStringList listed = rows(*copy);
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.constLast(), QStringLiteral("Sair do Lumzo"));
    const QStringList inOrder{"Capturar tela", "Capturar área", "Capturar janela", "Capturar com atraso",
                              "Gravar tela…",  "Extrair texto", "Ler QR code",     "Abrir imagem…"};
    // Starting at -1 lets the first row sit at index 0. A missing row also yields -1, which is
    // never greater than previous, so absence fails like wrong order.
    qsizetype previous = -1;
    for (const QString& row : inOrder) {
        const qsizetype at = listed.indexOf(row);
        EXPECT_GT(at, previous) << qPrintable(row);
        previous = at;
    }
    EXPECT_FALSE(listed.contains(QString()));
    for (qsizetype i = 1; i < listed.size(); ++i)
        EXPECT_FALSE(listed[i] == QStringLiteral("—") && listed[i - 1] == listed[i]) << "two separators at " << i;
}
