#pragma once

#include "support/ScreenTextFixtures.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace TestSupport {

// Screen text where reading used to fail: faint secondary text, tables with number columns,
// addresses and code punctuation with accents, the X core bitmap fonts of a plain terminal,
// and pictures with no text at all. Disjoint sets: `tuned` is what the preparation was
// adjusted on; `tunedLater` was grown afterwards, in faces neither other set uses, to tune
// general rules on screens the first tuning never saw; `heldOut` (other wording, fonts, sizes
// and greys) is only ever measured.
enum class FixtureSet { tuned, tunedLater, heldOut };

QStringList readingCategories(); // "low-contrast", "columns", "addresses", "terminal-bitmap", "no-text", "clean"

struct ReadingFixture {
    QString name;     // "columns-light-13px-Nimbus Sans"
    QString category; // one of readingCategories()
    QString truth;    // empty for "no-text"
    // Each line's cells in order, for checking that every table cell came out on its row.
    std::vector<QStringList> cells;
    QImage image;
};

std::vector<ReadingFixture> readingFixtures(FixtureSet set);

// A page of the given lines drawn as a desktop would: a line's cells are split by tabs and
// set in columns, a column of numbers right-aligned; a cell that starts with kFaint is drawn
// in the faint ink. `fontFile` (a bitmap font) wins over `family` when set.
inline constexpr QChar kFaint = QChar(0x01);
struct PageLook {
    QString family = QStringLiteral("DejaVu Sans");
    QString fontFile;
    int pixelSize = 13;
    bool antialias = true;
    QColor background = Qt::white;
    QColor ink = QColor(0x1d, 0x1d, 0x1f);
    QColor faint = QColor(0x8e, 0x8e, 0x93);
    double columnGap = 4; // in ems
};
ReadingFixture renderPage(const QString& category, const QStringList& lines, const PageLook& look);

// Pictures with no text: toolbar icons, shapes, gradients, a blurry photo-like picture.
QImage iconSheet(int variant, QSize size);

// True when every cell of every row appears in order on one line of `recognised` (after
// normalising spaces); the first cell that is missing is put in `missing`.
bool everyCellOnItsRow(const QString& recognised, const std::vector<QStringList>& cells, QString* missing);

} // namespace TestSupport
