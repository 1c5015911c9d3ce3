#include "capture/Screenshot.h"
#include "capture/ShotSource.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Quilmo;
using QuilmoCore::Rect;

namespace {

// Pixels on demand, with a record of what was asked and of what was on the screen meanwhile.
struct FakeSource final : ShotSource {
    std::vector<QRect> roots;
    std::vector<std::uint32_t> windows;
    GrabOutcome answer;
    bool fitToRequest = true;
    std::function<void()> whileGrabbing;

    std::vector<std::uint32_t> hidden;

    void grabRoot(const QRect& native, std::vector<std::uint32_t> justHidden, Done done) override
    {
        roots.push_back(native);
        hidden = justHidden;
        if (whileGrabbing)
            whileGrabbing();
        GrabOutcome o = answer;
        if (fitToRequest && !o.image && o.error.isEmpty()) {
            QImage image(native.size(), QImage::Format_RGB32);
            image.fill(Qt::green);
            o.image = image;
        }
        done(o);
    }
    void grabWindow(std::uint32_t id, Done done) override
    {
        windows.push_back(id);
        done(answer);
    }
};

struct Installed {
    explicit Installed(ShotSource* s) { setShotSource(s); }
    ~Installed() { setShotSource(nullptr); }
};

// Runs the event loop until the grab has answered.
ShotResult await(std::function<void(Screenshot::Done)> start)
{
    std::optional<ShotResult> result;
    start([&](ShotResult r) { result = std::move(r); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 2000));
    return result.value_or(ShotResult{});
}

TEST(Screenshot, ADisplayIsGrabbedWholeAndAnUnknownOneFallsBackToTheFirst)
{
    FakeSource source;
    Installed installed(&source);
    const Platform::ScreenInfo screen = Platform::Screens::list().front();
    for (const std::uint32_t id : {screen.displayId, 0xdeadbeefu}) {
        source.roots.clear();
        const ShotResult r = await([id](auto done) { Screenshot::display(id, done); });
        ASSERT_TRUE(r.image);
        ASSERT_EQ(source.roots.size(), 1u);
        EXPECT_EQ(source.roots.front(), screen.nativeGeometry);
        EXPECT_EQ(r.image->size(), screen.nativeGeometry.size());
    }
}

TEST(Screenshot, AnAreaIsCutToItsScreenAndASmallOneGivesNothingWithoutAGrab)
{
    FakeSource source;
    Installed installed(&source);
    const Platform::ScreenInfo screen = Platform::Screens::list().front();
    const double h = screen.frame.height();

    ShotResult r = await([&](auto done) { Screenshot::area(screen, Rect(100, h - 350, 300, 150), done); });
    ASSERT_TRUE(r.image);
    EXPECT_EQ(source.roots.back(), QRect(100, 200, 300, 150));

    // Reaching past the right edge: only the part on the screen.
    const double w = screen.frame.width();
    r = await([&](auto done) { Screenshot::area(screen, Rect(w - 40, h - 100, 200, 50), done); });
    ASSERT_TRUE(r.image);
    EXPECT_EQ(source.roots.back(), QRect(int(w) - 40, 50, 40, 50));

    source.roots.clear();
    r = await([&](auto done) { Screenshot::area(screen, Rect(10, 10, 15, 200), done); });
    EXPECT_FALSE(r.image);
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(source.roots.empty());
}

TEST(Screenshot, AnAreaOnAScreenThatIsGoneIsAFailure)
{
    FakeSource source;
    Installed installed(&source);
    Platform::ScreenInfo unplugged = Platform::Screens::list().front();
    unplugged.displayId ^= 0x5a5a5a5au;
    const ShotResult r = await([&](auto done) { Screenshot::area(unplugged, Rect(10, 10, 100, 100), done); });
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->message(),
              QuilmoCore::RecorderError::failed(QString::fromUtf8("a tela da área não foi encontrada")).message());
}

TEST(Screenshot, WindowGrabsReportAClosedWindowAndKeepTwoPixelsASide)
{
    FakeSource source;
    Installed installed(&source);
    source.answer.windowGone = true;
    ShotResult r = await([](auto done) { Screenshot::window(77, done); });
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->message(), QuilmoCore::RecorderError::failed(QStringLiteral("a janela foi fechada")).message());
    EXPECT_EQ(source.windows, std::vector<std::uint32_t>{77});

    source.answer = {};
    source.answer.image = QImage(1, 40, QImage::Format_ARGB32);
    r = await([](auto done) { Screenshot::window(78, done); });
    ASSERT_TRUE(r.image);
    EXPECT_EQ(r.image->size(), QSize(2, 40));

    source.answer = {};
    source.answer.error = QStringLiteral("BadMatch");
    r = await([](auto done) { Screenshot::window(79, done); });
    ASSERT_TRUE(r.error);
    EXPECT_TRUE(r.error->message().contains(QStringLiteral("BadMatch")));
}

TEST(Screenshot, OurOwnWindowsAreOffTheScreenDuringTheGrabAndComeBackInPlace)
{
    FakeSource source;
    Installed installed(&source);
    QWidget editor;
    editor.setWindowTitle(QStringLiteral("Lumzo — 10 × 10"));
    editor.setGeometry(40, 50, 200, 120);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QRect before = editor.geometry();
    bool visibleDuringGrab = true;
    source.whileGrabbing = [&] { visibleDuringGrab = editor.isVisible(); };
    const ShotResult r = await([](auto done) { Screenshot::display(0, done); });
    ASSERT_TRUE(r.image);
    EXPECT_FALSE(visibleDuringGrab);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.geometry(), before);
}

} // namespace
