/*
 * Draws pictures of text whose wording is known, for measuring a text reader, and checks what the
 * reader returned. readingFixtures() holds the texts and hands them with a palette and a font to
 * the add helpers; these call renderPage(), which lays out tab-separated cells, paints them and
 * derives the expected text from the same cells, so picture and truth cannot drift apart.
 * iconSheet() supplies pictures with no text, and the clean fixtures come from the screen text
 * fixtures. everyCellOnItsRow() judges recognised text by a fixture's cells. Bitmap fonts are
 * loaded from disk for one page at a time.
 */
#include "support/ReadingFixtures.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace TestSupport {

namespace {

// File names are appended directly, so the closing slash has to stay.
const QString kBitmapFonts = QStringLiteral("/usr/share/fonts/X11/misc/");

// Marks a cell for the palette's second ink. The mark must come first in the cell: renderPage()
// tests the start for it and strips it before measuring, drawing and building the truth.
QString faint(const QString& s)
{
    return kFaint + s;
}

// Decides whether a cell lets its column count as numbers. "1.204 KB", "R$ 18,00" and "110%" pass;
// "F11" fails on the F, and "KB" passes the character set but fails for want of a digit. An empty
// cell fails too.
bool isNumberCell(const QString& cell)
{
    static const QRegularExpression number(QStringLiteral("^[R$ 0-9.,%KMGB-]+$"));
    return number.match(cell).hasMatch() && cell.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

// A loaded bitmap font lives only while it draws: several share the family name "Fixed".
class FontFromFile {
public:
    // addApplicationFont() gives -1 when the file cannot be loaded; the destructor and family()
    // both test for that.
    explicit FontFromFile(const QString& file) : id_(QFontDatabase::addApplicationFont(file)) {}
    ~FontFromFile()
    {
        if (id_ >= 0)
            QFontDatabase::removeApplicationFont(id_);
    }
    // A copy would remove the same font id twice.
    FontFromFile(const FontFromFile&) = delete;
    FontFromFile& operator=(const FontFromFile&) = delete;
    // Empty when the file did not load; renderPage() then asks for a font with an empty family
    // name.
    QString family() const
    {
        const QStringList f = id_ >= 0 ? QFontDatabase::applicationFontFamilies(id_) : QStringList();
        return f.isEmpty() ? QString() : f.first();
    }

private:
    int id_;
};

// `name` ends up in fixture names, so two palettes with one name could make two fixtures
// indistinguishable.
struct Palette {
    const char* name;
    QColor background, ink, faint;
};
const Palette kLight{"light", Qt::white, QColor(0x1d, 0x1d, 0x1f), QColor(0x8e, 0x8e, 0x93)};
const Palette kDark{"dark", QColor(0x1e, 0x1e, 0x1e), QColor(0xe0, 0xe0, 0xe0), QColor(0x7a, 0x7a, 0x7a)};
const Palette kGreyPanel{"panel", QColor(0xf0, 0xf0, 0xf0), QColor(0x20, 0x20, 0x20), QColor(0xa0, 0xa0, 0xa0)};
const Palette kTerminal{"xterm", Qt::white, Qt::black, Qt::gray};
const Palette kTerminalDark{"console", Qt::black, QColor(0xe5, 0xe5, 0xe5), Qt::gray};
// Its second ink is a colour rather than a grey, which the coloured listings make use of.
const Palette kTerminalColour{"colour", QColor(0x30, 0x0a, 0x24), QColor(0xee, 0xee, 0xec), QColor(0xc4, 0xa0, 0x00)};

// Leaves fontFile, antialias and columnGap at PageLook's defaults; addBitmap() changes them
// afterwards.
PageLook lookOf(const Palette& t, const QString& family, int px)
{
    PageLook l;
    l.family = family;
    l.pixelSize = px;
    l.background = t.background;
    l.ink = t.ink;
    l.faint = t.faint;
    return l;
}

// Category "columns", kDark, 12 and "DejaVu Sans" give "columns-dark-12px-DejaVu Sans". Palette,
// size and font are what tell fixtures of one category apart; two texts sharing these three would
// get the same name.
QString nameOf(const QString& category, const Palette& t, int px, const QString& font)
{
    return QStringLiteral("%1-%2-%3px-%4").arg(category, QLatin1String(t.name)).arg(px).arg(font);
}

// For outline fonts, found by family name. renderPage() leaves the name unset, so it is filled in
// here.
void add(std::vector<ReadingFixture>& out, const QString& category, const QStringList& lines, const Palette& t,
         const QString& family, int px)
{
    ReadingFixture f = renderPage(category, lines, lookOf(t, family, px));
    f.name = nameOf(category, t, px, family);
    out.push_back(std::move(f));
}

// For core X fonts, found by file. `suffix` keeps names apart when one font and palette draw two
// different listings.
void addBitmap(std::vector<ReadingFixture>& out, const QStringList& lines, const Palette& t, const QString& file,
               const QString& suffix = {})
{
    PageLook l = lookOf(t, {}, 0);
    // Size 0 in the look is harmless, as renderPage() takes the pixel height from the file name.
    // In these fixed-width fonts a gap of one "M" is one character cell, as on a terminal.
    l.fontFile = kBitmapFonts + file;
    l.antialias = false;
    l.columnGap = 1;
    ReadingFixture f = renderPage(QStringLiteral("terminal-bitmap"), lines, l);
    // "6x13.pcf.gz" is cut at its first dot, so with kTerminal the name is
    // "terminal-bitmap-xterm-6x13".
    f.name = QStringLiteral("terminal-bitmap-%1-%2").arg(QLatin1String(t.name), file.section(QLatin1Char('.'), 0, 0)) +
             suffix;
    out.push_back(std::move(f));
}

// truth and cells stay empty: the right reading of such a picture is no text.
void addNoText(std::vector<ReadingFixture>& out, int variant, QSize size)
{
    ReadingFixture f;
    f.category = QStringLiteral("no-text");
    f.name = QStringLiteral("no-text-%1-%2x%3").arg(variant).arg(size.width()).arg(size.height());
    f.image = iconSheet(variant, size);
    out.push_back(std::move(f));
}

void addClean(std::vector<ReadingFixture>& out, const ScreenTextFixture& s)
{
    ReadingFixture f;
    f.category = QStringLiteral("clean");
    f.name = QStringLiteral("clean-") + s.name;
    f.truth = s.truth;
    // A whole line counts as one cell here, so everyCellOnItsRow() asks for the line unbroken.
    for (const QString& line : s.truth.split(QLatin1Char('\n')))
        f.cells.push_back({line});
    f.image = s.image;
    out.push_back(std::move(f));
}

// Terminal listings keep their runs of spaces: the columns are what the font has to hold.
const QStringList kListingTuned = {
    QStringLiteral("-rwxrwxrwx 1 maria users  4096 May 12  2023 notas.txt"),
    QStringLiteral("drwxr-xr-x 2 root  root   4096 Mar  3 09:30 bin"),
    QStringLiteral("lrwxrwxrwx 1 root  root      7 Jan 10  2022 lib -> usr/lib"),
    QStringLiteral("$ grep -n 'erro' /var/log/syslog | tail -3"),
    QStringLiteral("[ok] build/app_main.o (12.4s)"),
};
// The leading spaces of the PID line are drawn, but its truth is "PID USER %CPU COMMAND":
// renderPage() collapses runs of spaces in the truth and leaves the picture as it is.
const QStringList kListingHeldOut = {
    QStringLiteral("-rw-r--r-- 1 joao staff 18230 Nov 28 14:02 planilha.ods"),
    QStringLiteral("drwx------ 5 joao staff  4096 Dec  1 08:15 .ssh"),
    QStringLiteral("total 48"),
    QStringLiteral("  PID USER   %CPU COMMAND"),
    QStringLiteral(" 1234 joao    3.2 firefox-esr"),
    QStringLiteral("$ ls -la ~/Downloads/*.pdf"),
};
// Made after the reader's page layout for hard-edged text was chosen, to measure it on screens
// it was never looked at on: other commands, and bold and larger core fonts.
const QStringList kListingHeldOutLater = {
    QStringLiteral("Filesystem      Size  Used Avail Use% Mounted on"),
    QStringLiteral("/dev/sda2        98G   61G   33G  65% /home"),
    QStringLiteral("commit 3f9a2c1 (HEAD -> main, origin/main)"),
    QStringLiteral("Author: Ana Souza <ana@exemplo.com.br>"),
    QStringLiteral("    Corrige a exportação de relatórios"),
    QStringLiteral("$ make -j4 && ./teste --verbose"),
};

// No tabs here, so a line is a single cell and its columns rest on the font's fixed width alone.
const QStringList kListingTunedLater = {
    QStringLiteral("-rw------- 1 paulo paulo  220 Feb  9 17:45 .bash_logout"),
    QStringLiteral("crw-rw---- 1 root  video 226, 0 Apr  2 07:01 card0"),
    QStringLiteral("tcp   LISTEN 0  128  127.0.0.1:5432  0.0.0.0:*"),
    QStringLiteral("$ tar -xzf dados_2024.tar.gz -C ~/projetos/"),
    QStringLiteral("warning: unused variable 'indice' [-Wunused]"),
    QStringLiteral("Mem:  15Gi  7,2Gi  1,1Gi  412Mi  6,9Gi"),
};

// Coloured as `git log` colours its hashes: a second ink, one cell before the subject.
const QStringList kListingTunedLaterColoured = {
    faint(QStringLiteral("a1b2c3d")) + QStringLiteral("\tCorrige o cálculo do frete (#142)"),
    faint(QStringLiteral("9f8e7d6")) + QStringLiteral("\tAdiciona testes de integração"),
    faint(QStringLiteral("0c4d5e1")) + QStringLiteral("\tMerge branch 'feature/pix'"),
};
const QStringList kListingTunedLaterMore = {
    QStringLiteral("$ git log --oneline -3"),
    QStringLiteral("src/main.cpp:42:17: error: 'x' was not declared"),
    QStringLiteral("UUID=3f2a-91bc /boot/efi vfat umask=0077 0 1"),
    QStringLiteral("joao  2051  0.7  1.3 912344 108220 ?  Sl  09:12  0:41 /usr/bin/nautilus"),
};

} // namespace

// Has to list the category strings used by the add helpers and readingFixtures(); a new category
// must be entered in both places.
QStringList readingCategories()
{
    return {QStringLiteral("low-contrast"),    QStringLiteral("columns"), QStringLiteral("addresses"),
            QStringLiteral("terminal-bitmap"), QStringLiteral("no-text"), QStringLiteral("clean")};
}

// Works in two passes: first the width and kind of each column are measured over the rows, then
// the cells are drawn at the positions found. Tabs in a line separate cells. The name is left to
// the caller.
ReadingFixture renderPage(const QString& category, const QStringList& lines, const PageLook& look)
{
    // Declared ahead of the font and the painter so that it is destroyed after them: the loaded
    // file has to stay registered until the last glyph is measured and drawn.
    std::optional<FontFromFile> loaded;
    QFont font(look.family);
    if (!look.fontFile.isEmpty()) {
        loaded.emplace(look.fontFile);
        font = QFont(loaded->family());
        // A bitmap font has one size, its own: the cell height in its file name.
        font.setPixelSize(look.pixelSize > 0 ? look.pixelSize : 13);
        // Reads the height from names such as "9x15B.pcf.gz": 9 and 15 are captured and the size
        // becomes 15 pixels; the B is ignored. A name without this pattern keeps the size set
        // above.
        const QRegularExpression cell(QStringLiteral("^(\\d+)x(\\d+)"));
        if (const auto m = cell.match(QFileInfo(look.fontFile).fileName()); m.hasMatch())
            font.setPixelSize(m.captured(2).toInt());
    } else {
        font.setPixelSize(look.pixelSize);
    }
    font.setStyleStrategy(look.antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    const QFontMetricsF metrics(font);
    // The width of "M" is the unit of columnGap, so the gap grows with the font.
    const double em = metrics.horizontalAdvance(QLatin1Char('M'));
    // Outline fonts get half a line of extra space, bitmap fonts none, as rows touch on a
    // terminal. Rounding up to whole pixels puts the baselines at the same fraction of a pixel in
    // each row: a height of 15.1 gives 22.65 and a step of 23.
    const double lineStep = std::ceil(metrics.height() * (look.fontFile.isEmpty() ? 1.5 : 1.0));
    const double margin = 10;

    // Columns: every cell of a column starts where the widest cell before it ends, plus a gap;
    // a column of numbers is right-aligned on its widest cell.
    std::vector<QStringList> rows;
    for (const QString& line : lines)
        rows.push_back(line.split(QLatin1Char('\t')));
    // Takes its argument by value, as remove() changes the string and the marked cell is still
    // needed to choose the ink.
    auto plain = [](QString s) { return s.remove(kFaint); };
    std::vector<double> widths;
    // A column counts as numbers until a cell below the first row says otherwise.
    std::vector<bool> numeric;
    for (const QStringList& row : rows)
        for (int c = 0; c < row.size(); ++c) {
            // Rows may differ in length; a column comes into being with the first row that reaches
            // it.
            if (size_t(c) >= widths.size()) {
                widths.push_back(0);
                numeric.push_back(true);
            }
            // Measured without the mark, which would otherwise widen the column by glyphs that are
            // not drawn.
            widths[size_t(c)] = std::max(widths[size_t(c)], metrics.horizontalAdvance(plain(row[c])));
            // A header row does not make a column of numbers a column of words.
            if (&row != &rows.front() && !isNumberCell(plain(row[c])))
                numeric[size_t(c)] = false;
        }
    // With a first column 80 wide, an "M" of 11 and a gap of 1, the second column starts at 10 +
    // 80 + 11 = 101.
    std::vector<double> starts(widths.size(), margin);
    for (size_t c = 1; c < widths.size(); ++c)
        starts[c] = starts[c - 1] + widths[c - 1] + look.columnGap * em;
    // Needs at least one line: back() on an empty vector is undefined. Splitting gives one cell
    // even for an empty line, so one line is enough.
    const double width = starts.back() + widths.back() + margin;

    QImage image(int(std::ceil(width)), int(std::ceil(rows.size() * lineStep + 2 * margin)), QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill, whatever was in memory would show
    // between the letters.
    image.fill(look.background);
    QPainter painter(&image);
    painter.setFont(font);
    ReadingFixture f;
    f.category = category;
    QStringList truthLines;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Centres ascent plus descent in the line step. With a step of 24, ascent 12 and descent 4
        // the offset is (24 + 12 - 4) / 2 = 16, so letters span 4 to 20 with 4 pixels free on
        // either side.
        const double baseline = margin + double(r) * lineStep + (lineStep + metrics.ascent() - metrics.descent()) / 2;
        QStringList cells;
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString text = plain(rows[r][c]);
            // Looks at the raw cell, since the mark is already gone from `text`.
            painter.setPen(rows[r][c].startsWith(kFaint) ? look.faint : look.ink);
            double x = starts[size_t(c)];
            // Ends the numbers on one edge: in a column 60 wide, a number 42 wide moves right by
            // 18. The header of such a column moves with them. The first column stays left-aligned
            // even if it holds numbers.
            if (numeric[size_t(c)] && c > 0)
                x += widths[size_t(c)] - metrics.horizontalAdvance(text);
            painter.drawText(QPointF(x, baseline), text);
            // The expected cell has single spaces inside and none at its ends, while the picture
            // keeps the spacing as written. "users  4096" is drawn with two spaces and expected
            // with one.
            cells << text.simplified();
        }
        f.cells.push_back(cells);
        // Cells are joined by one space however wide the gap between them was drawn, so
        // "notas.txt" and "12 KB" are expected as "notas.txt 12 KB".
        truthLines << cells.join(QLatin1Char(' '));
    }
    // Painting must be over before the image is copied into the fixture.
    painter.end();
    f.truth = truthLines.join(QLatin1Char('\n'));
    f.image = image;
    return f;
}

// Draws a photo when variant % 3 is 2, otherwise a sheet of icons, dark for odd variants and light
// for even ones. Variant 5 is a photo, 7 a dark sheet, 10 a light one.
QImage iconSheet(int variant, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Seeded from the variant, so a fixture shows the same picture in each run. Adding or moving a
    // draw from the generator changes what comes after it in the picture, and with it any result
    // measured on the picture.
    QRandomGenerator random(quint32(variant) * 7919u + 17u);
    if (variant % 3 == 2) {
        // A blurry photo: soft blobs of colour.
        QLinearGradient sky(0, 0, 0, size.height());
        sky.setColorAt(0, QColor(0x87, 0xb5, 0xe0));
        sky.setColorAt(1, QColor(0xe8, 0xd0, 0xa0));
        p.fillRect(image.rect(), sky);
        for (int i = 0; i < 40; ++i) {
            const QPointF c(random.bounded(size.width()), random.bounded(size.height()));
            // bounded(60) yields 0 to 59, so radii run from 10 to 69 pixels.
            const double r = 10 + random.bounded(60);
            QRadialGradient g(c, r);
            const QColor colour =
                QColor::fromHsv(random.bounded(360), 120 + random.bounded(100), 90 + random.bounded(150));
            g.setColorAt(0, colour);
            // Same colour with alpha 0, so a blob fades out and leaves no outline that could pass
            // for a stroke.
            g.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
            // The square just encloses the circle. Its corners lie beyond the radius, where the
            // gradient goes on with its last, transparent colour.
            p.fillRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), g);
        }
        return image;
    }
    const bool dark = variant % 2 == 1;
    image.fill(dark ? QColor(0x2b, 0x2b, 0x2b) : QColor(0xf6, 0xf6, 0xf6));
    const QColor ink = dark ? QColor(0xdd, 0xdd, 0xdd) : QColor(0x33, 0x33, 0x33);
    // Between 32 and 44 pixels. Variant 0 at 420x96 has cells of 32 in steps of 44: rows start at
    // 8 and 52 and hold 9 icons each. Variant 7 at 200x60 has cells of 44, and 8 + 44 = 52 just
    // fits one row.
    const int cell = 32 + (variant % 4) * 4;
    // A toolbar of line icons: the shapes letters are made of, with no letters.
    for (int y = 8; y + cell <= size.height() - 8; y += cell + 12)
        for (int x = 8; x + cell <= size.width() - 8; x += cell + 12) {
            // Six pixels free on each side keep neighbours apart; a cell of 32 leaves a box of 20.
            const QRectF box(x + 6, y + 6, cell - 12, cell - 12);
            p.setPen(QPen(ink, 2 + (variant % 2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // The filled dot sets a brush, which would carry over to the icons after it if it were
            // not cleared here.
            p.setBrush(Qt::NoBrush);
            // Gives 0 to 7; 7 falls to the default branch.
            switch (random.bounded(8)) {
            case 0:
                p.drawEllipse(box);
                break;
            case 1:
                p.drawRoundedRect(box, 4, 4);
                break;
            case 2: {
                // An arrow.
                p.drawLine(box.left(), box.center().y(), box.right(), box.center().y());
                p.drawLine(box.right(), box.center().y(), box.right() - 6, box.top() + 4);
                p.drawLine(box.right(), box.center().y(), box.right() - 6, box.bottom() - 4);
                break;
            }
            case 3: {
                QPainterPath star;
                // Ten corners 36 degrees apart, starting straight up because y grows downwards.
                // Even ones lie on the full radius, odd ones at 0.4 of it: 10 and 4 in a box of
                // 20.
                for (int i = 0; i < 10; ++i) {
                    const double a = M_PI / 5 * i - M_PI / 2;
                    const double r = (i % 2 ? 0.4 : 1.0) * box.width() / 2;
                    const QPointF pt = box.center() + QPointF(r * std::cos(a), r * std::sin(a));
                    // The first corner has to move; a lineTo() there would draw a line from the
                    // path's origin.
                    i ? star.lineTo(pt) : star.moveTo(pt);
                }
                star.closeSubpath();
                p.drawPath(star);
                break;
            }
            case 4: {
                // A gear: a ring with teeth.
                p.drawEllipse(box.adjusted(5, 5, -5, -5));
                // Eight teeth, 45 degrees apart, from 0.6 of the radius to its end. In a box of 20
                // they run from 6 to 10, just outside the ring, whose radius is 5.
                for (int i = 0; i < 8; ++i) {
                    const double a = M_PI / 4 * i;
                    const QPointF c = box.center();
                    const double r = box.width() / 2;
                    p.drawLine(c + QPointF(0.6 * r * std::cos(a), 0.6 * r * std::sin(a)),
                               c + QPointF(r * std::cos(a), r * std::sin(a)));
                }
                break;
            }
            case 5:
                // A filled dot, 8 across in a box of 20; the other shapes are outlines.
                p.setBrush(ink);
                p.drawEllipse(box.adjusted(6, 6, -6, -6));
                break;
            case 6: {
                // A check box, ticked.
                p.drawRect(box);
                p.drawLine(box.left() + 4, box.center().y(), box.center().x() - 1, box.bottom() - 4);
                p.drawLine(box.center().x() - 1, box.bottom() - 4, box.right() - 3, box.top() + 3);
                break;
            }
            default: {
                // Three bars: a menu icon.
                for (int i = 0; i < 3; ++i)
                    p.drawLine(box.left(), box.top() + 3 + i * (box.height() - 6) / 2, box.right(),
                               box.top() + 3 + i * (box.height() - 6) / 2);
            }
            }
        }
    return image;
}

// Builds the set anew on each call and caches nothing. Outline fonts are asked for by family, and
// Qt substitutes another when one is not installed, while the fixture's name still gives the
// family asked for. Results are therefore comparable between machines with the same fonts. The
// texts differ from set to set, so editing a line here changes what the set measures.
std::vector<ReadingFixture> readingFixtures(FixtureSet set)
{
    std::vector<ReadingFixture> out;
    const QString dejavu = QStringLiteral("DejaVu Sans"), mono = QStringLiteral("DejaVu Sans Mono");
    const QString nimbus = QStringLiteral("Nimbus Sans"), serif = QStringLiteral("DejaVu Serif");
    const QString nimbusMono = QStringLiteral("Nimbus Mono PS");
    const QString lc = QStringLiteral("low-contrast"), cols = QStringLiteral("columns"),
                  addr = QStringLiteral("addresses");

    if (set == FixtureSet::tuned) {
        // The last two entries have no tab, so they are single cells of the first column. They
        // still count for its width, and the shortcuts start to the right of the longest one.
        const QStringList menu = {QStringLiteral("Novo\t") + faint(QStringLiteral("Ctrl+N")),
                                  QStringLiteral("Abrir…\t") + faint(QStringLiteral("Ctrl+O")),
                                  QStringLiteral("Salvar como…\t") + faint(QStringLiteral("Ctrl+Shift+S")),
                                  QStringLiteral("Fechar janela\t") + faint(QStringLiteral("Ctrl+W")),
                                  faint(QStringLiteral("Exportar como PDF (indisponível)")),
                                  faint(QStringLiteral("Pesquisar configurações"))};
        add(out, lc, menu, kLight, dejavu, 13);
        add(out, lc, menu, kDark, dejavu, 12);
        add(out, lc, menu, kGreyPanel, dejavu, 14);

        // "Tamanho" is in the first row and so does not count against the column, which stays
        // numeric: the sizes are right-aligned.
        const QStringList files = {QStringLiteral("Arquivo\tTamanho"), QStringLiteral("relatorio.pdf\t1.204 KB"),
                                   QStringLiteral("foto_praia.jpg\t3,2 MB"), QStringLiteral("notas.txt\t12 KB"),
                                   QStringLiteral("backup.tar.gz\t812 MB")};
        const QStringList money = {QStringLiteral("Mês\tReceita\tDespesa"), QStringLiteral("Janeiro\t1.250,00\t980,40"),
                                   QStringLiteral("Fevereiro\t1.310,75\t1.002,10"),
                                   QStringLiteral("Março\t990,00\t1.120,35")};
        add(out, cols, files, kLight, dejavu, 13);
        add(out, cols, files, kDark, dejavu, 12);
        add(out, cols, money, kLight, dejavu, 14);
        add(out, cols, money, kDark, dejavu, 13);

        // Without tabs, an address is one cell, which everyCellOnItsRow() wants unbroken, spaces
        // of the last line included.
        const QStringList links = {QStringLiteral("https://pt.wikipedia.org/wiki/São_Paulo"),
                                   QStringLiteral("/home/maria/Documentos/relatório_final.pdf"),
                                   QStringLiteral("git@github.com:org/repo.git"),
                                   QStringLiteral("https://exemplo.com.br/busca?q=ação&p=2#resultados"),
                                   QStringLiteral("soma(a, b) # função_auxiliar")};
        add(out, addr, links, kLight, dejavu, 13);
        add(out, addr, links, kDark, mono, 13);
        add(out, addr, links, kLight, mono, 12);

        addBitmap(out, kListingTuned, kTerminal, QStringLiteral("6x13.pcf.gz"));
        addBitmap(out, kListingTuned, kTerminalDark, QStringLiteral("8x13.pcf.gz"));
        addBitmap(out, kListingTuned, kTerminal, QStringLiteral("7x14.pcf.gz"));

        // One of each kind: light icons, dark icons, photo.
        addNoText(out, 0, {420, 96});
        addNoText(out, 1, {300, 140});
        addNoText(out, 2, {360, 200});

        // Chosen by parts of their names; if the naming of the screen text fixtures changes, this
        // branch adds none of them and nothing reports it.
        for (const ScreenTextFixture& s : screenTextFixtures())
            if (s.name.contains(QLatin1String("-12px-1x")) || s.name.contains(QLatin1String("-14px-1x")))
                addClean(out, s);
    } else if (set == FixtureSet::tunedLater) {
        const QString cantarell = QStringLiteral("Cantarell"), condensed = QStringLiteral("DejaVu Sans Condensed");
        const QString gothic = QStringLiteral("URW Gothic"), narrow = QStringLiteral("Nimbus Sans Narrow");
        const QStringList menu = {QStringLiteral("Desfazer\t") + faint(QStringLiteral("Ctrl+Z")),
                                  QStringLiteral("Refazer\t") + faint(QStringLiteral("Ctrl+Shift+Z")),
                                  QStringLiteral("Selecionar tudo\t") + faint(QStringLiteral("Ctrl+A")),
                                  QStringLiteral("Preferências\t") + faint(QStringLiteral("Alt+F7")),
                                  QStringLiteral("Sair\t") + faint(QStringLiteral("Ctrl+Q")),
                                  faint(QStringLiteral("Senha (mínimo 8 caracteres)")),
                                  faint(QStringLiteral("Última sincronização: ontem às 22:10"))};
        add(out, lc, menu, kLight, cantarell, 13);
        add(out, lc, menu, kDark, cantarell, 15);
        add(out, lc, menu, kGreyPanel, condensed, 12);
        add(out, lc, menu, kLight, gothic, 14);

        // Two number columns, each right-aligned on its own widest cell; "0 KB" is the shortest
        // case.
        const QStringList disk = {QStringLiteral("Pasta\tItens\tEspaço"), QStringLiteral("Imagens\t1.318\t4,7 GB"),
                                  QStringLiteral("Músicas\t642\t3,1 GB"), QStringLiteral("Vídeos\t27\t18,9 GB"),
                                  QStringLiteral("Modelos\t0\t0 KB")};
        add(out, cols, disk, kLight, cantarell, 13);
        add(out, cols, disk, kDark, condensed, 13);

        // The doubled backslashes are single ones in the text. Written singly, an escape could
        // turn into a tab or line break, and a tab would split the cell.
        const QStringList links = {QStringLiteral("https://docs.exemplo.org/pt-BR/guia/instalação.html"),
                                   QStringLiteral("C:\\Users\\Ana\\Área de Trabalho\\nota.txt"),
                                   QStringLiteral("ssh://deploy@10.0.0.12:2222/srv/app"),
                                   QStringLiteral("lista[i + 1] = {\"chave\": valor}  // índice"),
                                   QStringLiteral("mailto:suporte@loja-exemplo.com.br?subject=Pedido_4471"),
                                   QStringLiteral("/usr/share/applications/org.exemplo.Editor.desktop")};
        add(out, addr, links, kLight, cantarell, 14);
        add(out, addr, links, kDark, condensed, 13);
        add(out, addr, links, kGreyPanel, narrow, 15);

        // Bold files differ from the regular ones by the B alone, which stays in the fixture's
        // name.
        addBitmap(out, kListingTunedLater, kTerminal, QStringLiteral("6x13B.pcf.gz"));
        addBitmap(out, kListingTunedLater, kTerminalDark, QStringLiteral("8x16.pcf.gz"));
        addBitmap(out, kListingTunedLater, kTerminal, QStringLiteral("9x18.pcf.gz"));
        addBitmap(out, kListingTunedLater, kTerminalDark, QStringLiteral("7x13B.pcf.gz"));
        addBitmap(out, kListingTunedLater, kTerminal, QStringLiteral("6x9.pcf.gz"));

        // "110%" would pass as a number, but "Ativado" does not, so the second column stays
        // left-aligned. "lumzo-pc" could not have decided that, being in the first row.
        const QStringList settings = {QStringLiteral("Nome do computador\t") + faint(QStringLiteral("lumzo-pc")),
                                      faint(QStringLiteral("Visível para outros dispositivos na rede")),
                                      QStringLiteral("Tema escuro\t") + faint(QStringLiteral("Ativado")),
                                      QStringLiteral("Tamanho do texto\t") + faint(QStringLiteral("110%")),
                                      faint(QStringLiteral("Atualizado há 5 minutos")),
                                      faint(QStringLiteral("Buscar em Arquivos, Pastas e Aplicativos"))};
        add(out, lc, settings, kLight, cantarell, 11);
        add(out, lc, settings, kDark, gothic, 13);
        add(out, lc, settings, kGreyPanel, narrow, 14);

        const QStringList code = {QStringLiteral("https://www.busca.com/search?q=preço+do+dólar&hl=pt-BR"),
                                  QStringLiteral("src/main.cpp:42:17: erro: 'x' não foi declarado"),
                                  QStringLiteral("~/Imagens/Capturas/captura_2024-05-12_10-31.png"),
                                  QStringLiteral("http://localhost:8080/api/v1/usuarios?id=7&ativo=true"),
                                  QStringLiteral("#include <QtCore/QString>"),
                                  QStringLiteral("user.name=joão.silva; port=5432")};
        add(out, addr, code, kDark, mono, 14);
        add(out, addr, code, kLight, cantarell, 12);
        add(out, addr, code, kGreyPanel, gothic, 13);

        // Four fonts with two listings each, eight fixtures. The suffix is needed here, since both
        // listings share palette and font and would otherwise share a name.
        for (const auto& [palette, file] :
             {std::pair{kTerminalColour, "9x15B.pcf.gz"}, std::pair{kTerminal, "12x24.pcf.gz"},
              std::pair{kTerminalColour, "8x13.pcf.gz"}, std::pair{kTerminalDark, "5x8.pcf.gz"}}) {
            addBitmap(out, kListingTunedLaterColoured, palette, QLatin1String(file), QStringLiteral("-git"));
            addBitmap(out, kListingTunedLaterMore, palette, QLatin1String(file));
        }

        // Icons both times, dark with cells of 36 and light with cells of 40.
        addNoText(out, 9, {640, 120});
        addNoText(out, 10, {320, 320});

        for (const QString& kind : screenTextKinds())
            addClean(out, renderScreenText({kind, Theme::dark, 15, 1}));
    } else {
        const QStringList menu = {QStringLiteral("Copiar\t") + faint(QStringLiteral("Ctrl+C")),
                                  QStringLiteral("Colar especial\t") + faint(QStringLiteral("Ctrl+Shift+V")),
                                  QStringLiteral("Localizar e substituir\t") + faint(QStringLiteral("Ctrl+H")),
                                  QStringLiteral("Imprimir…\t") + faint(QStringLiteral("Ctrl+P")),
                                  QStringLiteral("Tela cheia\t") + faint(QStringLiteral("F11")),
                                  faint(QStringLiteral("Digite seu e-mail")),
                                  faint(QStringLiteral("Nenhum item selecionado"))};
        add(out, lc, menu, kLight, nimbus, 13);
        add(out, lc, menu, kDark, nimbus, 15);
        add(out, lc, menu, kGreyPanel, serif, 13);
        add(out, lc, menu, kLight, dejavu, 11);

        // Numbers with two thousands separators; the dots are in isNumberCell()'s character set,
        // so the column is right-aligned.
        const QStringList cities = {QStringLiteral("Cidade\tPopulação"), QStringLiteral("São Paulo\t11.451.245"),
                                    QStringLiteral("Rio de Janeiro\t6.211.423"),
                                    QStringLiteral("Belo Horizonte\t2.315.560"), QStringLiteral("Curitiba\t1.773.733")};
        const QStringList items = {QStringLiteral("Item\tQtd\tValor"), QStringLiteral("Caneta azul\t12\t18,00"),
                                   QStringLiteral("Caderno\t3\t45,90"), QStringLiteral("Mochila escolar\t1\t129,99"),
                                   QStringLiteral("Estojo\t2\t31,50")};
        add(out, cols, cities, kLight, nimbus, 13);
        add(out, cols, cities, kDark, dejavu, 15);
        add(out, cols, items, kGreyPanel, nimbus, 14);
        add(out, cols, items, kDark, serif, 12);

        const QStringList links = {QStringLiteral("https://pt.wikipedia.org/wiki/Mário_de_Andrade"),
                                   QStringLiteral("~/.config/lumzo/preferências.ini"),
                                   QStringLiteral("print(f\"{nome}: {idade}\") # saída"),
                                   QStringLiteral("ftp://arquivos.gov.br/dados/2023_censo.csv"),
                                   QStringLiteral("file:///tmp/teste_(1).txt"),
                                   QStringLiteral("https://www.ibge.gov.br/estatisticas/#populacao")};
        add(out, addr, links, kLight, nimbus, 14);
        add(out, addr, links, kDark, nimbusMono, 13);
        add(out, addr, links, kGreyPanel, mono, 11);

        // Seen with the other sets, a font may recur, but palette or listing differs: 6x13 is
        // drawn here on black and in the first set on white.
        addBitmap(out, kListingHeldOut, kTerminal, QStringLiteral("7x13.pcf.gz"));
        addBitmap(out, kListingHeldOut, kTerminalDark, QStringLiteral("6x13.pcf.gz"));
        addBitmap(out, kListingHeldOut, kTerminal, QStringLiteral("9x15.pcf.gz"));
        addBitmap(out, kListingHeldOut, kTerminal, QStringLiteral("6x12.pcf.gz"));
        addBitmap(out, kListingHeldOutLater, kTerminal, QStringLiteral("8x13B.pcf.gz"));
        addBitmap(out, kListingHeldOutLater, kTerminalDark, QStringLiteral("7x14B.pcf.gz"));
        addBitmap(out, kListingHeldOutLater, kTerminal, QStringLiteral("10x20.pcf.gz"));
        addBitmap(out, kListingHeldOutLater, kTerminalDark, QStringLiteral("6x10.pcf.gz"));

        // Variant 5 is the photo; 3, 4 and 7 are icons, the last a single row.
        addNoText(out, 3, {480, 80});
        addNoText(out, 4, {256, 256});
        addNoText(out, 5, {500, 300});
        addNoText(out, 7, {200, 60});

        for (const QString& kind : screenTextKinds()) {
            addClean(out, renderScreenText({kind, Theme::light, 13, 1}));
            addClean(out, renderScreenText({kind, Theme::dark, 16, 1}));
        }
    }
    return out;
}

// True when for each row some line holds its cells in order; other text may stand before, between
// and after them. An empty list of cells gives true, so no-text fixtures need another check.
bool everyCellOnItsRow(const QString& recognised, const std::vector<QStringList>& cells, QString* missing)
{
    // Just the recognised text is normalised here; the cells are compared as they stand.
    const QStringList lines = normaliseText(recognised).split(QLatin1Char('\n'));
    for (const QStringList& row : cells) {
        // Lines are not used up, so one line can satisfy two equal rows.
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            qsizetype at = 0;
            for (const QString& cell : row) {
                // The search goes on behind the cell before. In "relatorio.pdf 1.204 KB" the first
                // cell ends at 13 and the second is found at 14. The same cells in reverse order
                // fail, and a row with the same cell twice needs it twice.
                at = line.indexOf(cell, at);
                if (at < 0)
                    return false;
                at += cell.size();
            }
            return true;
        });
        if (!found) {
            // Reports the first row that was not found and stops there. The pointer may be null,
            // and on success the string is left untouched.
            if (missing)
                *missing = row.join(QLatin1Char('|'));
            return false;
        }
    }
    return true;
}

} // namespace TestSupport
