#include "ocr/ScreenTextWords.h"

#include <gtest/gtest.h>

using Platform::ScreenTextWords::keptOnPage;
using Platform::ScreenTextWords::keyCombination;
using Platform::ScreenTextWords::looksLikeScreenToken;
using Platform::ScreenTextWords::Word;

namespace {
Word w(const char* text, float confidence, bool dictionary = false, bool numeric = false)
{
    return {QString::fromUtf8(text), confidence, dictionary, numeric};
}
} // namespace

// What an icon sheet reads as: a few short, middling words a line. All of it goes, but an
// address, a key combination or a number of some length the engine found there stays.
TEST(ScreenTextWords, APageWithNothingReadWithConfidenceKeepsOnlyWhatLooksLikeScreenText)
{
    const std::vector<std::vector<Word>> page = {
        {w("*", 56), w("Ss", 41, true), w("*", 75)},
        {w("Ill", 72, true), w("O", 85)},
        {w("MOMO", 87, true)},
        {w("00%", 26), w("MO", 26, true)},
        // A ring read as a digit among the shapes is no number.
        {w("x", 57, true), w("O", 96, true), w("ke", 51, true), w("5", 86, false, true)},
        {w("Ctrl+N", 48)},
        {w("https://exemplo.com.br/a?b=1", 34)},
        {w("x", 57, true), w("12", 86, false, true)},
    };
    const auto keep = keptOnPage(page);
    for (std::size_t l = 0; l < 5; ++l)
        for (bool k : keep[l])
            EXPECT_FALSE(k) << "line " << l;
    EXPECT_TRUE(keep[5][0]);
    EXPECT_TRUE(keep[6][0]);
    EXPECT_TRUE(keep[7][1]);
}

// On a page of text a doubtful word is misread text and stays; short real lines stay; a
// line of doubtful short shapes beside the text goes.
TEST(ScreenTextWords, APageOfTextKeepsItsDoubtfulWordsAndShortLines)
{
    const std::vector<std::vector<Word>> page = {
        {w("Configurações", 96, true), w("gerais", 95, true)},
        {w("OK", 96, true)},
        {w("total", 93, true), w("48", 90, false, true)},
        {w("contato", 0, true), w("empresa.com.br", 0)},
        {w("PID", 96, true), w("%CPU", 0), w("COMMAND", 96, true)},
        {w("x", 29, true), w("we", 42, true), w("ow", 39, true)},
    };
    const auto keep = keptOnPage(page);
    for (std::size_t l = 0; l < 5; ++l)
        for (std::size_t i = 0; i < keep[l].size(); ++i)
            EXPECT_TRUE(keep[l][i]) << "line " << l << " word " << i;
    for (bool k : keep[5])
        EXPECT_FALSE(k);
}

TEST(ScreenTextWords, ScreenTokens)
{
    for (const char* yes : {"https://pt.wikipedia.org/wiki/São_Paulo", "maria.silva_23@gmail.com", "/usr/lib",
                            "~/.config", "Ctrl+Shift+S", "F11", "1.204", "09:30", "&&", "->"})
        EXPECT_TRUE(looksLikeScreenToken(QString::fromUtf8(yes))) << yes;
    for (const char* no : {"BOA-860A", "Ss", "MOMO", "Cin+"})
        EXPECT_FALSE(looksLikeScreenToken(QString::fromUtf8(no))) << no;
}

// Misreadings of menu shortcuts come back as the shortcut; what is not a shortcut, or is
// written in small letters on purpose, stays as it was read.
TEST(ScreenTextWords, KeyCombinationsAreWrittenAsMenusWriteThem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Ctri+N", "Ctrl+N"},
        {"Ctrl+o", "Ctrl+O"},
        {"ctri+O", "Ctrl+O"},
        {"Ctrl+Shift+s", "Ctrl+Shift+S"},
        {"Ctrit+H", "Ctrl+H"},
        {"Ctr+Z", "Ctrl+Z"},
        {"Cti+Q", "Ctrl+Q"},
        {"Cat+Q", "Cat+Q"},
        {"Alt+F4", "Alt+F4"},
        {"Shift+Tab", "Shift+Tab"},
        {"Super+e", "Super+E"},
        {"ctrl+o", "ctrl+o"},
        {"C++", "C++"},
        {"a+b", "a+b"},
        {"Soma+Total", "Soma+Total"},
        {"Ctrl+", "Ctrl+"},
        {"1+2", "1+2"},
    };
    for (const auto& [read, expected] : cases)
        EXPECT_EQ(keyCombination(QString::fromUtf8(read)), QString::fromUtf8(expected)) << read;
}

// A bitmap terminal's w read as u comes back in a file mode; words that are not a mode, even
// close to one, stay as read.
TEST(ScreenTextWords, FileModesGetTheirWBack)
{
    const std::pair<const char*, const char*> cases[] = {
        {"-ruxruxrux", "-rwxrwxrwx"},
        {"druxr-xr-x", "drwxr-xr-x"},
        {"lrwxruxrux", "lrwxrwxrwx"},
        {"-ru-r--r--.", "-rw-r--r--."},
        {"-ry-------", "-rw-------"}, // a small font's w taken for y
        {"-rwsr-xr-x", "-rwsr-xr-x"},
        {"drwxrwxrwt", "drwxrwxrwt"},
        {"-ruxruxru", "-ruxruxru"},  // too short
        {"crwrw----", "crw-rw----"}, // a hyphen lost between two letters, one place for it
        {"drwxrxr-x", "drwxr-xr-x"},
        {"-rwrwrwrw", "-rwrwrwrw"}, // no place makes a mode
        {"durum-rux", "durum-rux"}, // a word
        {"-rux", "-rux"},
        {"xruxruxrux", "xruxruxrux"}, // no file type starts so
        {"-uuxruxrux", "-uuxruxrux"}, // u where only r or - can be
        {"-ryeryerye", "-ryeryerye"}, // no mode
    };
    for (const auto& [read, expected] : cases)
        EXPECT_EQ(Platform::ScreenTextWords::fileMode(QString::fromUtf8(read)), QString::fromUtf8(expected)) << read;
}

TEST(ScreenTextWords, TypographicQuotesBecomeStraight)
{
    const std::pair<const char*, const char*> cases[] = {
        {"‘erro’", "'erro'"},     {"“fix:", "\"fix:"},  {"user_name”", "user_name\""},
        {"„baixo“", "\"baixo\""}, {"d'água", "d'água"}, {"«citação»", "«citação»"},
    };
    for (const auto& [read, expected] : cases)
        EXPECT_EQ(Platform::ScreenTextWords::straightQuotes(QString::fromUtf8(read)), QString::fromUtf8(expected))
            << read;
}

TEST(ScreenTextWords, HexNumbersGetTheirZeroBack)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Ox1F", "0x1F"}, {"Ox00ff;", "0x00ff;"}, {"Ox7)", "0x7)"}, {"Oxford", "Oxford"},
        {"OxA", "OxA"},   {"Ox", "Ox"},           {"0x1F", "0x1F"}, {"Box1", "Box1"},
    };
    for (const auto& [read, expected] : cases)
        EXPECT_EQ(Platform::ScreenTextWords::hexNumber(QString::fromUtf8(read)), QString::fromUtf8(expected)) << read;
    EXPECT_EQ(Platform::ScreenTextWords::asWritten(QStringLiteral("Ctri+Shift+s")), QStringLiteral("Ctrl+Shift+S"));
    EXPECT_EQ(Platform::ScreenTextWords::asWritten(QStringLiteral("-ru-r--r--")), QStringLiteral("-rw-r--r--"));
}

// A root path whose first slash was read as a letter gets it back, only before the folders at
// every system's root; words that merely start so stay.
TEST(ScreenTextWords, RootPathsGetTheirSlashBack)
{
    const std::pair<const char*, const char*> cases[] = {
        {"lusr/share/applications", "/usr/share/applications"},
        {"Ihome/ana/notas.txt", "/home/ana/notas.txt"},
        {"|etc/hosts", "/etc/hosts"},
        {"/usr/lib", "/usr/lib"},
        {"lib/x86_64", "lib/x86_64"},
        {"lusr", "lusr"},
        {"lusrs/", "lusrs/"},
        {"leitura/2024", "leitura/2024"},
    };
    for (const auto& [read, expected] : cases)
        EXPECT_EQ(Platform::ScreenTextWords::asWritten(QString::fromUtf8(read)), QString::fromUtf8(expected)) << read;
}

// A bitmap tilde read as a double quote at the start of a path comes back, unless another quote
// on the line may be its pair.
TEST(ScreenTextWords, TildesReadAsQuotesComeBack)
{
    const std::vector<std::pair<std::vector<const char*>, std::vector<const char*>>> cases = {
        {{"tar", "-C", "\"/projetos/"}, {"tar", "-C", "~/projetos/"}},
        {{"cd", "\"/Downloads"}, {"cd", "~/Downloads"}},
        {{"cd", "\"/mnt/meu", "disco\""}, {"cd", "\"/mnt/meu", "disco\""}},
        {{"echo", "\"/tmp\""}, {"echo", "\"/tmp\""}},
        {{"diz", "\"ola\""}, {"diz", "\"ola\""}},
    };
    for (const auto& [read, expected] : cases) {
        std::vector<Word> line;
        for (const char* text : read)
            line.push_back(w(text, 80));
        Platform::ScreenTextWords::tildesReadAsQuotes(line);
        for (std::size_t i = 0; i < line.size(); ++i)
            EXPECT_EQ(line[i].text, QString::fromUtf8(expected[i])) << read[i];
    }
}

TEST(ScreenTextWords, AnAtSignReadApartJoinsItsAddress)
{
    const std::pair<const char*, const char*> cases[] = {
        {"mailto:suporte @ loja-exemplo.com.br?subject=x", "mailto:suporte@loja-exemplo.com.br?subject=x"},
        {"ssh://deploy @ 10.0.0.12:2222/srv/app", "ssh://deploy@10.0.0.12:2222/srv/app"},
        {"Nos vemos @ 10h na sala", "Nos vemos @ 10h na sala"},
        {"preço @ R$ 5,00", "preço @ R$ 5,00"},
        {"ana@exemplo.com", "ana@exemplo.com"},
    };
    for (const auto& [read, expected] : cases)
        EXPECT_EQ(Platform::ScreenTextWords::joinAtSigns(QString::fromUtf8(read)), QString::fromUtf8(expected)) << read;
}

TEST(ScreenTextWords, BinarySizesGetTheirUnitBack)
{
    const std::pair<const char*, const char*> cases[] = {
        {"15G1", "15Gi"}, {"7,2G1", "7,2Gi"}, {"412Hi", "412Mi"}, {"156i", "15Gi"}, {"1.5Tl", "1.5Ti"},
        {"15Gi", "15Gi"}, {"412Mi", "412Mi"}, {"G1", "G1"},       {"B1", "B1"},     {"16i", "1Gi"},
        {"Hi", "Hi"},     {"12Hz", "12Hz"},   {"4G", "4G"},
    };
    for (const auto& [read, expected] : cases)
        EXPECT_EQ(Platform::ScreenTextWords::sizeUnit(QString::fromUtf8(read)), QString::fromUtf8(expected)) << read;
}

TEST(ScreenTextWords, AZeroReadAsOBesideANumberComesBack)
{
    const std::vector<std::pair<std::vector<const char*>, std::vector<const char*>>> cases = {
        {{"LISTEN", "O", "128"}, {"LISTEN", "0", "128"}},
        {{"226,", "O", "Apr"}, {"226,", "0", "Apr"}},
        {{"O", "arquivo"}, {"O", "arquivo"}},
        {{"Ana", "O", "Silva"}, {"Ana", "O", "Silva"}},
        {{"o", "12"}, {"o", "12"}},
    };
    for (const auto& [read, expected] : cases) {
        std::vector<Word> line;
        for (const char* text : read)
            line.push_back(w(text, 80));
        Platform::ScreenTextWords::zerosReadAsO(line);
        for (std::size_t i = 0; i < line.size(); ++i)
            EXPECT_EQ(line[i].text, QString::fromUtf8(expected[i])) << read[i];
    }
}

TEST(ScreenTextWords, ASizeReadWithItsUnitIsSplitWhereTheNumberEnds)
{
    struct Case {
        const char* read;
        const char* spaced; // nullptr: not a size with its unit
        int numberLength;
    };
    const Case cases[] = {
        {"4,7GB", "4,7 GB", 3}, {"OKB", "0 KB", 1},           {"1.204KB", "1.204 KB", 5}, {"12kB", "12 kB", 2},
        {"3GiB,", "3 GiB,", 1}, {"512bytes", "512 bytes", 3}, {"GB", nullptr, 0},         {"OK", nullptr, 0},
        {"15Gi", nullptr, 0},   {"4x4GB", nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto split = Platform::ScreenTextWords::sizeAndUnit(QString::fromUtf8(c.read));
        ASSERT_EQ(split.has_value(), c.spaced != nullptr) << c.read;
        if (split) {
            EXPECT_EQ(split->spaced, QString::fromUtf8(c.spaced));
            EXPECT_EQ(split->numberLength, c.numberLength) << c.read;
        }
    }
}

TEST(ScreenTextWords, CommitHashesGetTheirOnesAndZerosBack)
{
    const std::pair<const char*, const char*> cases[] = {
        {"alb2c3d", "a1b2c3d"}, {"Oc4d5e1", "0c4d5e1"},   {"9f8e7d6", "9f8e7d6"},
        {"3f9a2cI", "3f9a2c1"}, {"deadbeef", "deadbeef"}, {"Oldbead", "Oldbead"},
        {"cabelos", "cabelos"}, {"a1b2", "a1b2"},         {"lab2ola", "lab2ola"},
    };
    for (const auto& [read, expected] : cases)
        EXPECT_EQ(Platform::ScreenTextWords::commitHash(QString::fromUtf8(read)), QString::fromUtf8(expected)) << read;
}

TEST(ScreenTextWords, AnAddressOrADeviceGetsItsZerosBack)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0.0.0.O:*", "0.0.0.0:*"},
        {"1O.0.0.12:2222", "10.0.0.12:2222"},
        {"192.168.O.1/24", "192.168.0.1/24"},
        {"127.0.0.1:5432", "127.0.0.1:5432"},
        {"O.O.O", "O.O.O"},
        {"v1.2.O", "v1.2.O"},
        {"cardO", "card0"},
        {"ethO:", "eth0:"},
        {"OK", "OK"},
        {"ZERO", "ZERO"},
        {"iO", "iO"},
    };
    for (const auto& [read, expected] : cases)
        EXPECT_EQ(
            Platform::ScreenTextWords::deviceNumber(Platform::ScreenTextWords::ipAddress(QString::fromUtf8(read))),
            QString::fromUtf8(expected))
            << read;
}

TEST(ScreenTextWords, AddressPartsAndCodeMarksReadAsNoSuchThingAreMended)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://localhost:8080/api/vl/usuarios?id=7", "http://localhost:8080/api/v1/usuarios?id=7"},
        {"https://exemplo.com/vI", "https://exemplo.com/v1"},
        {"/srv/vlc/", "/srv/vlc/"},
        {"https://wmww.busca.com/search", "https://www.busca.com/search"},
        {"https://wmw.example.org", "https://wmw.example.org"},
        {"-[Imagens/Capturas/a.png", "~/Imagens/Capturas/a.png"},
        {"-[x]", "-[x]"},
        {"-[NSObject", "-[NSObject"},
        {"Hinclude", "#include"},
        {"Hifdef", "#ifdef"},
        {"Hinclusão", "Hinclusão"},
        {"[-Hunused]", "[-Wunused]"},
        {"[-Hformat=2]", "[-Wformat=2]"},
        {"[-H]", "[-H]"},
    };
    for (const auto& [read, expected] : cases)
        EXPECT_EQ(
            Platform::ScreenTextWords::codeMarks(Platform::ScreenTextWords::addressParts(QString::fromUtf8(read))),
            QString::fromUtf8(expected))
            << read;
}

TEST(ScreenTextWords, ABracketThatClosesNothingGetsItsOpeningBack)
{
    const std::pair<const char*, const char*> cases[] = {
        {"listali + 1] = valor", "lista[i + 1] = valor"},
        {"if (ok) arrli] = *p;", "if (ok) arr[i] = *p;"},
        {"m(0] = 1", "m[0] = 1"},
        {"lista[i + 1] = valor", "lista[i + 1] = valor"},
        {"veja a lista] e o fim", "veja a lista] e o fim"}, // nothing to take for its opening
        {"[ok] build", "[ok] build"},
        {"Cok] build/app_main.o", "[ok] build/app_main.o"},
        {"Computador] e mais", "Computador] e mais"}, // a tag is short
    };
    for (const auto& [read, expected] : cases)
        EXPECT_EQ(Platform::ScreenTextWords::openingBrackets(QString::fromUtf8(read)), QString::fromUtf8(expected))
            << read;
}

// No address holds a space: one read after its scheme or beside a character that cannot end or
// start a word there is none. Spaces around an address in a sentence stay.
TEST(ScreenTextWords, ASpaceReadInsideAnAddressIsNone)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"https:", "//exemplo.com.br/busca", true},
        {"FILE:", "///tmp/a.txt", true},
        {"Nota:", "//comentário", false},
        {"https:", "exemplo.com.br", false},
        {"xhttps:", "//a", false},
        {"https://www.busca.", "com/search?q=1", true},
        {"~/Imagens/captura_", "2024-05-12.png", true},
        {"https://x.org/?q=a&hl=pt", "-BR", true},
        {"http://localhost:8080/api/v1", "/usuarios?id=7", true},
        {"http://localhost:8080/api?id=7", "&ativo=true", true},
        {"https://exemplo.com.", "Depois", false},
        {"https://exemplo.com/", "e", false},
        {"https://exemplo.com", "-", false},
        {"relatorio.", "com", false},
        {"/usr/lib/", "veja", false},
    };
    for (const auto& [previous, next, joined] : cases)
        EXPECT_EQ(Platform::ScreenTextWords::joinAsOneAddress(QString::fromUtf8(previous), QString::fromUtf8(next)),
                  joined)
            << previous << " " << next;
}
