/*
 * Drives the text-reading controller through a scripted engine and checks what its panel, session
 * and clipboard show. A test queues answers, calls extract, and waits while a worker runs the
 * recogniser and the outcome comes back to the panel. Answers marked as blocking hold a run in the
 * engine until it is released or cancelled, which lets a test look at the panel in mid-reading.
 * Much of the checking concerns order: a newer request, a closed panel or a late answer must not
 * let old text through.
 */
#include "ocr/OCRController.h"
#include "ocr/OCRPanel.h"
#include "support/FakeRecognitionEngine.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

using Quilmo::OCRController;
using Quilmo::OCRPanelState;
using TestSupport::FakeRecognitionEngine;

QImage capture()
{
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

class OCRControllerTest : public ::testing::Test {
protected:
    // Shared with the controller, so the test can script the engine and read its counters while
    // workers use it.
    std::shared_ptr<FakeRecognitionEngine> engine = std::make_shared<FakeRecognitionEngine>();
    std::unique_ptr<OCRController> controller = std::make_unique<OCRController>(engine);

    // The clipboard outlives each test in the process; clearing it makes a later "is empty" check
    // meaningful.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override
    {
        // Held runs are let go first, so the controller is not destroyed while a recogniser is
        // still waiting for release.
        engine->releaseAll();
        controller.reset();
    }

    // qWaitFor keeps the event loop running while it polls, so outcomes sent from a worker can
    // reach the panel. On timeout it returns false.
    bool settle(const std::function<bool()>& done, int timeoutMs = 5000) { return QTest::qWaitFor(done, timeoutMs); }
    bool shows(const OCRPanelState& state)
    {
        // There is no panel before the first extract, hence the null check ahead of the state.
        return settle([&] { return controller->panel() && controller->panel()->state() == state; });
    }
    static FakeRecognitionEngine::Answer blocking(const QString& text)
    {
        auto a = FakeRecognitionEngine::text(text);
        a.blocks = true;
        return a;
    }
};

TEST_F(OCRControllerTest, ShowsReadingThenTheLaidOutText)
{
    FakeRecognitionEngine::Answer answer;
    // The lines are queued in the wrong order on purpose. Heights grow upwards: "primeira" at 0.7
    // lies above "segunda" at 0.2, so it must come first in the text, and its outer spaces must be
    // trimmed.
    answer.results = {FakeRecognitionEngine::line(QStringLiteral("segunda"), {0.1, 0.2, 0.5, 0.1}),
                      FakeRecognitionEngine::line(QStringLiteral(" primeira "), {0.1, 0.7, 0.5, 0.1})};
    answer.blocks = true;
    engine->queue(answer);
    controller->extract(capture());
    ASSERT_TRUE(controller->panel());
    EXPECT_EQ(controller->panel()->state(), OCRPanelState::reading());
    // One blocked run proves that a worker has entered the engine, so the status and button below
    // are seen during the reading and not before it.
    ASSERT_TRUE(settle([&] { return engine->blockedNow() == 1; }));
    EXPECT_EQ(controller->panel()->status(), QStringLiteral("Extraindo texto…"));
    EXPECT_FALSE(controller->panel()->copyButton()->isEnabled());

    engine->releaseAll();
    ASSERT_TRUE(shows(OCRPanelState::result(QStringLiteral("primeira\nsegunda"))));
    EXPECT_EQ(controller->panel()->textView()->toPlainText(), QStringLiteral("primeira\nsegunda"));
    EXPECT_FALSE(controller->panel()->textView()->isReadOnly());
    EXPECT_TRUE(controller->panel()->copyButton()->isEnabled());
    EXPECT_EQ(controller->panel()->status(), QStringLiteral("Revise e copie o texto."));
    // The languages were asked of the engine and chosen Portuguese first.
    ASSERT_FALSE(engine->optionsSeen().empty());
    EXPECT_EQ(engine->optionsSeen().back().languages, (QStringList{"pt-BR", "en-US"}));
}

TEST_F(OCRControllerTest, OnlyTheNewestOfTwoQuickReadingsIsShown)
{
    engine->queue(blocking(QStringLiteral("antiga")));
    engine->queue(FakeRecognitionEngine::text(QStringLiteral("nova")));
    controller->extract(capture());
    // Waiting here makes sure the first request has taken the blocking answer; otherwise the
    // second could pick it up from the queue.
    ASSERT_TRUE(settle([&] { return engine->blockedNow() == 1; }));
    controller->extract(capture());
    // The first recogniser was cancelled; its run ends and its answer is dropped.
    ASSERT_TRUE(shows(OCRPanelState::result(QStringLiteral("nova"))));
    EXPECT_EQ(engine->cancels(), 1);
    // The workers finish first, then the event loop gets time to deliver anything they posted.
    // Only after both does an unchanged state show that the old answer was dropped.
    controller->workers()->waitForDone();
    QTest::qWait(20);
    EXPECT_EQ(controller->panel()->state(), OCRPanelState::result(QStringLiteral("nova")));
}

TEST_F(OCRControllerTest, AStaleAnswerArrivingLateIsDropped)
{
    // The engine ignores the cancel and answers late with the old text. The older request is
    // the wider image.
    struct Stubborn final : QuilmoCore::RecognitionEngine {
        // Atomic because the test thread sets it while a worker polls it.
        std::atomic<bool> release{false};
        struct Run final : QuilmoCore::RecognitionRun {
            Stubborn& owner;
            bool old = false;
            explicit Run(Stubborn& o) : owner(o) {}
            std::optional<QString> perform(const QImage& image) override
            {
                // The width marks the request: 120 pixels counts as old and waits for release, the
                // 90-pixel copy passes straight through.
                old = image.width() > 100;
                while (old && !owner.release)
                    QThread::msleep(1);
                // No value means no error, so the old run ends as a success and its text has to be
                // rejected for being stale.
                return std::nullopt;
            }
            void cancel() override {}
            std::vector<QuilmoCore::EngineObservation> results() const override
            {
                return {FakeRecognitionEngine::line(old ? QStringLiteral("velha") : QStringLiteral("atual"))};
            }
        };
        std::unique_ptr<QuilmoCore::RecognitionRun> makeRun(const QuilmoCore::OCROptions&) override
        {
            return std::make_unique<Run>(*this);
        }
        std::optional<QStringList> supportedLanguages() override { return QStringList{}; }
    };
    // Declared before the controller, so the engine is still alive when the controller is
    // destroyed.
    auto stubborn = std::make_shared<Stubborn>();
    OCRController c(stubborn);
    c.extract(capture());
    c.extract(capture().copy(0, 0, 90, 40));
    // The old run still occupies its worker at this point, so the new one needs a second worker to
    // finish; with a single one this wait would time out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.panel()->state() == OCRPanelState::result(QStringLiteral("atual")); }));
    stubborn->release = true;
    c.workers()->waitForDone();
    QTest::qWait(20);
    EXPECT_EQ(c.panel()->state(), OCRPanelState::result(QStringLiteral("atual")));
}

TEST_F(OCRControllerTest, ClosingThePanelCancelsAndTheSameWindowComesBack)
{
    engine->queue(blocking(QStringLiteral("não deve aparecer")));
    controller->extract(capture());
    // Kept to compare addresses later: closing hides the window, and the next extract must show
    // the same object again.
    Quilmo::OCRPanel* panel = controller->panel();
    ASSERT_TRUE(settle([&] { return engine->blockedNow() == 1; }));
    panel->close();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(controller->session().cancelled());
    EXPECT_EQ(engine->cancels(), 1);
    controller->workers()->waitForDone();
    QTest::qWait(20);
    // The state from before the close remains, which shows that the cancelled answer never reached
    // the panel.
    EXPECT_EQ(panel->state(), OCRPanelState::reading());

    engine->queue(blocking(QStringLiteral("depois")));
    controller->extract(capture());
    EXPECT_EQ(controller->panel(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->state(), OCRPanelState::reading());
    ASSERT_TRUE(settle([&] { return engine->blockedNow() == 1; }));
    engine->releaseAll();
    EXPECT_TRUE(shows(OCRPanelState::result(QStringLiteral("depois"))));
}

TEST_F(OCRControllerTest, ASlowReadingSaysTheReaderIsBeingPreparedUntilItsOutcome)
{
    // A 30 ms delay passes quickly, and the blocked answer below guarantees that it passes while
    // the reading is still under way.
    controller->setPreparingDelay(30);
    engine->queue(blocking(QStringLiteral("lento")));
    controller->extract(capture());
    const QString preparing = QStringLiteral("Preparando o leitor de texto.\n"
                                             "Na primeira vez depois de uma atualização, pode levar até 1 minuto.");
    ASSERT_TRUE(settle([&] { return controller->panel()->status() == preparing; }));
    ASSERT_TRUE(settle([&] { return engine->blockedNow() == 1; }));
    engine->releaseAll();
    ASSERT_TRUE(shows(OCRPanelState::result(QStringLiteral("lento"))));
    EXPECT_EQ(controller->panel()->status(), QStringLiteral("Revise e copie o texto."));

    // A quick result is not overwritten when the delay passes.
    engine->queue(FakeRecognitionEngine::text(QStringLiteral("rápido")));
    controller->extract(capture());
    ASSERT_TRUE(shows(OCRPanelState::result(QStringLiteral("rápido"))));
    // Twice the 30 ms delay, long enough for a timer left running to replace the status.
    QTest::qWait(60);
    EXPECT_EQ(controller->panel()->status(), QStringLiteral("Revise e copie o texto."));
}

TEST_F(OCRControllerTest, FailuresAndEmptyAreasHaveTheirOwnStates)
{
    // The first field is the engine's error, the second its lines, the third whether it blocks. An
    // error leads to the failed state.
    engine->queue({QStringLiteral("engine exploded"), {}, false});
    controller->extract(capture());
    ASSERT_TRUE(shows(OCRPanelState::failed()));
    EXPECT_EQ(controller->panel()->status(), QStringLiteral("Não foi possível extrair o texto. Tente novamente."));

    // The run succeeds here, but a line made up of white space counts as no text rather than as an
    // empty result.
    engine->queue({std::nullopt, {FakeRecognitionEngine::line(QStringLiteral(" \n "))}, false});
    controller->extract(capture());
    ASSERT_TRUE(shows(OCRPanelState::noText()));
    EXPECT_EQ(controller->panel()->status(),
              QStringLiteral("Não encontramos texto nesta área.\n"
                             "Selecione uma área mais próxima ou aumente o conteúdo na tela."));
    EXPECT_FALSE(controller->panel()->copyButton()->isEnabled());
    EXPECT_TRUE(controller->panel()->textView()->isReadOnly());
}

TEST_F(OCRControllerTest, CopiesTheEditedTextAndNothingWhenBlank)
{
    engine->queue(FakeRecognitionEngine::text(QStringLiteral("original")));
    controller->extract(capture());
    ASSERT_TRUE(shows(OCRPanelState::result(QStringLiteral("original"))));
    Quilmo::OCRPanel* panel = controller->panel();

    // The copy must take what the view holds now, not the text that was recognised.
    panel->textView()->setPlainText(QStringLiteral("editado à mão"));
    panel->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("editado à mão"));
    EXPECT_EQ(panel->status(), QStringLiteral("Texto copiado."));

    QGuiApplication::clipboard()->clear();
    // A marker status: if it survives the click, the blank text was neither copied nor reported as
    // copied.
    panel->setStatus(QStringLiteral("antes"));
    panel->textView()->setPlainText(QStringLiteral("  \n"));
    panel->copyButton()->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(panel->status(), QStringLiteral("antes"));
}

TEST_F(OCRControllerTest, NoCopyWithoutACurrentResult)
{
    engine->queue(FakeRecognitionEngine::text(QStringLiteral("primeira")));
    controller->extract(capture());
    ASSERT_TRUE(shows(OCRPanelState::result(QStringLiteral("primeira"))));
    // The held answer keeps the panel in its reading state, so no result is current. Calling the
    // callback directly goes round the copy button, whose own disabled state would otherwise hide
    // the controller's check.
    engine->queue(blocking(QStringLiteral("segunda")));
    controller->extract(capture());
    // The panel reads again; a copy asked through the callback now does nothing.
    controller->panel()->onCopy(QStringLiteral("primeira"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(OCRControllerTest, KeysCopyWithCtrlReturnAndCloseWithEscape)
{
    engine->queue(FakeRecognitionEngine::text(QStringLiteral("linha")));
    controller->extract(capture());
    ASSERT_TRUE(shows(OCRPanelState::result(QStringLiteral("linha"))));
    Quilmo::OCRPanel* panel = controller->panel();
    // Key events and focus depend on an active window, so the test waits for activation before
    // typing.
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    QPlainTextEdit* view = panel->textView();
    view->setFocus();
    // With the cursor at the end, Return appends a line break and gives "linha\n" instead of
    // pushing the word down.
    view->moveCursor(QTextCursor::End);

    // Plain Return stays an editing key; the clipboard must still be empty after it.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("linha\n"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("linha\n"));

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    // Qt returns paragraph breaks in a selection as U+2029, not as a newline, so the selected text
    // differs from toPlainText().
    EXPECT_EQ(view->textCursor().selectedText(), QStringLiteral("linha\u2029"));
    // Undo takes back the typed line break and leaves the recognised text; redo then restores the
    // break.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("linha"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("linha\n"));

    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(controller->session().cancelled());
}

TEST_F(OCRControllerTest, WarmUpTouchesNeitherPanelNorSessionAndLetsTheEngineGo)
{
    // A short idle delay lets the engine's release happen within the test's waiting time.
    controller->setIdleReleaseDelay(10);
    controller->warmUp();
    ASSERT_TRUE(settle([&] { return engine->releasedIdle() == 1; }));
    EXPECT_EQ(engine->performs(), 1);
    EXPECT_FALSE(controller->panel());
    // The counter is still at 0, so the warm-up run took no session number from real requests.
    EXPECT_EQ(controller->session().currentID(), 0u);
    ASSERT_EQ(engine->imagesSeen().size(), 1u);
    // The engine got a small 64 by 32 image made for the warm-up, as no capture was passed in.
    EXPECT_EQ(engine->imagesSeen()[0].size(), QSize(64, 32));
}

} // namespace
