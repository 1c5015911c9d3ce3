/*
 * Draws known strings into images as a desktop screen would show them, and scores recognised text
 * against those strings. screenTextFixtures pairs every kind of text with every size and scale,
 * and renderScreenText draws the lines that linesOf gives for one such look. The expected text is
 * built from the same cells that are painted, so picture and truth cannot drift apart. The scoring
 * functions at the end both rest on editDistance, one over the whole text and one over accented
 * letters only.
 */
#include "support/ScreenTextFixtures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace TestSupport {

namespace {

// Both the portuguese flag and accentErrors look letters up here, so an accented letter missing
// from this list is ignored by both. The letters are single precomposed characters; a base letter
// followed by a combining mark does not match.
const QString kAccented = QStringLiteral("áàâãéêíóôõúüçÁÀÂÃÉÊÍÓÔÕÚÜÇ");

bool isMonospace(const QString& kind)
{
    return kind == QLatin1String("code");
}

} // namespace

// Each name must have a branch in linesOf, or its picture comes out blank. The order matters too,
// since a kind's index helps choose its theme in screenTextFixtures.
QStringList screenTextKinds()
{
    return {QStringLiteral("paragraph-pt"), QStringLiteral("paragraph-en"), QStringLiteral("ui-labels"),
            QStringLiteral("code"),         QStringLiteral("links"),        QStringLiteral("table")};
}

// A tab separates the cells of a line and is never drawn. An unknown kind gives an empty list.
QStringList linesOf(const QString& kind)
{
    if (kind == QLatin1String("paragraph-pt"))
        return {QStringLiteral("A atualização começará às três horas da manhã."),
                QStringLiteral("Você não está só: o avô pôs o pão e a maçã na mesa."),
                QStringLiteral("É útil, rápido e íntegro; a canção do ônibus é ótima."),
                QStringLiteral("ÁGUA, LIÇÃO, ÓRBITA, ÚNICO, ÊXITO, ÂNCORA, À VISTA."),
                QStringLiteral("Pinguim, linguiça, frequência e informações de condições.")};
    if (kind == QLatin1String("paragraph-en"))
        return {QStringLiteral("The quick brown fox jumps over the lazy dog."),
                QStringLiteral("Your changes were saved, but the upload failed (error 42)."),
                QStringLiteral("Please restart the application to finish updating."),
                QStringLiteral("It's 9:30 AM; the meeting starts in 15 minutes!")};
    if (kind == QLatin1String("ui-labels"))
        return {QStringLiteral("Arquivo\tEditar\tExibir\tAjuda"), QStringLiteral("Salvar como…\tCancelar\tOK"),
                QStringLiteral("Configurações\tPreferências\tSair"), QStringLiteral("Settings\tDownloads\tSign in")};
    if (kind == QLatin1String("code"))
        return {QStringLiteral("$ git commit -m \"fix: user_name\""),
                QStringLiteral("def parse_args(argv): return {k: v}"),
                QStringLiteral("if (x != 0 && y <= 10) { arr[i] = *p; }"),
                QStringLiteral("export PATH=$HOME/.local/bin:$PATH # ~/bin"),
                QStringLiteral("MAX_SIZE = 0x1F | flags; // 100%")};
    if (kind == QLatin1String("links"))
        return {QStringLiteral("https://www.example.com/docs/get_started?id=42&lang=pt-BR"),
                QStringLiteral("contato@empresa.com.br"), QStringLiteral("http://localhost:8080/api/v1/users"),
                QStringLiteral("maria.silva_23@gmail.com")};
    if (kind == QLatin1String("table"))
        return {QStringLiteral("Produto\tPreço"), QStringLiteral("Café expresso\tR$ 12,50"),
                QStringLiteral("Pão de queijo\tR$ 8,00"), QStringLiteral("Total\tR$ 20,50")};
    return {};
}

ScreenTextFixture renderScreenText(const ScreenTextLook& look)
{
    const QStringList lines = linesOf(look.kind);
    const bool dark = look.theme == Theme::dark;
    const QColor background = dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(0xff, 0xff, 0xff);
    const QColor ink = dark ? QColor(0xd4, 0xd4, 0xd4) : QColor(0x1d, 0x1d, 0x1f);

    QFont font(isMonospace(look.kind) ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(look.pixelSize * look.scale);
    const QFontMetricsF metrics(font);
    // Rounded up before scaling, so a 2x picture has exactly twice the 1x spacing: 13 px gives
    // 19.5, then 20, then 40, where rounding last would give 39.
    const double lineStep = std::ceil(look.pixelSize * 1.5) * look.scale;
    const double margin = 8.0 * look.scale;
    const double cellGap = 3.0 * look.pixelSize * look.scale;
    const bool table = look.kind == QLatin1String("table");

    // A table aligns its second column; labels just sit apart.
    double column = 0;
    // The widest first cell fixes where the second column starts; only tables use the result.
    for (const QString& line : lines)
        column = std::max(column, metrics.horizontalAdvance(line.section(QLatin1Char('\t'), 0, 0)));
    double width = 0;
    // This pass must advance x by the same rules as the drawing loop below, or text would be cut
    // off at the right edge.
    for (const QString& line : lines) {
        double x = 0;
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (int i = 0; i < cells.size(); ++i) {
            // In a table every later cell starts at the same x, so a row can hold two cells at
            // most; a third would land on top of the second.
            if (i > 0)
                x = table ? column + cellGap : x + cellGap;
            x += metrics.horizontalAdvance(cells[i]);
        }
        width = std::max(width, x);
    }

    QImage image(int(std::ceil(width + 2 * margin)), int(std::ceil(lines.size() * lineStep + 2 * margin)),
                 QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    QStringList truthLines;
    for (int row = 0; row < lines.size(); ++row) {
        // Centres the font's ascent plus descent within the line step. With a step of 18, ascent
        // 11 and descent 3 the baseline is 13 below the row's top, leaving 2 px free above and
        // below.
        const double baseline = margin + row * lineStep + (lineStep + metrics.ascent() - metrics.descent()) / 2;
        double x = margin;
        const QStringList cells = lines[row].split(QLatin1Char('\t'));
        for (int i = 0; i < cells.size(); ++i) {
            if (i > 0)
                x = table ? margin + column + cellGap : x + cellGap;
            painter.drawText(QPointF(x, baseline), cells[i]);
            x += metrics.horizontalAdvance(cells[i]);
        }
        // The wide gap between cells counts as one space in the truth, which is also what
        // normaliseText makes of a run of spaces.
        truthLines << cells.join(QLatin1Char(' '));
    }
    painter.end();

    ScreenTextFixture f;
    f.kind = look.kind;
    f.name = QStringLiteral("%1-%2-%3px-%4x")
                 .arg(look.kind, dark ? QStringLiteral("dark") : QStringLiteral("light"))
                 .arg(look.pixelSize)
                 .arg(look.scale);
    // Decided by the drawn text, not by the kind's name, so the labels and the table count as well
    // as the Portuguese paragraph.
    f.portuguese = std::any_of(truthLines.begin(), truthLines.end(), [](const QString& l) {
        return std::any_of(l.begin(), l.end(), [](QChar c) { return kAccented.contains(c); });
    });
    f.truth = truthLines.join(QLatin1Char('\n'));
    f.image = image;
    return f;
}

// Six kinds by six looks give 36 fixtures. A given kind and look appears in one theme only: the
// first kind at 10 px is light, the second dark. Inserting or reordering entries therefore changes
// the themes, and with them the fixture names.
std::vector<ScreenTextFixture> screenTextFixtures()
{
    struct Look {
        int px;
        int scale;
    };
    constexpr Look looks[] = {{10, 1}, {12, 1}, {14, 1}, {18, 1}, {10, 2}, {12, 2}};
    std::vector<ScreenTextFixture> out;
    const QStringList kinds = screenTextKinds();
    for (int k = 0; k < kinds.size(); ++k)
        for (int i = 0; i < int(std::size(looks)); ++i) {
            // Themes alternate so every kind and every size is seen on both.
            const Theme theme = (i + k) % 2 ? Theme::dark : Theme::light;
            out.push_back(renderScreenText({kinds[k], theme, looks[i].px, looks[i].scale}));
        }
    return out;
}

// Line breaks survive but blank lines go, so only spacing within and around lines is forgiven.
QString normaliseText(const QString& text)
{
    static const QRegularExpression spaces(QStringLiteral("[ \\t\\x{00a0}]+"));
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.replace(spaces, QStringLiteral(" ")).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// Counts the fewest insertions, deletions and substitutions that turn one string into the other,
// keeping just two rows of the table. Before each pass, previous[j] is the distance from the first
// i - 1 characters of a to the first j of b.
int editDistance(const QString& a, const QString& b)
{
    std::vector<int> previous(size_t(b.size()) + 1), current(size_t(b.size()) + 1);
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int substitution = previous[size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[size_t(j)] = std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, substitution});
        }
        std::swap(previous, current);
    }
    // The swap leaves the finished row in previous. If a is empty the loop never runs, and the
    // starting row already gives the length of b.
    return previous[size_t(b.size())];
}

// Three edits against a truth of 20 characters give 0.15. Much extra text can push the rate above
// 1, while an empty truth gives 0 whatever was recognised.
double characterErrorRate(const QString& recognised, const QString& truth)
{
    const QString t = normaliseText(truth);
    return t.isEmpty() ? 0.0 : double(editDistance(normaliseText(recognised), t)) / double(t.size());
}

// Compares only the sequence of accented letters: "maca" for "maçã" costs 2, a wrong accent costs
// 1. Positions are not checked, so the same accents in the same order cost nothing even on other
// words.
int accentErrors(const QString& recognised, const QString& truth)
{
    auto accents = [](const QString& s) {
        QString out;
        for (QChar c : s)
            if (kAccented.contains(c))
                out += c;
        return out;
    };
    return editDistance(accents(recognised), accents(truth));
}

} // namespace TestSupport
