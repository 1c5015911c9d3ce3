/*
 * Installs Brazilian Portuguese on the running application and checks that both Qt's own dialogs
 * and the program's texts follow. The fixture remembers which translators hung on the application
 * before the test and removes the added ones afterwards. The dialogs are real widgets that are
 * never shown; their texts are read from their child buttons and labels.
 */
#include "app/Translations.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace Quilmo;

namespace {

// Installs a language for one test and takes it away again, so later tests read the sources.
struct LanguageFixture : ::testing::Test {
    // Filled while the fixture is constructed, before the test body runs, so translators that were
    // already there survive TearDown.
    QList<QTranslator*> before = qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);

    void TearDown() override
    {
        // Finds only direct children of the application; a translator with another parent would
        // stay installed for later tests.
        for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
            if (!before.contains(t)) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
    }
};

// Button texts come first, then labels. The mnemonic mark is dropped, so "&Cancelar" compares
// equal to "Cancelar".
QStringList texts(const QWidget& dialog)
{
    QStringList out;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        out << b->text().remove(QLatin1Char('&'));
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        out << l->text().remove(QLatin1Char('&'));
    return out;
}

} // namespace

TEST_F(LanguageFixture, PortugueseInterfaceGetsQtsOwnDialogsInPortuguese)
{
    // Stops here, so that a missing Qt package is not mistaken for a wrong translation.
    ASSERT_FALSE(Translations::qtFile(QStringLiteral("pt_BR")).isEmpty())
        << "Qt's translations are not installed (qt6-translations-l10n)";
    Translations::install(*QCoreApplication::instance(), QStringLiteral("pt_BR"));

    QFileDialog save(nullptr, QString(), QString());
    // A native dialog would have no Qt child widgets for texts() to read.
    save.setOptions(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList saveTexts = texts(save);
    EXPECT_TRUE(saveTexts.contains(QStringLiteral("Salvar"))) << saveTexts.join(u'|').toStdString();
    EXPECT_TRUE(saveTexts.contains(QStringLiteral("Cancelar"))) << saveTexts.join(u'|').toStdString();
    EXPECT_TRUE(saveTexts.contains(QStringLiteral("Procurar em:"))) << saveTexts.join(u'|').toStdString();

    QColorDialog colour;
    colour.setOptions(QColorDialog::DontUseNativeDialog);
    const QStringList colourTexts = texts(colour);
    EXPECT_TRUE(colourTexts.contains(QStringLiteral("Cores básicas"))) << colourTexts.join(u'|').toStdString();
    EXPECT_TRUE(colourTexts.contains(QStringLiteral("Cancelar"))) << colourTexts.join(u'|').toStdString();
}

TEST_F(LanguageFixture, OwnTranslationsComeFromTheResourcesWhenNotInstalled)
{
    // The test binary is not installed: its own texts come from the compiled-in files.
    EXPECT_TRUE(Translations::ownFiles(Translations::installedFolder(), QStringLiteral("pt_BR")).isEmpty());
    const QStringList compiled = Translations::ownFiles(QStringLiteral(":/translations"), QStringLiteral("pt_BR"));
    EXPECT_TRUE(compiled.contains(QStringLiteral(":/translations/menu_pt_BR.qm"))) << compiled.join(u'|').toStdString();
    Translations::install(*QCoreApplication::instance(), QStringLiteral("pt_BR"));
    // The source text is itself Portuguese but differs from the translation, so falling back to
    // the source would fail here.
    EXPECT_EQ(QCoreApplication::translate("Lumzo", "Abrir com o Mac"), QStringLiteral("Abrir ao entrar na sessão"));
}
