/*
 * Runs AppDelegate with recorded alerts, beeps and exits in place of the real ones, and checks
 * what it does with launch arguments, closed windows, quitting and a clipboard without an image.
 * Test images are written to a temporary folder and reach the program as command line paths, so an
 * editor's title, which shows the image size, tells which file it came from. The last tests need
 * no delegate: they check how flags map to bus methods and locales to interface languages.
 */
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/Translations.h"
#include "editor/CanvasView.h"
#include "editor/EditorWindowController.h"
#include "support/FakeAlerts.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Quilmo::AppDelegate;

namespace {
// The services point back into this object, so app is declared last: it is destroyed first, while
// the alerts, the counter and the exit list still exist.
struct Harness {
    FakeAlerts alerts;
    int beeps = 0;
    std::vector<int> exits;
    std::unique_ptr<AppDelegate> app;

    Harness()
    {
        Quilmo::AppServices services;
        services.alerts = &alerts;
        services.beep = [this] { ++beeps; };
        // Exit codes are noted and the process lives on, so a test can go on checking after a
        // quit.
        services.exit = [this](int code) { exits.push_back(code); };
        app = std::make_unique<AppDelegate>(services);
    }
};

// QImage picks the file format from the suffix of the name, so "b.jpg" really is a JPEG. The size
// matters more than the colour, as it shows up in the window title.
QString writeImage(const QTemporaryDir& dir, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}
} // namespace

TEST(AppDelegate, CommandLineOpensDecodableImagesInOrder)
{
    QTemporaryDir dir;
    Harness h;
    // The program name, an unknown flag and a missing file open nothing and raise no alert; the
    // two images keep their order around them.
    h.app->finishLaunching({QStringLiteral("lumzo"), QStringLiteral("-x"),
                                          writeImage(dir, "a.png", {32, 20}), dir.filePath("missing.png"),
                                          writeImage(dir, "b.jpg", {64, 48})});
    const auto& editors = h.app->editors();
    ASSERT_EQ(editors.size(), 2u);
    EXPECT_EQ(editors[0]->window()->windowTitle(), QStringLiteral("Lumzo — 32 × 20"));
    EXPECT_EQ(editors[1]->window()->windowTitle(), QStringLiteral("Lumzo — 64 × 48"));
    EXPECT_TRUE(h.alerts.shown.empty());

    // Closing a window drops its editor.
    editors[0]->window()->close();
    // The editor is gone as soon as close() returns, with no event loop in between, and the second
    // editor moves to index 0.
    ASSERT_EQ(h.app->editors().size(), 1u);
    EXPECT_EQ(h.app->editors()[0]->window()->windowTitle(), QStringLiteral("Lumzo — 64 × 48"));
}

TEST(AppDelegate, QuittingWithNothingUnsavedEndsAtOnce)
{
    QTemporaryDir dir;
    Harness h;
    h.app->finishLaunching({QStringLiteral("lumzo"), writeImage(dir, "a.png", {10, 10})});
    // Asking for the reply must not end the program by itself: the exit list below holds a single
    // 0, from requestQuit().
    EXPECT_EQ(h.app->shouldTerminate(), AppDelegate::TerminateReply::now);
    h.app->requestQuit();
    EXPECT_EQ(h.exits, std::vector<int>{0});
    EXPECT_TRUE(h.alerts.shown.empty());
    EXPECT_TRUE(h.app->sessionMayEnd());
}

TEST(AppDelegate, PinningATextClipboardBeeps)
{
    Harness h;
    h.app->finishLaunching({QStringLiteral("lumzo")});
    // Sets the clipboard itself, so the result does not depend on what it held before.
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    h.app->pinClipboard();
    EXPECT_EQ(h.beeps, 1);
}

// The bell may reach the sound server's monitor, so every beep (capture, editor, pins) goes through the
// program's one bell, which a recording of the computer's sound keeps silent.
TEST(AppDelegate, EditorsAndPinsBeepThroughTheProgramsOneBell)
{
    QTemporaryDir dir;
    Harness h;
    h.app->finishLaunching({QStringLiteral("lumzo"), writeImage(dir, "a.png", {32, 20})});
    ASSERT_EQ(h.app->editors().size(), 1u);
    h.app->editors()[0]->canvas()->undo(); // nothing to undo
    EXPECT_EQ(h.beeps, 1);
    // The canvas and its window controller are separate ways to undo, and both must reach the same
    // counter, which goes from 1 to 2.
    h.app->editors()[0]->undoLast();
    EXPECT_EQ(h.beeps, 2);
}

TEST(CommandLine, FlagsMapToBusCommands)
{
    struct Case {
        QStringList arguments;
        std::optional<QString> method;
    };
    // A flag must match in full: "--capture-screenshot" begins with "--capture-screen" but gives
    // no method. A file name alone gives none either, while one after a flag does not get in its
    // way.
    const Case cases[] = {
        {{"lumzo"}, std::nullopt},
        {{"lumzo", "a.png"}, std::nullopt},
        {{"lumzo", "--capture-screen"}, QStringLiteral("CaptureScreen")},
        {{"lumzo", "--read-qr"}, QStringLiteral("ReadQRCode")},
        {{"lumzo", "--pin-clipboard", "x.png"}, QStringLiteral("PinClipboard")},
        {{"lumzo", "--capture-screenshot"}, std::nullopt},
        {{"--capture-area"}, std::nullopt}, // the program path itself is never a flag
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quilmo::CommandLine::commandMethod(c.arguments), c.method) << c.arguments.join(' ').toStdString();
}

TEST(Translations, EnglishDesktopsReadEnglishOthersPortuguese)
{
    EXPECT_EQ(Quilmo::Translations::languageFor(QLocale(QStringLiteral("en_US"))), QStringLiteral("en"));
    EXPECT_EQ(Quilmo::Translations::languageFor(QLocale(QStringLiteral("en_GB"))), QStringLiteral("en"));
    EXPECT_EQ(Quilmo::Translations::languageFor(QLocale(QStringLiteral("pt_BR"))), QStringLiteral("pt_BR"));
    // There is one Portuguese translation, so Portugal's locale gets the Brazilian one too.
    EXPECT_EQ(Quilmo::Translations::languageFor(QLocale(QStringLiteral("pt_PT"))), QStringLiteral("pt_BR"));
}
