#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace TestSupport {

// Screen text as a desktop shows it, rendered here so the truth is known exactly: interface
// labels, paragraphs in both languages, terminal and code, links and addresses, a two-column
// table; light and dark themes; 10 to 18 px; normal and double density.
struct ScreenTextFixture {
    QString name; // "code-dark-12px-2x"
    QString kind; // "code"
    bool portuguese = false;
    QString truth; // lines joined by line feeds, words by one space
    QImage image;
};

enum class Theme { light, dark };

struct ScreenTextLook {
    QString kind;
    Theme theme = Theme::light;
    int pixelSize = 14;
    int scale = 1;
};

// The kinds of text, each a list of lines; a line's cells (labels, table columns) are
// separated by a tab and drawn apart.
QStringList screenTextKinds();
QStringList linesOf(const QString& kind);
ScreenTextFixture renderScreenText(const ScreenTextLook& look);
// Every kind in the same six looks: 10, 12, 14, 18 px at 1x and 10, 12 px at 2x, alternating themes.
std::vector<ScreenTextFixture> screenTextFixtures();

// Lines trimmed, blank lines dropped, runs of spaces made one.
QString normaliseText(const QString& text);
int editDistance(const QString& a, const QString& b);
// Edit distance of the normalised texts over the length of the normalised truth.
double characterErrorRate(const QString& recognised, const QString& truth);
// Edit distance between the accented letters of the two texts, in order: 0 when every accent
// was read and none invented.
int accentErrors(const QString& recognised, const QString& truth);

} // namespace TestSupport
