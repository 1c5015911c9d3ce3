/*
 * Exercises an editor window through its toolbar, shortcuts, clipboard, file saving, hand-off to
 * the shelf application and closing. The fixture builds a fresh controller for each case and sends
 * the beeps of controller and canvas to one counter. Copying, sending and opening the save dialog
 * finish later in the event loop, so the cases wait for a visible result with a time limit. The
 * unsaved state links the cases: drawing sets it, a copy, save or send that succeeds clears it,
 * and a plain close asks about it.
 */
#include "editor/EditorWindowController.h"

#include "EditorTestSupport.h"
#include "editor/CanvasView.h"
#include "editor/ColorSwatches.h"
#include "editor/EditorWindow.h"
#include "editor/ShelfHandOff.h"
#include "settings/Preferences.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <gtest/gtest.h>

using namespace Quilmo;
using namespace QuilmoCore;

namespace {

QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(230, 230, 230));
    return image;
}

struct EditorFixture : ::testing::Test {
    std::unique_ptr<EditorWindowController> editor;
    int closes = 0;
    int beeps = 0;
    void SetUp() override { make(picture(1920, 1080)); }
    // Replaces the editor, so a case can call it again after changing what a new window finds,
    // such as an installed application. The callbacks belong to the old controller and must be set
    // anew; the counters carry on.
    void make(const QImage& image)
    {
        editor = std::make_unique<EditorWindowController>(image, nullptr, nullptr);
        editor->onClose = [this] { ++closes; };
        editor->beep = [this] { ++beeps; };
        editor->canvas()->beep = [this] { ++beeps; };
    }
    CanvasView* canvas() const { return editor->canvas(); }
    // Relies on the arrow being the current tool, as it is in a new editor. The drag is long
    // enough to count as a mark at the picture sizes used here.
    void drawArrow()
    {
        const QRectF r = canvas()->imageRect();
        EditorTest::drag(canvas(), r.center(), r.center() + QPointF(60, 40));
    }
    // Waiting runs the event loop, which the end of a copy needs. On a timeout the ASSERT leaves
    // only this helper, so the calling case goes on.
    void copied()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->copying(); }, 10000));
    }
    // Actions without an object name are left out, so comparisons cover the order of the named
    // items alone.
    QStringList itemIds() const
    {
        QStringList ids;
        for (QAction* a : editor->toolbar()->actions())
            if (!a->objectName().isEmpty())
                ids << a->objectName();
        return ids;
    }
};

} // namespace

TEST_F(EditorFixture, TitleLabelsAndToolbarOrder)
{
    EXPECT_EQ(EditorWindowController::titleFor(picture(1920, 1080)), QStringLiteral("Lumzo — 1920 × 1080"));
    EXPECT_EQ(editor->window()->windowTitle(), QStringLiteral("Lumzo — 1920 × 1080"));
    EXPECT_EQ(editor->sizeLabel()->text(), QStringLiteral("1920 × 1080 px"));
    EXPECT_EQ(editor->toolLabel()->text(), QStringLiteral("Seta (A)"));
    EXPECT_EQ(editor->window()->minimumSize(), QSize(900, 400));
    // Holds only while the shelf application is not installed; its item would come last in this
    // list.
    EXPECT_EQ(itemIds(),
              (QStringList{"ferramentas", "cores", "extrair-texto", "fixar-na-tela", "desfazer", "copiar", "salvar"}));
    ASSERT_EQ(editor->toolPicker()->buttons().size(), 9);
    EXPECT_TRUE(editor->toolPicker()->exclusive());
    EXPECT_TRUE(editor->toolPicker()->button(0)->isChecked());
    EXPECT_EQ(editor->toolPicker()->button(8)->toolTip(), QStringLiteral("Contador (C)"));
    for (QAbstractButton* b : editor->toolPicker()->buttons())
        EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(canvas()->color(), editor->colors()->currentColor());
}

TEST_F(EditorFixture, ShelfItemAppearsOnlyWhenTheApplicationIsInstalled)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile desktop(QDir(folder).filePath(ShelfHandOff::kDefaultDesktopId));
    ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
    desktop.write("[Desktop Entry]\nType=Application\nName=Shelf\nExec=true %f\n");
    desktop.close();
    // The window looks for the application while it is being built, so the editor is made anew
    // after each change to the desktop entry.
    make(picture(200, 100));
    EXPECT_EQ(itemIds().last(), QStringLiteral("enviar-ao-ordalo"));
    desktop.remove();
    make(picture(200, 100));
    EXPECT_FALSE(itemIds().contains(QStringLiteral("enviar-ao-ordalo")));
}

TEST_F(EditorFixture, PickingTheHighlighterTurnsRedIntoYellow)
{
    editor->toolPicker()->button(5)->click();
    EXPECT_EQ(canvas()->tool(), Tool::highlight);
    EXPECT_EQ(editor->toolLabel()->text(), QStringLiteral("Marca-texto (M)"));
    // A new window starts on red, which the swatch row exchanges for yellow when the highlighter
    // is chosen.
    EXPECT_EQ(canvas()->color(), presetPalette()[kYellowIndex].color);
    // The keyboard goes through the same path.
    QTest::keyClick(canvas(), 'r');
    EXPECT_TRUE(editor->toolPicker()->button(2)->isChecked());
    EXPECT_EQ(editor->toolLabel()->text(), QStringLiteral("Retângulo (R)"));
}

TEST_F(EditorFixture, CopyPutsTheFlattenedPictureOnTheClipboardAndCountsAsSaved)
{
    drawArrow();
    ASSERT_TRUE(editor->hasUnsaved());
    EXPECT_TRUE(editor->window()->isWindowModified());
    editor->copyImage();
    EXPECT_TRUE(editor->copying()); // encoded off the interface thread
    copied();
    // The unsaved state is cleared when the copy has finished, which is why the case waits first.
    EXPECT_FALSE(editor->hasUnsaved());
    EXPECT_FALSE(editor->window()->isWindowModified());
    EXPECT_EQ(editor->status()->text(), QStringLiteral("Copiado ✓"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->hasFormat("image/png"));
    EXPECT_EQ(QImage::fromData(data->data("image/png"), "png").size(), QSize(1920, 1080));

    drawArrow();
    EXPECT_TRUE(editor->window()->isWindowModified());
    // Undo returns to the very marks that were copied, so the window counts as unmodified again.
    // The state is a comparison with what was last kept, not a flag that each change sets.
    editor->undoLast();
    EXPECT_FALSE(editor->window()->isWindowModified());
}

TEST_F(EditorFixture, CopyWhileTypingCommitsTheTextFirst)
{
    QTest::keyClick(canvas(), 't');
    EditorTest::click(canvas(), canvas()->imageRect().center());
    QTest::keyClicks(canvas()->textField(), "note");
    // The open entry has to become a mark before the picture is flattened; otherwise the note
    // would be missing from the copy and still be unsaved afterwards.
    editor->copyImage();
    copied();
    EXPECT_FALSE(canvas()->textField());
    ASSERT_EQ(editor->document().annotations().size(), 1u);
    EXPECT_FALSE(editor->hasUnsaved());
}

TEST_F(EditorFixture, ShortcutsRunOnlyWhenNoTextIsBeingEdited)
{
    // Qt matches shortcuts only for widgets in a visible window.
    editor->window()->show();
    drawArrow();
    QTest::keyClick(editor->window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(editor->document().annotations().empty());
    QTest::keyClick(canvas(), 't');
    EditorTest::click(canvas(), canvas()->imageRect().center());
    QLineEdit* field = canvas()->textField();
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "abc");
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier); // the field's own copy
    QTest::keyClick(field, Qt::Key_P, Qt::ControlModifier); // no pin while typing
    // A pin would have closed the window.
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_TRUE(editor->status()->text().isEmpty());
    EXPECT_EQ(canvas()->textField(), field);
    // Enter ends the entry, after which the same Ctrl+C reaches the editor and copies the picture.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(canvas(), Qt::Key_C, Qt::ControlModifier);
    copied();
    EXPECT_EQ(editor->status()->text(), QStringLiteral("Copiado ✓"));
}

TEST_F(EditorFixture, FlashClearsItselfUnlessReplaced)
{
    // The first message's timer runs out while the second shows: the second stays its full time.
    // Measured rather than slept, so a loaded machine only makes the wait longer.
    editor->flash("one");
    QElapsedTimer sinceOne;
    sinceOne.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sinceOne.elapsed() >= 600; }));
    // Past this time the first message may already have cleared itself, and the case would prove
    // nothing.
    if (sinceOne.elapsed() >= EditorWindowController::kFlashMilliseconds)
        GTEST_SKIP() << "the machine was too slow to replace the message in time";
    editor->flash("two");
    QElapsedTimer sinceTwo;
    sinceTwo.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->status()->text().isEmpty(); }, 10000));
    // If the first message's timer still had a say, the second would vanish about 600 ms early.
    // The 50 ms allow for Qt's coarse timers, which may fire slightly ahead of time.
    EXPECT_GE(sinceTwo.elapsed(), EditorWindowController::kFlashMilliseconds - 50);
}

TEST_F(EditorFixture, SaveWritesThePngOrFailsWithoutChangingAnything)
{
    drawArrow();
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("out.png");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // An older file of the same name, to show that saving replaces its whole content.
    old.write("old");
    old.close();

    const auto snapshot = canvas()->changes().snapshot();
    // saveTo writes the bytes it is given without decoding them, so the content need not be a
    // picture.
    const QByteArray png = "not-really-png";
    // The folder "missing" does not exist, so the write fails: one beep, a message, and the marks
    // still count as unsaved.
    EXPECT_FALSE(editor->saveTo(QDir(folder.path()).filePath("missing/out.png"), png, snapshot));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(editor->status()->text(), QStringLiteral("Não deu certo"));
    EXPECT_TRUE(editor->hasUnsaved());

    EXPECT_TRUE(editor->saveTo(path, png, snapshot));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), png);
    EXPECT_FALSE(editor->hasUnsaved());
    EXPECT_EQ(editor->status()->text(), QStringLiteral("Salvo ✓"));
}

TEST_F(EditorFixture, ClosingUnsavedMarksAsksAndEachAnswerDoesItsPart)
{
    editor->showAndActivate();
    drawArrow();
    // The edited mark shows on screen; the title itself stays plain.
    EXPECT_EQ(editor->window()->windowHandle()->title(), QStringLiteral("Lumzo — 1920 × 1080 *"));
    EXPECT_EQ(editor->window()->windowTitle(), QStringLiteral("Lumzo — 1920 × 1080"));
    editor->window()->close();
    // The close is refused for now; the window stays until the question is answered.
    EXPECT_TRUE(editor->window()->isVisible());
    ASSERT_TRUE(editor->closeQuestion());
    QMessageBox* box = editor->closeQuestion();
    EXPECT_EQ(box->text(), QStringLiteral("Salvar as marcações deste print?"));
    // Plain text keeps a label from treating its content as markup, which Qt's default format may
    // do.
    for (const QLabel* label : box->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    ASSERT_EQ(box->buttons().size(), 3);
    // A second close while the question is up asks nothing more.
    editor->window()->close();
    EXPECT_EQ(editor->closeQuestion(), box);

    QTest::keyClick(box, Qt::Key_Escape);
    // Lets the event loop handle the answer before its effects are checked.
    QTest::qWait(20);
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_EQ(editor->document().annotations().size(), 1u);
    EXPECT_EQ(closes, 0);

    editor->window()->close();
    ASSERT_TRUE(editor->closeQuestion());
    // Looked up by label, so the case does not depend on the order of the buttons.
    QAbstractButton* discard = nullptr;
    for (QAbstractButton* b : editor->closeQuestion()->buttons())
        if (b->text() == QStringLiteral("Não salvar"))
            discard = b;
    ASSERT_TRUE(discard);
    EXPECT_EQ(discard->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    discard->click();
    QTest::qWait(20);
    EXPECT_FALSE(editor->window()->isVisible());
    EXPECT_EQ(closes, 1);
}

TEST_F(EditorFixture, SavedOrCopiedWindowsCloseWithoutAsking)
{
    editor->showAndActivate();
    drawArrow();
    editor->copyImage();
    copied();
    // The finished copy has cleared the unsaved state, so Ctrl+W closes the window at once.
    QTest::keyClick(canvas(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(editor->window()->isVisible());
    EXPECT_FALSE(editor->closeQuestion());
    EXPECT_EQ(closes, 1);
}

TEST_F(EditorFixture, PinningClosesAnEditedWindowWithoutTheQuestion)
{
    editor->showAndActivate();
    drawArrow();
    // The marks are neither saved nor copied at this point, yet unlike a plain close this one goes
    // through without asking.
    editor->pinToScreen();
    EXPECT_FALSE(editor->window()->isVisible());
    EXPECT_FALSE(editor->closeQuestion());
    EXPECT_EQ(closes, 1);
}

TEST_F(EditorFixture, SendingWithoutTheShelfApplicationFails)
{
    // With no desktop entry there is nothing to hand the picture to, so the failure shows at once
    // and needs no wait.
    editor->sendToShelf();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(editor->status()->text(), QStringLiteral("Não deu certo"));
}

TEST_F(EditorFixture, SendHandsThePngToTheShelfApplicationThroughGio)
{
    QTemporaryDir received;
    const QString target = QDir(received.path()).filePath("got.png");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile desktop(QDir(folder).filePath(ShelfHandOff::kDefaultDesktopId));
    ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
    // The application is simply cp: %f becomes the path of the file handed over and the target
    // follows it, so the received picture can be read back.
    desktop.write("[Desktop Entry]\nType=Application\nName=Shelf\nExec=cp %f " + target.toUtf8() + "\n");
    desktop.close();
    make(picture(320, 200));
    drawArrow();
    editor->sendToShelf();
    // The message stays empty until the hand-off has succeeded or failed, so the wait ends early
    // in both cases and the next line tells which it was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->status()->text().isEmpty(); }, 10000));
    EXPECT_EQ(editor->status()->text(), QStringLiteral("Enviado ✓"));
    EXPECT_FALSE(editor->hasUnsaved());
    // The shelf copies the file: wait until the whole picture is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QImage(target).size() == QSize(320, 200); }, 10000));
    desktop.remove();
}

TEST(ShelfHandOffRemoval, TheFolderGoesAfterTheDelay)
{
    QTemporaryDir base;
    const auto file = ShelfHandOff::writeFile("png", "a.png", base.path());
    ASSERT_TRUE(file);
    const QString folder = QFileInfo(*file).absolutePath();
    // Returns at once, so the folder is still there on the next line. It goes when the 50 ms have
    // passed in the event loop that qWaitFor runs.
    ShelfHandOff::removeLater(folder, 50);
    EXPECT_TRUE(QFileInfo::exists(folder));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(folder); }, 5000));
}

TEST_F(EditorFixture, ACloseDuringACopyWaitsForItInsteadOfAsking)
{
    editor->showAndActivate();
    drawArrow();
    editor->copyImage();
    // The close arrives while the picture is still being encoded. The marks count as unsaved, but
    // the copy is about to settle that, so the close is put off until it is done and no question
    // appears.
    editor->window()->close();
    EXPECT_FALSE(editor->closeQuestion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return closes == 1; }, 10000));
    EXPECT_FALSE(editor->window()->isVisible());
    EXPECT_FALSE(editor->closeQuestion());
}

TEST_F(EditorFixture, SaveAsksWhereOnTheDesktopWithTheDefaultName)
{
    editor->showAndActivate();
    drawArrow();
    bool continued = false;
    // The function passed in is the step that follows a completed save. It must not run when the
    // dialog is cancelled.
    editor->writeImage([&] { continued = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->saveDialog() != nullptr; }, 10000));
    auto* dialog = qobject_cast<QFileDialog*>(editor->saveDialog());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The expected folder is worked out in the same way, desktop if it exists and home otherwise,
    // so the case also holds on machines without a desktop folder.
    EXPECT_EQ(dialog->directory().absolutePath(),
              QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).exists()
                  ? QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).absolutePath()
                  : QDir::homePath());
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    const QString name = QFileInfo(dialog->selectedFiles().front()).fileName();
    // Only the two ends of the name are compared; what stands between them is left open.
    EXPECT_TRUE(name.startsWith(QStringLiteral("Captura ")) && name.endsWith(QStringLiteral(".png")))
        << name.toStdString();
    dialog->reject();
    QTest::qWait(20);
    EXPECT_FALSE(continued);
    EXPECT_TRUE(editor->hasUnsaved());
}

TEST_F(EditorFixture, SaveFromTheQuestionThenCancellingKeepsTheWindowAndItsMarks)
{
    editor->showAndActivate();
    drawArrow();
    editor->window()->close();
    ASSERT_TRUE(editor->closeQuestion());
    QAbstractButton* save = nullptr;
    for (QAbstractButton* b : editor->closeQuestion()->buttons())
        if (b->text() == QStringLiteral("Salvar"))
            save = b;
    ASSERT_TRUE(save);
    // Save is the default button, so plain Enter leads towards keeping the marks. The cast is
    // there to compare two pointers of the same type.
    EXPECT_EQ(static_cast<QAbstractButton*>(editor->closeQuestion()->defaultButton()), save);
    // Saving from the question leads to the save dialog and only then to the close. Cancelling the
    // dialog breaks that chain, so the window, its mark and its unsaved state all stay.
    save->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->saveDialog() != nullptr; }, 10000));
    qobject_cast<QFileDialog*>(editor->saveDialog())->reject();
    QTest::qWait(20);
    EXPECT_TRUE(editor->window()->isVisible());
    EXPECT_EQ(editor->document().annotations().size(), 1u);
    EXPECT_TRUE(editor->hasUnsaved());
    EXPECT_EQ(closes, 0);
}
