/*
 * Checks how the language choice is stored, read back and offered in a menu. Each test works on
 * its own settings file in a temporary folder, writes through gravar or setValue, and reads the
 * choice with atual, mostly after reopening the file so that the stored form counts and not the
 * value in memory.
 */
#include "language/Idioma.h"
#include "settings/Preferences.h"

#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using TarvenaKit::Idioma;
namespace IdiomaDe = TarvenaKit::IdiomaDe;

namespace {

// A settings file that lives as long as the test's Store; dir is declared first because prefs
// takes its path from it.
struct Store {
    QTemporaryDir dir;
    std::unique_ptr<Platform::Preferences> prefs = std::make_unique<Platform::Preferences>(dir.filePath("p.ini"));
    // Reading back from the file, as the next start does.
    Platform::Preferences& reopened()
    {
        // The new object is built before the assignment destroys the old one, so pending values
        // have to be written out first. A reference from an earlier call dangles afterwards.
        prefs->sync();
        prefs = std::make_unique<Platform::Preferences>(dir.filePath("p.ini"));
        return *prefs;
    }
};

TEST(Idioma, ReadsTheStoredListByItsFirstEntry)
{
    // Only the first entry decides, and its region is ignored: "pt-PT" reads as Portuguese, while
    // "fr" gives automatic although "en" follows it. A value that is no list of languages, such as
    // 42, is automatic too.
    const struct {
        QVariant stored;
        Idioma expected;
    } cases[] = {
        {QVariant(), Idioma::automatico},       {QStringList{"pt-PT", "en"}, Idioma::portugues},
        {QStringList{"en-GB"}, Idioma::ingles}, {QStringList{"fr", "en"}, Idioma::automatico},
        {QStringList{}, Idioma::automatico},    {QVariant(42), Idioma::automatico},
    };
    for (const auto& c : cases) {
        Store s;
        // An invalid QVariant stands for a key that was never written.
        if (c.stored.isValid())
            s.prefs->setValue(IdiomaDe::kChave, c.stored);
        EXPECT_EQ(IdiomaDe::atual(s.reopened()), c.expected) << c.stored.toString().toStdString();
    }
}

TEST(Idioma, AOneEntryListSurvivesTheSettingsFile)
{
    // An INI file gives a one-entry list back as a plain string: it must still read as English.
    for (const Idioma i : {Idioma::portugues, Idioma::ingles, Idioma::automatico}) {
        Store s;
        IdiomaDe::gravar(i, *s.prefs);
        EXPECT_EQ(IdiomaDe::atual(s.reopened()), i);
    }
    Store s;
    IdiomaDe::gravar(Idioma::ingles, *s.prefs);
    // Automatic is stored as the absence of the key, so going back to it must remove the earlier
    // choice.
    IdiomaDe::gravar(Idioma::automatico, *s.prefs);
    EXPECT_FALSE(s.reopened().contains(IdiomaDe::kChave));
}

TEST(Idioma, TheLanguageInForceIsTheChoiceElseTheDesktops)
{
    Store s;
    // Nothing is stored yet, so the desktop's language passes through unchanged.
    EXPECT_EQ(IdiomaDe::linguaEmVigor(*s.prefs, "en"), "en");
    IdiomaDe::gravar(Idioma::portugues, *s.prefs);
    EXPECT_EQ(IdiomaDe::linguaEmVigor(*s.prefs, "en"), "pt_BR");
    IdiomaDe::gravar(Idioma::ingles, *s.prefs);
    EXPECT_EQ(IdiomaDe::linguaEmVigor(*s.prefs, "pt_BR"), "en");
}

TEST(Idioma, TheMenuChecksTheCurrentChoiceAndOnlyCallsBack)
{
    Store s;
    IdiomaDe::gravar(Idioma::ingles, *s.prefs);
    std::vector<Idioma> chosen;
    // Made without a parent, so the test owns the menu; chosen is declared earlier and outlives
    // the callback that refers to it.
    std::unique_ptr<QMenu> menu(IdiomaDe::itemDeMenu(
        "Idioma", "Automático", *s.prefs, [&](Idioma i) { chosen.push_back(i); }, nullptr));
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->title(), "Idioma");
    EXPECT_EQ(menu->actions()[0]->text(), "Automático");
    EXPECT_EQ(menu->actions()[1]->text(), "Português");
    EXPECT_EQ(menu->actions()[2]->text(), "English");
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(menu->actions()[2]->isChecked());
    menu->actions()[1]->trigger();
    EXPECT_EQ(chosen, std::vector<Idioma>{Idioma::portugues});
    // The kit writes nothing itself.
    EXPECT_EQ(IdiomaDe::atual(s.reopened()), Idioma::ingles);
}

} // namespace
