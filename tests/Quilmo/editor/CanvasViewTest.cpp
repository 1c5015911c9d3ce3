/*
 * Drives a CanvasView with synthetic mouse and key events and reads the outcome back from its
 * document, its draft, its text field and its unsaved state. The cases on CanvasFixture share one
 * fixed layout, where view() finds the place of an image point by plain arithmetic, and count the
 * canvas's callbacks. The other cases build canvases of their own. The last two compare whole
 * grabs pixel by pixel, so that a page kept from earlier paints cannot drift from one drawn
 * afresh.
 */
#include "editor/CanvasView.h"

#include "EditorTestSupport.h"

#include "render/CanvasGeometry.h"
#include "render/Renderer.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QTest>
#include <QtMath>
#include <gtest/gtest.h>

using namespace Quilmo;
using namespace QuilmoCore;
using EditorTest::click;
using EditorTest::drag;

namespace {

// Counts differing pixels, for a readable failure.
int differing(const QImage& a, const QImage& b)
{
    // A size mismatch gives -1, which fails a comparison with 0 as well as a demand for more than
    // 100 differences.
    if (a.size() != b.size())
        return -1;
    // One common format, so that pictures storing the same colours in different ways still count
    // as equal.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            n += x.pixel(col, row) != y.pixel(col, row);
    return n;
}

// One flat, opaque colour, so a pixel that differs after rendering can only come from a mark.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 240));
    return image;
}

// A canvas that shows a 2880 x 1800 picture at exactly 0.5 points per pixel: the picture sits at
// (30, 50, 1440, 900) in a 1500 x 1000 view (no window yet, so a backing scale of 2).
struct CanvasFixture : ::testing::Test {
    CanvasView canvas{Document(picture(2880, 1800))};
    int updates = 0;
    int beeps = 0;
    void SetUp() override
    {
        canvas.resize(1500, 1000);
        canvas.onChangesUpdated = [this] { ++updates; };
        canvas.beep = [this] { ++beeps; };
    }
    // The view point of an image point.
    QPointF view(double x, double y) const { return {30 + x / 2, 950 - y / 2}; }
    std::size_t marks() const { return canvas.document().annotations().size(); }
};

} // namespace

TEST_F(CanvasFixture, ImageRectAndMappings)
{
    EXPECT_EQ(canvas.imageRect(), QRectF(30, 50, 1440, 900));
    // Without clamping this would be (29 - 30) x 2 = -2.
    EXPECT_EQ(canvas.imagePoint({29, 500}).x, 0); // just left of the picture
    // Image space has y up from the picture's bottom edge: (100, 200) lies at x 30 + 50 = 80 and y
    // 950 - 100 = 850 in the view.
    EXPECT_EQ(canvas.imagePoint(view(100, 200)), (Point{100, 200}));
}

TEST_F(CanvasFixture, DragsShorterThanFourPixelsAddNothing)
{
    // Lengths count in image pixels: these 3 are only 1.5 points in the view, and the 5 that pass
    // below are 2.5.
    drag(&canvas, view(100, 100), view(103, 100));
    EXPECT_EQ(marks(), 0u);
    EXPECT_FALSE(canvas.changes().hasUnsaved());
    drag(&canvas, view(100, 100), view(105, 100));
    ASSERT_EQ(marks(), 1u);
    const auto* arrow = std::get_if<Mark::Arrow>(&canvas.document().annotations()[0]);
    // get_if gives null for another kind of mark, so this also proves that a new canvas starts
    // with the arrow, and it guards the reads below.
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->from, (Point{100, 100}));
    EXPECT_EQ(arrow->to, (Point{105, 100}));
    EXPECT_DOUBLE_EQ(arrow->width, canvas.document().baseWidth());
    // One report for two drags: the one that was too short stays silent.
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(canvas.changes().hasUnsaved());
    EXPECT_FALSE(canvas.draft());
    // A press and release without a drag adds nothing.
    click(&canvas, view(300, 300));
    EXPECT_EQ(marks(), 1u);
}

TEST_F(CanvasFixture, EveryDragToolMakesItsMark)
{
    struct Case {
        char key;
        std::size_t variantIndex;
    };
    // The number is the position of the mark's type in the annotation variant. The text and
    // counter tools are left out because they place their marks by a click.
    const Case cases[] = {{'a', 0}, {'l', 1}, {'r', 2}, {'e', 3}, {'d', 4}, {'m', 5}, {'b', 7}};
    for (const Case& c : cases) {
        QTest::keyClick(&canvas, c.key);
        drag(&canvas, view(600, 600), view(400, 500));
        ASSERT_FALSE(canvas.document().annotations().empty());
        EXPECT_EQ(canvas.document().annotations().back().index(), c.variantIndex) << c.key;
    }
    // Rectangles keep the drag's direction; the renderer normalises them.
    QTest::keyClick(&canvas, 'r');
    drag(&canvas, view(600, 600), view(400, 500));
    const auto* rect = std::get_if<Mark::Rectangle>(&canvas.document().annotations().back());
    ASSERT_TRUE(rect);
    // The start stays the origin, and the size is end minus start: 400 - 600 = -200 and 500 - 600
    // = -100.
    EXPECT_EQ(rect->rect, Rect(600, 600, -200, -100));
    // The highlighter is five times as wide.
    const auto* stroke = std::get_if<Mark::Highlight>(&canvas.document().annotations()[5]);
    // Index 5 is the sixth case, 'm': nothing was undone, so the marks stand in the order they
    // were drawn.
    ASSERT_TRUE(stroke);
    EXPECT_DOUBLE_EQ(stroke->width, canvas.document().highlighterWidth());
    EXPECT_EQ(stroke->points.size(), 5u); // the start and four drag steps, not the release point
}

// The pen goes round a square with sides of 4 pixels, so the path is 16 long although start and
// end coincide. Measured as a straight line it would be 0, and the stroke would be dropped as too
// short.
TEST_F(CanvasFixture, PenStrokeThatReturnsToItsStartCountsItsLength)
{
    QTest::keyClick(&canvas, 'd');
    EditorTest::mouse(&canvas, QEvent::MouseButtonPress, view(100, 100), Qt::LeftButton);
    for (const QPointF p : {view(104, 100), view(104, 104), view(100, 104), view(100, 100)})
        EditorTest::mouse(&canvas, QEvent::MouseMove, p, Qt::LeftButton);
    EditorTest::mouse(&canvas, QEvent::MouseButtonRelease, view(100, 100), Qt::NoButton);
    EXPECT_EQ(marks(), 1u);
}

TEST_F(CanvasFixture, CountersNumberOnAndUndoFreesTheNumber)
{
    QTest::keyClick(&canvas, 'c');
    for (int i = 0; i < 3; ++i)
        click(&canvas, view(100 + 100 * i, 100));
    ASSERT_EQ(marks(), 3u);
    EXPECT_EQ(std::get<Mark::Counter>(canvas.document().annotations()[2]).number, 3);
    EXPECT_DOUBLE_EQ(std::get<Mark::Counter>(canvas.document().annotations()[2]).radius,
                     5 * canvas.document().baseWidth());
    // Takes back counter 3. The next click must get 3 again, not 4, so the number follows from the
    // marks present rather than from a running count.
    canvas.undo();
    click(&canvas, view(500, 100));
    EXPECT_EQ(std::get<Mark::Counter>(canvas.document().annotations().back()).number, 3);
    // Three clicks, the undo and the last click report one change each.
    EXPECT_EQ(updates, 5);
}

TEST_F(CanvasFixture, TextEntryCommitsOnEnterAndClickAndCancelsOnEscape)
{
    QTest::keyClick(&canvas, 't');
    click(&canvas, view(100, 100));
    ASSERT_TRUE(canvas.textField());
    QLineEdit* field = canvas.textField();
    // The field's lower-left corner sits on the click; its font is 8 x baseWidth on screen.
    EXPECT_EQ(field->geometry().bottom() + 1, qRound(view(100, 100).y()));
    EXPECT_EQ(field->geometry().left(), qRound(view(100, 100).x()));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Digite e aperte Enter"));

    // An entry of blanks closes on Enter like any other but leaves no mark.
    QTest::keyClicks(field, "   ");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(canvas.textField());
    EXPECT_EQ(marks(), 0u);

    click(&canvas, view(100, 100));
    for (const QChar ch : QStringLiteral("  Olá  ")) {
        // Built by hand so that each character travels as the event's text; 'á' then needs no key
        // code of its own.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(canvas.textField(), &press);
    }
    click(&canvas, view(800, 800)); // commits, then opens a new entry there
    ASSERT_EQ(marks(), 1u);
    const auto& text = std::get<Mark::Text>(canvas.document().annotations()[0]);
    // The blanks at both ends are trimmed off.
    EXPECT_EQ(text.string, QStringLiteral("Olá"));
    // The mark stays where its entry was opened, not where the click that committed it landed.
    EXPECT_EQ(text.at, (Point{100, 100}));
    EXPECT_DOUBLE_EQ(text.size, 8 * canvas.document().baseWidth());
    ASSERT_TRUE(canvas.textField());

    QTest::keyClicks(canvas.textField(), "gone");
    // Escape drops the entry even though it holds text; the mark count stays at 1.
    QTest::keyClick(canvas.textField(), Qt::Key_Escape);
    EXPECT_FALSE(canvas.textField());
    EXPECT_EQ(marks(), 1u);
}

// A text entry opened in the grey margin beside the picture adds a mark that shows on the picture,
// where the entry showed it, or nothing: never an invisible change.
TEST(CanvasView, TextBegunInTheMarginLandsOnThePicture)
{
    struct Case {
        const char* name;
        QPointF click; // view points; the picture sits at (30, 50, 1440, 900)
    } cases[] = {
        {"right margin", {1490, 500}},
        {"top margin", {700, 20}},
        {"top-right corner", {1495, 5}},
        {"left margin", {5, 500}},
    };
    const QImage plain = picture(2880, 1800);
    for (const Case& c : cases) {
        CanvasView canvas{Document(plain)};
        canvas.resize(1500, 1000);
        QTest::keyClick(&canvas, 't');
        click(&canvas, c.click);
        QLineEdit* field = canvas.textField();
        ASSERT_TRUE(field) << c.name;
        QTest::keyClicks(field, QStringLiteral("Olhe aqui"));
        // Read before Enter, because the commit takes the field away.
        const QRect shown = field->geometry();
        QTest::keyClick(field, Qt::Key_Return);

        ASSERT_EQ(canvas.document().annotations().size(), 1u) << c.name;
        const auto& text = std::get<Mark::Text>(canvas.document().annotations()[0]);
        const Rect box = Renderer::textBox(text);
        EXPECT_GE(box.minX(), 0) << c.name;
        EXPECT_GE(box.minY(), 0) << c.name;
        // The tiny slack absorbs floating-point rounding at the far edges.
        EXPECT_LE(box.maxX(), 2880 + 1e-6) << c.name;
        EXPECT_LE(box.maxY(), 1800 + 1e-6) << c.name;
        // The entry stood where the mark now is.
        const QPointF lowerLeft = CanvasGeometry::imageToView(text.at, canvas.imageRect(), canvas.document().size());
        // The field sits on whole points and the mark need not, so left rounds down and the lower
        // edge up: a corner at (812.4, 433.2) expects 812 and 434.
        EXPECT_EQ(shown.left(), qFloor(lowerLeft.x())) << c.name;
        // QRect::bottom() is the last row inside, top + height - 1, hence the + 1 to reach the
        // edge.
        EXPECT_EQ(shown.bottom() + 1, qCeil(lowerLeft.y())) << c.name;
        // And it shows: the flattened picture differs from the capture.
        const auto out = Renderer::render(canvas.document());
        ASSERT_TRUE(out);
        // Asking for over 100 changed pixels rules out a mark of which only a sliver reaches the
        // picture.
        EXPECT_GT(differing(*out, plain.convertToFormat(out->format())), 100) << c.name;
        EXPECT_TRUE(canvas.changes().hasUnsaved()) << c.name;
    }
}

// The hint inside a new entry shows whole, at any text size.
TEST(CanvasView, TextEntryShowsItsWholeHint)
{
    // The text size on screen depends on the picture and on its scale, and these three differ
    // widely: 8000 pixels must shrink to fit a view 1500 wide, while 400 x 300 fits as it is.
    for (const QSize pictureSize : {QSize(2880, 1800), QSize(400, 300), QSize(8000, 300)}) {
        CanvasView canvas{Document(picture(pictureSize.width(), pictureSize.height()))};
        canvas.resize(1500, 1000);
        QTest::keyClick(&canvas, 't');
        click(&canvas, canvas.imageRect().center());
        QLineEdit* field = canvas.textField();
        ASSERT_TRUE(field);
        const double needed = QFontMetricsF(field->font()).horizontalAdvance(field->placeholderText());
        // A line edit keeps 2 points inside each side of its contents.
        EXPECT_GE(field->contentsRect().width() - 4, needed) << pictureSize.width();
    }
}

TEST_F(CanvasFixture, KeysPickToolsOnlyWithoutCommandModifiers)
{
    std::vector<Tool> reported;
    canvas.onToolChange = [&](Tool t) { reported.push_back(t); };
    QTest::keyClick(&canvas, Qt::Key_R);
    EXPECT_EQ(canvas.tool(), Tool::rectangle);
    // Shift does not count as a command modifier, so a capital letter picks its tool too.
    QTest::keyClick(&canvas, Qt::Key_E, Qt::ShiftModifier);
    EXPECT_EQ(canvas.tool(), Tool::ellipse);
    for (const Qt::KeyboardModifier held : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        QTest::keyClick(&canvas, Qt::Key_L, held);
        EXPECT_EQ(canvas.tool(), Tool::ellipse);
    }
    QTest::keyClick(&canvas, Qt::Key_Q); // no tool
    EXPECT_EQ(canvas.tool(), Tool::ellipse);
    // Six key presses, two reports: the three with a modifier held and the one without a tool
    // leave no trace.
    EXPECT_EQ(reported, (std::vector<Tool>{Tool::rectangle, Tool::ellipse}));
}

TEST_F(CanvasFixture, DeleteKeysUndoAndUndoDiscardsAnOpenEntry)
{
    // With no mark to remove, the key only beeps.
    QTest::keyClick(&canvas, Qt::Key_Backspace);
    EXPECT_EQ(beeps, 1);
    drag(&canvas, view(100, 100), view(200, 200));
    drag(&canvas, view(100, 100), view(300, 200));
    QTest::keyClick(&canvas, Qt::Key_Delete);
    EXPECT_EQ(marks(), 1u);
    QTest::keyClick(&canvas, 't');
    click(&canvas, view(500, 500));
    QTest::keyClicks(canvas.textField(), "draft");
    // A single undo does two things here: it throws away the open entry and removes the one mark
    // left, so the count falls from 1 to 0.
    canvas.undo();
    EXPECT_FALSE(canvas.textField());
    EXPECT_EQ(marks(), 0u);
    // With every mark undone the document is back where it began, so nothing is left to save.
    EXPECT_FALSE(canvas.changes().hasUnsaved());
    EXPECT_EQ(beeps, 1);
}

TEST(CanvasView, DraftOverTheCachedPageLooksLikeTheCommittedMark)
{
    CanvasView canvas{Document(picture(800, 500))};
    canvas.resize(900, 600);
    QTest::keyClick(&canvas, 'r');
    const QRectF r = canvas.imageRect();
    const QPointF a = r.topLeft() + QPointF(100, 100), b = r.topLeft() + QPointF(400, 300);
    canvas.grab(); // the page is cached before the drag starts
    // The last argument keeps the button down, so the rectangle is still a draft when it is
    // grabbed.
    drag(&canvas, a, b, 4, false);
    ASSERT_TRUE(canvas.draft());
    const QImage during = canvas.grab().toImage();
    EditorTest::mouse(&canvas, QEvent::MouseButtonRelease, b, Qt::NoButton);
    ASSERT_EQ(canvas.document().annotations().size(), 1u);
    const QImage after = canvas.grab().toImage();
    // Letting go must not shift or recolour a single pixel.
    EXPECT_EQ(differing(during, after), 0);
}

TEST(CanvasView, PageUpdatedMarkByMarkEqualsThePageDrawnAtOnce)
{
    CanvasView canvas{Document(picture(800, 500))};
    canvas.resize(900, 600);
    const QRectF r = canvas.imageRect();
    canvas.grab();
    for (const char key : {'a', 'm', 'r', 'b'}) {
        QTest::keyClick(&canvas, key);
        EditorTest::drag(&canvas, r.topLeft() + QPointF(50, 60), r.topLeft() + QPointF(300, 200));
        // Grabbing after each mark makes the page take them in one by one; without it they would
        // all be drawn in the final grab.
        canvas.grab();
    }
    QTest::keyClick(&canvas, 'c');
    EditorTest::click(&canvas, r.center());
    const QImage stepByStep = canvas.grab().toImage();
    // An undo and a redo of the last mark draws the page again from nothing.
    canvas.undo();
    // Undo freed the number, so this click makes the same counter 1 at the same place, and the two
    // grabs can be equal.
    EditorTest::click(&canvas, r.center());
    EXPECT_EQ(differing(canvas.grab().toImage(), stepByStep), 0);
}
