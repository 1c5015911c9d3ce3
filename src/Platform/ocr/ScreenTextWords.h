#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace Platform::ScreenTextWords {

// One word of a recognised line, as the engine scored it (confidence 0..100).
struct Word {
    QString text;
    float confidence = 0;
    bool fromDictionary = false;
    bool numeric = false;
};

// Which words of one line are worth keeping. The engine reads icons, rules and photos as
// strings of letters, but scores them as unlikely: a doubtful word is dropped unless its
// dictionary knows it, it is a number, it is what screens show that no dictionary has
// (addresses, paths, key combinations, dates, code punctuation), or the rest of its line is
// read with confidence.
std::vector<bool> kept(const std::vector<Word>& line, bool pageHasText = true);

// kept() for every line of a page. A page where no line is read with confidence holds no
// text worth the name, and its doubtful lines all go; on a page of text only what is plainly
// noise goes, so short real lines ("OK", "total 48") stay.
std::vector<std::vector<bool>> keptOnPage(const std::vector<std::vector<Word>>& page);
// Whether a page holds text worth the name: a word of some length the engine is sure of.
bool holdsText(const std::vector<std::vector<Word>>& page);
std::vector<std::vector<bool>> all(const std::vector<std::vector<Word>>& page);

// A word read on its own, outside any line, that is certainly text: a number or a word the
// engine is sure of.
bool isSureAlone(const Word& word);

// A word no dictionary has that still belongs on a screen.
bool looksLikeScreenToken(const QString& word);

// A key combination as menus write it ("Ctrl+Shift+S"), from the way the engine misreads
// one: the narrow l of Ctrl taken for i or t, and a capital key whose small letter has the
// same shape (O, S, W, C …) taken for that small letter. Other words come back unchanged,
// and so does a combination written all in small letters ("ctrl+o" in a configuration file).
QString keyCombination(const QString& word);

// A file's mode as `ls -l` writes it ("-rwxr-xr-x", "drwx------"), from the way the models
// misread a bitmap terminal's w: as u or y ("-ruxruxrux"), and with a hyphen between two
// letters lost in a bold font ("crwrw----"), put back where only one place makes a mode. A
// letter lost there comes back as a hyphen, no further from the truth than the word as read.
// Other words come back unchanged.
QString fileMode(const QString& word);

// A hexadecimal number whose leading zero the models read as the letter O ("Ox1F" → "0x1F").
// Other words come back unchanged.
QString hexNumber(const QString& word);

// A path from the root whose first slash the models read as l, I or | ("lusr/share/…"): only
// before the folders every system has at its root. Other words come back unchanged.
QString rootPath(const QString& word);

// A size in binary units as `free -h` and `ls -h` write them ("7,2Gi"), from the way the models
// misread a bitmap font's i (1, l), bold M (H) and small G (6). Other words come back unchanged.
QString sizeUnit(const QString& word);

// A size and its unit read as one word ("4,7GB", "OKB" for "0 KB"): how it reads with the space
// back (the letter O as a zero then), and where the number ends in what was read. Nothing for
// other words.
struct SizeAndUnit {
    QString asRead;
    QString spaced;
    int numberLength = 0;
};
std::optional<SizeAndUnit> sizeAndUnit(const QString& word);

// A commit's hexadecimal name ("a1b2c3d") whose 1 the models read as l or I and whose 0 as O.
// Other words come back unchanged: only a word of hexadecimal digits and those letters, with
// digits of its own, is one.
QString commitHash(const QString& word);

// An IPv4 address, with a port or a mask, whose 0 the models read as O ("0.0.0.O:*"). Other
// words come back unchanged.
QString ipAddress(const QString& word);

// Parts of an address or a path the models misread into something no address holds: an API
// version "v1" read as "vl", the "www" host as "wmww", the "~/" that opens a path as "-[".
// Other words come back unchanged.
QString addressParts(const QString& word);

// Marks of code whose first character the models take for H: "#include" and the other
// preprocessor directives, a compiler's "[-Wunused]". Other words come back unchanged.
QString codeMarks(const QString& word);

// A device's name and number ("card0", "eth0:") whose zero the models read as a capital O.
// Other words come back unchanged.
QString deviceNumber(const QString& word);

// A word as screens write it: keyCombination, fileMode, hexNumber, rootPath, sizeUnit,
// commitHash, ipAddress, addressParts, codeMarks and deviceNumber, each of which leaves other
// words alone.
QString asWritten(const QString& word);

// A terminal's zero, without a slash or a dot in many bitmap fonts, read as the letter O where
// it stands alone beside a number ("LISTEN O 128", "226, O Apr"). For hard-edged text: there a
// capital O alone is hardly ever a word.
void zerosReadAsO(std::vector<Word>& line);

// A bitmap terminal font draws its tilde small and high, and the models read it as a double
// quote: a path that starts with one ("\"/projetos/") gets its ~ back, when no other quote on
// the line could be its pair.
void tildesReadAsQuotes(std::vector<Word>& line);

// A line with an address whose at sign was read as a word of its own ("suporte @ loja.com.br")
// with the address whole again.
QString joinAtSigns(const QString& line);

// A line with a "]" that closes nothing, its "[" read as l, f, I, | or "(" ("listali + 1]",
// "arrli]"), with the nearest such character before it, at most a few places back, a "["
// again. Lines whose brackets pair come back unchanged.
QString openingBrackets(const QString& line);

// Typographic quotes as straight ones. For text drawn without anti-aliasing: a terminal in a
// core bitmap font shows the straight quotes of what is typed there, and the models, trained
// on print, read them curly.
QString straightQuotes(const QString& word);

// Whether two words the engine read apart are one address: split after its scheme ("https:"
// "//exemplo.com.br"), or inside it after a character that cannot end one ("busca." "com/…",
// "captura_" "2024.png") or before one that cannot start a word ("hl=pt" "-BR"). `previous`
// is all of the token read so far. No address has a space there.
bool joinAsOneAddress(const QString& previous, const QString& next);

} // namespace Platform::ScreenTextWords
