#include "ocr/ScreenTextWords.h"

#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <utility>

namespace Platform::ScreenTextWords {

namespace {

// Below this the engine itself doubts the word.
constexpr float kDoubtful = 60;
// A line whose words average this much is real text: its doubtful words are misread text,
// worth more to the user than a gap.
constexpr float kConfidentLine = 72;
// Nothing with a score this low is kept, whatever it looks like.
constexpr float kNoise = 20;
// Icons read as text give lines of a few short, middling words; a real line that short is
// read with near certainty, or holds a number, a key or an address.
constexpr float kCertainLine = 88;
constexpr int kShortWord = 4;
constexpr float kTokenEvidence = 40;
constexpr float kSureWord = 90;

// Long addresses and paths score low although they read well, and shapes never look like
// them: these are kept whatever their score.
bool isAddress(const QString& word)
{
    static const QRegularExpression address(
        QStringLiteral("^(?:\\S*://\\S+|~?//?[^\\s/]+/\\S*|[\\w.+-]+@[\\w-]+\\.\\S+)$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return word.size() >= 6 && address.match(word).hasMatch();
}

bool isShapeToken(const QString& word)
{
    static const QRegularExpression operators(QStringLiteral("^[^\\w\\s]{1,3}$"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    return operators.match(word).hasMatch();
}

} // namespace

bool looksLikeScreenToken(const QString& word)
{
    static const QRegularExpression patterns(
        QStringLiteral("^(?:"
                       "[A-Za-z][A-Za-z0-9+.-]*://\\S+"               // an address with a scheme
                       "|[\\w.+-]+@[\\w-]+(?:\\.[\\w-]+)+"            // mail
                       "|[~.]?/[\\w.~/-]*"                            // a path
                       "|[A-Za-z]{2,6}\\+\\S+"                        // a key combination
                       "|F(?:[1-9]|1[0-2])"                           // a function key
                       "|[(\\[{]?[+-]?\\d[\\d.,:/%-]*[)\\]}]?[.,;:]?" // numbers, dates, times, sizes
                       "|[^\\w\\s]{1,3}"                              // operators and brackets
                       ")$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return patterns.match(word).hasMatch();
}

QString keyCombination(const QString& word)
{
    static const std::pair<QRegularExpression, QString> kModifiers[] = {
        // The l lost, or the r taken for i as well ("Ctr+Z", "Cti+Q").
        {QRegularExpression(QStringLiteral("^[Cc]t(?:r[l1Iit|]{0,2}|[il1I|]{1,2})$")), QStringLiteral("Ctrl")},
        {QRegularExpression(QStringLiteral("^[Ss]hi[ft]t$")), QStringLiteral("Shift")},
        {QRegularExpression(QStringLiteral("^[Aa][l1I|]t$")), QStringLiteral("Alt")},
        {QRegularExpression(QStringLiteral("^[Ss]uper$")), QStringLiteral("Super")},
    };
    const QStringList parts = word.split(QLatin1Char('+'));
    if (parts.size() < 2 || parts.last().isEmpty())
        return word;
    // Written in small letters throughout, it is meant so.
    if (word.toLower() == word)
        return word;
    QStringList fixed;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const auto modifier = std::find_if(std::begin(kModifiers), std::end(kModifiers),
                                           [&](const auto& m) { return m.first.match(parts[i]).hasMatch(); });
        if (modifier == std::end(kModifiers))
            return word;
        fixed << modifier->second;
    }
    const QString& key = parts.last();
    fixed << (key.size() == 1 && key[0].isLetter() ? key.toUpper() : key);
    return fixed.join(QLatin1Char('+'));
}

QString fileMode(const QString& word)
{
    // Type, then read, write and run for the owner, the group and the others; an optional
    // mark of further access rules at the end.
    static const QRegularExpression kMode(QStringLiteral("^[-dlcbps]([-r][-wuy][-xsStT]){3}[.+@]?$"));
    QString fixed = word;
    if (!kMode.match(word).hasMatch()) {
        // A bold font's hyphen between two letters, lost in their ink ("crwrw----"): put back
        // where only one place makes a mode.
        static const QRegularExpression kNearMode(QStringLiteral("^[-dlcbps][-rwuyxsStT]{8}$"));
        if (!kNearMode.match(word).hasMatch())
            return word;
        int places = 0;
        for (int i = 1; i < word.size(); ++i)
            if (word[i - 1] != QLatin1Char('-') && word[i] != QLatin1Char('-')) {
                const QString candidate = word.left(i) + QLatin1Char('-') + word.mid(i);
                if (kMode.match(candidate).hasMatch()) {
                    fixed = candidate;
                    ++places;
                }
            }
        if (places != 1)
            return word;
    }
    for (int i = 2; i <= 8; i += 3)
        if (fixed[i] == QLatin1Char('u') || fixed[i] == QLatin1Char('y'))
            fixed[i] = QLatin1Char('w');
    return fixed;
}

QString hexNumber(const QString& word)
{
    // Digits alone after the x: "Oxford" and "OxA" stay words.
    static const QRegularExpression kHex(QStringLiteral("^O(x[0-9A-Fa-f]*[0-9][0-9A-Fa-f]*[,;:)\\]]*)$"));
    const QRegularExpressionMatch m = kHex.match(word);
    return m.hasMatch() ? QLatin1Char('0') + m.captured(1) : word;
}

QString rootPath(const QString& word)
{
    // The folders every Linux system has at its root, where a path read from the screen starts.
    static const QRegularExpression kRooted(
        QStringLiteral("^[lI|](usr|home|etc|var|tmp|opt|dev|srv|mnt|media|proc|sys|run|boot|root|bin|sbin|lib|snap)/"));
    return kRooted.match(word).hasMatch() ? QLatin1Char('/') + word.mid(1) : word;
}

QString sizeUnit(const QString& word)
{
    // A size in binary units as `free -h` and `ls -h` write them ("7,2Gi", "412Mi"): the i read
    // as 1 or l, a bold M as H, a small G as 6.
    static const QRegularExpression kSize(QStringLiteral("^(\\d+(?:[.,]\\d+)?)(?:([KMGT])[1l]|(H)i|6i)$"));
    const QRegularExpressionMatch m = kSize.match(word);
    if (!m.hasMatch())
        return word;
    const QString unit =
        m.captured(2).isEmpty() ? (m.captured(3).isEmpty() ? QStringLiteral("G") : QStringLiteral("M")) : m.captured(2);
    return m.captured(1) + unit + QLatin1Char('i');
}

std::optional<SizeAndUnit> sizeAndUnit(const QString& word)
{
    static const QRegularExpression kJoined(QStringLiteral("^(O|\\d+(?:[.,]\\d+)*)([KkMGT]i?B|B|bytes)([,;)]?)$"));
    const QRegularExpressionMatch m = kJoined.match(word);
    if (!m.hasMatch())
        return std::nullopt;
    const QString number = m.captured(1) == QLatin1String("O") ? QStringLiteral("0") : m.captured(1);
    return SizeAndUnit{word, number + QLatin1Char(' ') + m.captured(2) + m.captured(3), int(m.captured(1).size())};
}

QString commitHash(const QString& word)
{
    // Seven to forty hexadecimal digits, as `git log` and `git status` show a commit; digits in
    // it already, so that a word of letters never becomes one.
    static const QRegularExpression kNearHash(QStringLiteral("^[0-9a-flIO]{7,40}$"));
    if (!kNearHash.match(word).hasMatch() ||
        std::count_if(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }) < 2)
        return word;
    QString hash = word;
    for (QChar& c : hash)
        if (c == QLatin1Char('l') || c == QLatin1Char('I'))
            c = QLatin1Char('1');
        else if (c == QLatin1Char('O'))
            c = QLatin1Char('0');
    return hash;
}

QString ipAddress(const QString& word)
{
    // Four groups of up to three digits, any port or mask after them: the O in one is a zero.
    static const QRegularExpression kNearAddress(
        QStringLiteral("^([0-9O]{1,3}(?:\\.[0-9O]{1,3}){3})((?::[0-9*]*|/\\d{1,2})?[,;)\\]]?)$"));
    const QRegularExpressionMatch m = kNearAddress.match(word);
    if (!m.hasMatch() || !word.contains(QLatin1Char('O')))
        return word;
    QString address = m.captured(1);
    address.replace(QLatin1Char('O'), QLatin1Char('0'));
    return address + m.captured(2);
}

QString addressParts(const QString& word)
{
    // Each only where the misreading is no word of its own: "vl" as a path's segment, a host
    // named "wmww", a path opened by "-[".
    static const QRegularExpression kVersion(QStringLiteral("(?<=/)v[lI|](?=/|$|\\?)"));
    static const QRegularExpression kWeb(QStringLiteral("^(https?://)(?:[wmv]{4,5}|vvww|wvvw|ww|wwmw)\\."));
    static const QRegularExpression kHome(QStringLiteral("^[-~][\\[|]([\\p{L}_.][^/\\s]*/)"));
    QString fixed = word;
    if (fixed.contains(QLatin1Char('/'))) {
        fixed.replace(kVersion, QStringLiteral("v1"));
        fixed.replace(kWeb, QStringLiteral("\\1www."));
        fixed.replace(kHome, QStringLiteral("~/\\1"));
    }
    return fixed;
}

QString codeMarks(const QString& word)
{
    // "#include" read as "Hinclude", a compiler's "[-Wunused]" as "[-Hunused]": a bold or
    // small font's # and W taken for H, before words that follow nothing else.
    static const QRegularExpression kDirective(
        QStringLiteral("^H(include|define|ifdef|ifndef|endif|pragma|undef|elif)\\b"));
    static const QRegularExpression kWarning(QStringLiteral("^\\[-H([a-z][a-z-]*(?:=[\\w-]+)?\\][,:]?)$"));
    QString fixed = word;
    fixed.replace(kDirective, QStringLiteral("#\\1"));
    fixed.replace(kWarning, QStringLiteral("[-W\\1"));
    return fixed;
}

QString deviceNumber(const QString& word)
{
    // Small letters then a capital O: no word ends so, a device's name and number does.
    static const QRegularExpression kDevice(QStringLiteral("^([a-z]{2,})O([:,;)]?)$"));
    const QRegularExpressionMatch m = kDevice.match(word);
    return m.hasMatch() ? m.captured(1) + QLatin1Char('0') + m.captured(2) : word;
}

QString asWritten(const QString& word)
{
    return deviceNumber(
        codeMarks(addressParts(ipAddress(commitHash(sizeUnit(rootPath(hexNumber(fileMode(keyCombination(word))))))))));
}

void zerosReadAsO(std::vector<Word>& line)
{
    auto isNumber = [](const Word& w) {
        static const QRegularExpression kNumber(QStringLiteral("^\\d[\\d.,:]*$"));
        return w.numeric || kNumber.match(w.text).hasMatch();
    };
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i].text == QLatin1String("O") &&
            ((i > 0 && isNumber(line[i - 1])) || (i + 1 < line.size() && isNumber(line[i + 1]))))
            line[i].text = QStringLiteral("0");
}

void tildesReadAsQuotes(std::vector<Word>& line)
{
    const auto quotes =
        std::count_if(line.begin(), line.end(), [](const Word& w) { return w.text.contains(QLatin1Char('"')); });
    if (quotes != 1)
        return;
    for (Word& w : line)
        if (w.text.startsWith(QLatin1String("\"/")) && w.text.count(QLatin1Char('"')) == 1)
            w.text[0] = QLatin1Char('~');
}

QString joinAtSigns(const QString& line)
{
    // "suporte @ loja.com.br", "deploy @ 10.0.0.12:22": an at sign with a name before it and a
    // host after it, read with spaces no address has.
    static const QRegularExpression kSpacedAt(QStringLiteral("([\\w.+-]) @ (?=[\\w-]+(?:\\.[\\w-]+)+)"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    QString joined = line;
    return joined.replace(kSpacedAt, QStringLiteral("\\1@"));
}

QString openingBrackets(const QString& line)
{
    // The models take a thin "[" for l, f, I or | and a "[" beside a round one for "(": a "]"
    // that closes nothing opened has its "[" there, the nearest such character before it.
    // A word that starts with one of those letters is left as it is.
    constexpr qsizetype kReach = 8;
    static const QString kReadFor = QStringLiteral("lfI|(");
    QString mended = line;
    int open = 0;
    for (qsizetype i = 0; i < mended.size(); ++i) {
        if (mended[i] == QLatin1Char('[')) {
            ++open;
            continue;
        }
        if (mended[i] != QLatin1Char(']'))
            continue;
        if (open > 0) {
            --open;
            continue;
        }
        for (qsizetype j = i - 1; j >= std::max<qsizetype>(0, i - kReach); --j) {
            if (mended[j] == QLatin1Char(']'))
                break;
            // A letter taken for it follows the name it indexes ("lista[i", "arr[0]").
            const bool afterName = j > 0 && (mended[j - 1].isLetterOrNumber() || mended[j - 1] == QLatin1Char('_'));
            // A bitmap font's "[" is taken for a C too, at the head of a short tag ("Cok]").
            const bool wordStart = j == 0 || mended[j - 1] == QLatin1Char(' ');
            const bool tag =
                mended[j] == QLatin1Char('C') && wordStart && i - j <= 6 &&
                std::all_of(mended.begin() + j + 1, mended.begin() + i, [](QChar c) { return c.isLower(); });
            const bool candidate = mended[j] == QLatin1Char('(') || (kReadFor.contains(mended[j]) && afterName) || tag;
            if (candidate && j + 1 < i && mended[j + 1] != QLatin1Char(' ')) {
                mended[j] = QLatin1Char('[');
                break;
            }
        }
    }
    return mended;
}

QString straightQuotes(const QString& word)
{
    QString plain = word;
    for (QChar& c : plain) {
        const char16_t u = c.unicode();
        if (u == u'\u2018' || u == u'\u2019' || u == u'\u201A')
            c = QLatin1Char('\'');
        else if (u == u'\u201C' || u == u'\u201D' || u == u'\u201E')
            c = QLatin1Char('"');
    }
    return plain;
}

bool joinAsOneAddress(const QString& previous, const QString& next)
{
    static const QRegularExpression kScheme(QStringLiteral("^(https?|s?ftp|file|ssh|git|wss?):$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (next.startsWith(QStringLiteral("//")) && kScheme.match(previous).hasMatch())
        return true;
    // No address holds a space: one read inside an address or a path, after a character that
    // cannot end one ("busca. com", "captura_ 2024") or before one that cannot start a word
    // ("hl=pt -BR"), is none. A full stop before a capital ends a sentence instead.
    static const QRegularExpression kAddressStart(QStringLiteral("^(?:[A-Za-z][A-Za-z0-9+.-]*://|~/|/[\\w.-]+/)"));
    if (next.size() < 2 || !kAddressStart.match(previous).hasMatch())
        return false;
    const QChar last = previous.back(), first = next.front(), second = next[1];
    if (last == QLatin1Char('_') || last == QLatin1Char('=') || last == QLatin1Char('&') || last == QLatin1Char('?'))
        return first.isLetterOrNumber();
    if (last == QLatin1Char('.'))
        return first.isLower() || first.isDigit();
    static const QString kInside = QStringLiteral("_-.?&=#/");
    return kInside.contains(first) && second.isLetterOrNumber();
}

std::vector<bool> kept(const std::vector<Word>& line, bool pageHasText)
{
    std::vector<bool> keep(line.size(), false);
    if (line.empty())
        return keep;
    float sum = 0;
    int letters = 0;
    for (const Word& w : line) {
        sum += w.confidence * float(w.text.size());
        letters += int(w.text.size());
    }
    const float mean = letters > 0 ? sum / float(letters) : 0;
    const bool confidentLine = mean >= kConfidentLine;
    const bool looksLikeIcons = mean < kCertainLine && std::all_of(line.begin(), line.end(), [](const Word& w) {
                                    return w.text.size() <= kShortWord;
                                });
    // A lone digit is no evidence on a page without text: a ring or a tick reads as 0 or 5.
    const bool evidence = std::any_of(line.begin(), line.end(), [&](const Word& w) {
        return w.confidence >= kTokenEvidence && !isShapeToken(w.text) && (w.text.size() > 1 || pageHasText) &&
               (w.numeric || looksLikeScreenToken(w.text));
    });
    if (looksLikeIcons && !evidence && (!pageHasText || mean < kDoubtful))
        return keep;
    // On a page of text a doubtful word is misread text (an address split in two, a bitmap
    // glyph), worth more to the user than a gap.
    if (pageHasText)
        return std::vector<bool>(line.size(), true);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Word& w = line[i];
        if (w.confidence >= kDoubtful || isAddress(w.text))
            keep[i] = true;
        else if (w.confidence >= kNoise)
            keep[i] = pageHasText || confidentLine || w.fromDictionary || w.numeric || looksLikeScreenToken(w.text);
    }
    return keep;
}

bool holdsText(const std::vector<std::vector<Word>>& page)
{
    return std::any_of(page.begin(), page.end(), [](const std::vector<Word>& line) {
        return std::any_of(line.begin(), line.end(),
                           [](const Word& w) { return w.confidence >= kSureWord && w.text.size() > kShortWord; });
    });
}

std::vector<std::vector<bool>> keptOnPage(const std::vector<std::vector<Word>>& page)
{
    const bool pageHasText = holdsText(page);
    std::vector<std::vector<bool>> out;
    out.reserve(page.size());
    for (const std::vector<Word>& line : page)
        out.push_back(kept(line, pageHasText));
    return out;
}

bool isSureAlone(const Word& word)
{
    static const QRegularExpression number(QStringLiteral("^[(\\[]?[+-]?\\d[\\d.,:%]*[)\\]]?$"));
    constexpr float kSureAlone = 80;
    return word.confidence >= kSureAlone && (number.match(word.text).hasMatch() || word.text.size() > kShortWord);
}

std::vector<std::vector<bool>> all(const std::vector<std::vector<Word>>& page)
{
    std::vector<std::vector<bool>> out;
    for (const std::vector<Word>& line : page)
        out.emplace_back(line.size(), true);
    return out;
}

} // namespace Platform::ScreenTextWords
