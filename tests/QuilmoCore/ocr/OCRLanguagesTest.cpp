/*
 * Checks how the languages an engine supports are narrowed to Portuguese and then English, and
 * that the standard options carry that choice with correction off. Each language contributes at
 * most one tag: the exact one if present, otherwise the first with the right prefix.
 */
#include "ocr/OCRLanguages.h"
#include "ocr/OCROptions.h"

#include <gtest/gtest.h>

namespace {

struct ChooseCase {
    // Becomes part of the test's name, so it must be unique and hold no spaces or hyphens.
    const char* name;
    QStringList supported;
    QStringList expected;
};

class ChooseCases : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(ChooseCases, PicksPortugueseThenEnglish)
{
    EXPECT_EQ(QuilmoCore::OCRLanguages::choose(GetParam().supported), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ChooseCases,
    ::testing::Values(ChooseCase{"empty", {}, {}},
                      ChooseCase{"portugueseFirstWhateverTheOrder", {"en-US", "pt-BR"}, {"pt-BR", "en-US"}},
                      ChooseCase{"exactBeatsEarlierPrefix", {"pt-PT", "pt-BR"}, {"pt-BR"}},
                      ChooseCase{"firstPrefixMatchWins", {"pt-PT", "en-GB", "en-AU"}, {"pt-PT", "en-GB"}},
                      ChooseCase{"neitherLanguage", {"fr-FR"}, {}},
                      ChooseCase{"caseSensitive", {"PT-br", "en-us"}, {"en-us"}},
                      ChooseCase{"installedData", {"en-US", "pt-BR", "es-ES"}, {"pt-BR", "en-US"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(OCROptions, StandardChoosesLanguagesWithoutCorrection)
{
    const auto options = QuilmoCore::OCROptions::standard({"en-GB", "pt-BR"});
    EXPECT_EQ(options.languages, (QStringList{"pt-BR", "en-GB"}));
    EXPECT_FALSE(options.usesLanguageCorrection);
    EXPECT_EQ(options, (QuilmoCore::OCROptions{{"pt-BR", "en-GB"}, false}));
    // The order of languages counts in the comparison, because it expresses preference: the same
    // two tags swapped make different options.
    EXPECT_NE(options, (QuilmoCore::OCROptions{{"en-GB", "pt-BR"}, false}));
    EXPECT_NE(options, (QuilmoCore::OCROptions{{"pt-BR", "en-GB"}, true}));
    EXPECT_TRUE(QuilmoCore::OCROptions::standard({}).languages.isEmpty());
}

} // namespace
