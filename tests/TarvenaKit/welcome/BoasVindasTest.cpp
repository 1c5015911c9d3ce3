/*
 * Builds the welcome card from sample content and checks its layout, how it is replaced and
 * closed, and the font behind the brand text. One helper feeds the first two tests, which differ
 * only in how many gestures they ask for.
 */
#include "welcome/BoasVindas.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using TarvenaKit::BoasVindas;

namespace {

BoasVindas::Conteudo content(int gestures)
{
    BoasVindas::Conteudo c{"Bem-vindo", QColor(15, 110, 104), "Lumzo",   "TR-01", "Frase", {},
                           "Dica",      "Versão 1",           "Começar", "notice"};
    // Gestures count from zero, so four of them give K0 to K3 and "gesture 3" is the first one
    // over the limit.
    for (int i = 0; i < gestures; ++i)
        c.gestos.push_back({QString("K%1").arg(i), QString("gesture %1").arg(i)});
    return c;
}

TEST(BoasVindas, TheCardShowsAtMostThreeGesturesAtItsFixedSize)
{
    BoasVindas card;
    QWidget* w = card.mostrar(content(4));
    EXPECT_EQ(w->size(), QSize(520, 364));
    QStringList texts;
    for (const QLabel* l : w->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains("gesture 2"));
    EXPECT_FALSE(texts.contains("gesture 3"));
    EXPECT_TRUE(texts.contains(" K0 "));
    const auto* button = w->findChild<QPushButton*>("comecar");
    ASSERT_NE(button, nullptr);
    // Placed at the right edge of the bottom row, vertically centred in its 66 points.
    EXPECT_EQ(button->geometry().right() + 1, 500);
    EXPECT_EQ(button->height(), 30);
    // The button's top is at 316: the 66-point row starts at 298, and (66 - 30) / 2 leaves 18
    // above and below.
    EXPECT_EQ(button->y(), 364 - 18 - 30);
}

TEST(BoasVindas, ReturnClosesAndShowingAgainReplacesTheCard)
{
    BoasVindas card;
    QPointer<QWidget> first = card.mostrar(content(3));
    QPointer<QWidget> second = card.mostrar(content(3));
    // No event loop runs here, so deferred deletions are delivered by hand before the pointers are
    // read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(card.aberta(), second.data());
    QTest::keyClick(second.data(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(card.aberta(), nullptr);
}

TEST(BoasVindas, TheBrandFontComesFromOurResources)
{
    const QFont f = BoasVindas::fonteDaMarca(46);
    EXPECT_EQ(f.pixelSize(), 46);
    // QFontInfo reports the font actually matched, while QFont would just repeat the family
    // requested.
    EXPECT_TRUE(QFontInfo(f).family().contains("Bebas", Qt::CaseInsensitive)) << QFontInfo(f).family().toStdString();
}

} // namespace
