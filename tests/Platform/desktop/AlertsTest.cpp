#include "desktop/Alerts.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

// Texts that reach an alert may come from outside (file names, engine messages): neither the main
// nor the informative text may be read as markup or offer a link.
TEST(MessageBoxAlerts, EveryTextIsPlain)
{
    Platform::AlertRequest alert;
    alert.message = QStringLiteral("<b>relatorio</b>.png");
    alert.informativeText = QStringLiteral("<a href=\"https://example.com\">abrir</a> <i>x</i>");
    alert.buttons = {QStringLiteral("Salvar"), QStringLiteral("Cancelar"), QStringLiteral("Apagar")};
    alert.destructiveIndex = 2;

    QList<QPushButton*> buttons;
    const auto box = Platform::MessageBoxAlerts::build(alert, buttons);
    QStringList shown;
    for (const QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue; // the icon
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        EXPECT_FALSE(label->openExternalLinks());
        shown << label->text();
    }
    EXPECT_TRUE(shown.contains(alert.message));
    EXPECT_TRUE(shown.contains(alert.informativeText));

    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0]->text(), "Salvar");
    EXPECT_EQ(box->defaultButton(), buttons[0]);
    EXPECT_EQ(box->buttonRole(buttons[2]), QMessageBox::DestructiveRole);
}
