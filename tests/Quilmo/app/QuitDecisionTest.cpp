/*
 * Tests what quitting does about marks that are not saved. The fixture opens editors on plain
 * images, draws through simulated mouse events, and gives the alert a fixed answer before the
 * controller asks. The tests then compare the alerts shown, the recorded exit codes and the state
 * of the editors, which shows whether the quit went ahead and what was kept.
 */
#include "app/AppDelegate.h"
#include "editor/CanvasView.h"
#include "editor/EditorWindowController.h"
#include "support/FakeAlerts.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using Quilmo::AppDelegate;

namespace {
// A controller with editors open on plain images, its alerts answered by a script.
struct QuitFixture : ::testing::Test {
    FakeAlerts alerts;
    std::vector<int> exits;
    // Declared last so that it is destroyed before the alerts and the exit list its services use.
    std::unique_ptr<AppDelegate> app;

    void SetUp() override
    {
        Quilmo::AppServices services;
        services.alerts = &alerts;
        services.beep = [] {};
        services.exit = [this](int code) { exits.push_back(code); };
        app = std::make_unique<AppDelegate>(services);
        // With just the program name, no editor opens, so the tests start from none.
        app->finishLaunching({QStringLiteral("lumzo")});
    }

    Quilmo::CanvasView* openEditor(QColor colour = Qt::white)
    {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(colour);
        app->openEditor(image);
        Quilmo::CanvasView* canvas = app->editors().back()->canvas();
        // A fixed size gives the mouse events a known area to land in.
        canvas->resize(400, 300);
        return canvas;
    }

    static void drawRectangle(Quilmo::CanvasView* canvas)
    {
        canvas->setTool(QuilmoCore::Tool::rectangle);
        // Measured from the image's corner, not the canvas's, so the drag from 20,20 to 80,60
        // stays on the image wherever the canvas places it.
        const QPoint from = canvas->imageRect().toRect().topLeft() + QPoint(20, 20);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, from + QPoint(60, 40));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(60, 40));
    }
};
} // namespace

TEST_F(QuitFixture, OneUnsavedEditorAsksWithTheSingularTexts)
{
    drawRectangle(openEditor());
    // The untouched editor must not be counted: the alert speaks of one print although two are
    // open.
    openEditor(); // a second one with nothing drawn
    ASSERT_TRUE(app->editors()[0]->hasUnsaved());

    alerts.answer = Platform::kFirstButton; // "Cancelar"
    app->requestQuit();
    ASSERT_EQ(alerts.shown.size(), 1u);
    const auto& alert = alerts.shown[0];
    EXPECT_EQ(alert.message, QStringLiteral("Um print tem marcações não salvas."));
    EXPECT_EQ(alert.informativeText, QStringLiteral("Se você continuar, essas marcações serão perdidas."));
    EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("Continuar sem salvar")}));
    // Index 1 is "Continuar sem salvar", the button that loses the marks.
    EXPECT_EQ(alert.destructiveIndex, 1);
    // Cancel keeps everything.
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(app->editors().size(), 2u);
    EXPECT_TRUE(app->editors()[0]->hasUnsaved());
    EXPECT_FALSE(app->exitConfirmed());
}

TEST_F(QuitFixture, TwoUnsavedEditorsCountAndConfirmingIsRemembered)
{
    drawRectangle(openEditor());
    drawRectangle(openEditor());
    // Buttons are numbered from kFirstButton in the order shown, so one more is the second button.
    alerts.answer = Platform::kFirstButton + 1; // "Continuar sem salvar"
    EXPECT_EQ(app->shouldTerminate(), AppDelegate::TerminateReply::now);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, QStringLiteral("2 prints têm marcações não salvas."));
    EXPECT_TRUE(app->exitConfirmed());

    // New marks later in the same run do not ask again.
    drawRectangle(app->editors()[0]->canvas());
    app->requestQuit();
    // Still the one alert from before: once given, the consent also covers marks drawn after it.
    EXPECT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(QuitFixture, AnOpenTextFieldIsCommittedTrimmedBeforeDeciding)
{
    Quilmo::CanvasView* canvas = openEditor();
    canvas->setTool(QuilmoCore::Tool::text);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->imageRect().center().toPoint());
    ASSERT_NE(canvas->textField(), nullptr);
    canvas->textField()->setText(QStringLiteral("  palavra \n"));
    // Text still being typed is not yet a mark, so a quit that looked at hasUnsaved() alone would
    // miss it.
    EXPECT_FALSE(app->editors()[0]->hasUnsaved());

    alerts.answer = Platform::kFirstButton;
    // Commits the open field before it counts, which is why an alert appears at all. Cancelling
    // stops the exit but does not undo the commit, so the text is in the document below.
    EXPECT_FALSE(app->confirmExit());
    ASSERT_EQ(alerts.shown.size(), 1u);
    ASSERT_EQ(canvas->document().annotations().size(), 1u);
    const auto* text = std::get_if<QuilmoCore::Mark::Text>(&canvas->document().annotations()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->string, QStringLiteral("palavra"));
    EXPECT_DOUBLE_EQ(text->size, 8 * canvas->document().baseWidth());
}

TEST_F(QuitFixture, SavedMarksQuitAtOnce)
{
    Quilmo::CanvasView* canvas = openEditor();
    drawRectangle(canvas);
    // The rectangle stays in the document; it just no longer counts as unsaved, so no question is
    // asked.
    canvas->markSaved();
    app->requestQuit();
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(exits, std::vector<int>{0});
}
