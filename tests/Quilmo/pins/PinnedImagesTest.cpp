#include "pins/PinnedImages.h"
#include "pins/PinPanel.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace Quilmo;
using QuilmoCore::Rect;
using QuilmoCore::Size;

namespace {
constexpr std::uint32_t kOwn = 7;
constexpr std::uint32_t kTerminal = 42;

QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(10, 120, 200));
    image.setPixelColor(0, h - 1, Qt::red); // bottom-left
    return image;
}

// The offscreen screen, as the program's screen list describes it.
Platform::ScreenInfo offscreenScreen(double scale = 1)
{
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    Platform::ScreenInfo s;
    s.frame = Rect{0, 0, double(g.width()), double(g.height())};
    s.visibleFrame = s.frame;
    s.scale = scale;
    s.qtGeometry = g;
    return s;
}

struct Harness {
    std::vector<QByteArray> copied;
    int beeps = 0;
    std::optional<QString> savePath;
    int saveAsked = 0;
    QStringList saveFailures;
    std::uint32_t active = kOwn;
    std::set<std::uint32_t> existing{kTerminal, 43};
    std::vector<std::uint32_t> activated;
    int keyboardKept = 0;
    std::unique_ptr<PinnedImages> pins;

    Harness(std::uint32_t frontAtStart = kTerminal)
    {
        active = frontAtStart;
        PinServices p;
        p.copyPng = [this](const QByteArray& png) { copied.push_back(png); };
        p.beep = [this] { ++beeps; };
        p.chooseSavePath = [this](const QString&, std::function<void(std::optional<QString>)> done) {
            ++saveAsked;
            done(savePath);
        };
        p.saveFailed = [this](const QString& path) { saveFailures << path; };
        FocusServices f;
        f.activeWindow = [this] { return active; };
        f.isOwnWindow = [](std::uint32_t w) { return w == kOwn; };
        f.windowExists = [this](std::uint32_t w) { return existing.count(w) > 0; };
        f.activate = [this](std::uint32_t w) { activated.push_back(w); };
        f.keepKeyboard = [this] { ++keyboardKept; };
        f.watchActivations = false;
        pins = std::make_unique<PinnedImages>(p, f);
        active = kOwn;
    }
    PinPanel* pin(const QImage& image, double scale = 1)
    {
        const Platform::ScreenInfo screen = offscreenScreen(scale);
        pins->pin(image, &screen);
        return pins->panels().isEmpty() ? nullptr : static_cast<PinPanel*>(pins->panels().back());
    }
};

void expectRect(const Rect& a, const Rect& b, double eps = 1.0)
{
    EXPECT_NEAR(a.minX(), b.minX(), eps);
    EXPECT_NEAR(a.minY(), b.minY(), eps);
    EXPECT_NEAR(a.width(), b.width(), eps);
    EXPECT_NEAR(a.height(), b.height(), eps);
}

void wheel(QWidget* w, QPoint angle, QPoint pixels = {})
{
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(local, w->mapToGlobal(local), pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(w, &event);
}
} // namespace

TEST(PinnedImages, PinsCascadeAndStartOverWhenAllAreClosed)
{
    Harness h;
    const Rect screen = offscreenScreen().visibleFrame;
    PinPanel* first = h.pin(picture(200, 100));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const Rect start{screen.midX() - 100, screen.midY() - 50, 200, 100};
    expectRect(first->frame(), start);
    PinPanel* second = h.pin(picture(200, 100));
    PinPanel* third = h.pin(picture(200, 100));
    expectRect(second->frame(), start.offsetBy(24, -24));
    expectRect(third->frame(), start.offsetBy(48, -48));
    EXPECT_EQ(h.pins->panels().size(), 3);

    for (QWidget* panel : h.pins->panels())
        panel->close();
    EXPECT_TRUE(h.pins->panels().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    expectRect(h.pin(picture(200, 100))->frame(), start);
}

TEST(PinnedImages, NaturalSizeFollowsTheScreenScaleAndHugeImagesStartSmall)
{
    Harness h;
    const Rect screen = offscreenScreen().visibleFrame;
    PinPanel* hidpi = h.pin(picture(400, 200), 2);
    EXPECT_EQ(hidpi->natural(), (Size{200, 100}));
    expectRect(hidpi->frame(), {screen.midX() - 100, screen.midY() - 50, 200, 100});
    // The image keeps every pixel: at natural size one image pixel is one device pixel.
    EXPECT_EQ(hidpi->image().size(), QSize(400, 200));

    PinPanel* huge = h.pin(picture(6000, 3000));
    EXPECT_LE(huge->frame().width(), screen.width() * 0.7 + 1);
    EXPECT_LE(huge->frame().height(), screen.height() * 0.7 + 1);
    EXPECT_LE(huge->width(), int(screen.width()));

    EXPECT_EQ(h.pin(QImage()), huge); // a null image pins nothing
}

TEST(PinnedImages, WheelZoomsWithinLimitsAndDoubleClickRestoresNaturalSize)
{
    Harness h;
    PinPanel* pin = h.pin(picture(200, 100));
    const Rect start = pin->frame();

    wheel(pin, {0, -120}); // one notch down
    EXPECT_NEAR(pin->frame().width(), 190, 1);
    wheel(pin, {0, 0}, {0, -150}); // a precise delta that would give a negative factor
    EXPECT_NEAR(pin->frame().width(), 190, 1);
    for (int i = 0; i < 100; ++i)
        wheel(pin, {0, 120 * 4});
    EXPECT_NEAR(pin->frame().width(), 800, 1); // four times natural size at most
    for (int i = 0; i < 200; ++i)
        wheel(pin, {0, -120 * 4});
    EXPECT_NEAR(pin->frame().height(), 60, 1); // the shorter side stops at 60

    // The wheel anchors at the pin's centre here, so the double click brings it back to the start.
    // A window system sends press, release, double click, release.
    QTest::mouseClick(pin, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseDClick(pin, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(pin, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    expectRect(pin->frame(), start, 1.5);
}

TEST(PinnedImages, SmallMovesAreClicksAndLargerOnesDrag)
{
    Harness h;
    PinPanel* pin = h.pin(picture(200, 100));
    const QPoint origin = pin->pos();

    QTest::mousePress(pin, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseMove(pin, QPoint(52, 51));
    QTest::mouseRelease(pin, Qt::LeftButton, Qt::NoModifier, QPoint(52, 51));
    EXPECT_EQ(pin->pos(), origin);

    QTest::mousePress(pin, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(90, 70), pin->mapToGlobal(QPointF(90, 70)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pin, &move);
    QTest::mouseRelease(pin, Qt::LeftButton, Qt::NoModifier, QPoint(90, 70));
    EXPECT_EQ(pin->pos(), origin + QPoint(40, 20));
    // The moved window is the frame the next zoom starts from.
    EXPECT_NEAR(pin->frame().minX(), double(origin.x() + 40), 1);
}

TEST(PinnedImages, CopyPutsThePngBackAndFlashes)
{
    Harness h;
    PinPanel* pin = h.pin(picture(64, 32));
    QTest::keyClick(pin, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.copied.size() == std::size_t(1); }, 10000));
    QImage back;
    ASSERT_TRUE(back.loadFromData(h.copied.front(), "PNG"));
    EXPECT_EQ(back.size(), QSize(64, 32));
    EXPECT_EQ(back.pixelColor(0, 31), QColor(Qt::red));
    EXPECT_EQ(pin->message(), QString::fromUtf8("Copiado ✓"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pin->message().isEmpty(); }, 2500));
}

// A message's timer hides only the message it showed (by its text): a different message shown
// meanwhile keeps its full time. Measured rather than slept, so a loaded machine only makes the
// waits longer.
TEST(PinnedImages, FlashHidesOnlyItsOwnMessage)
{
    Harness h;
    PinPanel* pin = h.pin(picture(200, 100));
    pin->flash("um");
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sinceFirst.elapsed() >= 600; }));
    if (sinceFirst.elapsed() >= PinPanel::kFlashMs)
        GTEST_SKIP() << "the machine was too slow to replace the message in time";
    pin->flash("dois");
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pin->message().isEmpty(); }, 10000));
    EXPECT_GE(sinceSecond.elapsed(), PinPanel::kFlashMs - 50);

    // The same text again: the first timer finds its own text and hides it early.
    pin->flash("um");
    sinceFirst.restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sinceFirst.elapsed() >= 600; }));
    if (sinceFirst.elapsed() >= PinPanel::kFlashMs)
        GTEST_SKIP() << "the machine was too slow to repeat the message in time";
    pin->flash("um");
    sinceSecond.restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pin->message().isEmpty(); }, 10000));
    EXPECT_LT(sinceSecond.elapsed(), PinPanel::kFlashMs);
}

TEST(PinnedImages, SaveWritesPngAndAlwaysHandsFocusBack)
{
    Harness h;
    PinPanel* pin = h.pin(picture(64, 32));
    QTemporaryDir dir;

    h.savePath = dir.filePath("pin.png");
    QTest::keyClick(pin, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.saveAsked == 1; }, 10000));
    QImage saved(*h.savePath);
    EXPECT_EQ(saved.size(), QSize(64, 32));
    EXPECT_EQ(pin->message(), QString::fromUtf8("Salvo ✓"));
    EXPECT_EQ(h.activated, std::vector<std::uint32_t>{kTerminal});

    h.savePath.reset(); // cancelled
    pin->saveImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.saveAsked == 2; }, 10000));
    EXPECT_EQ(h.activated.size(), 2u);

    h.savePath = dir.filePath("missing-folder/pin.png");
    pin->saveImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.saveAsked == 3; }, 10000));
    EXPECT_EQ(pin->message(), QString::fromUtf8("Não deu certo"));
    EXPECT_EQ(h.beeps, 1);
    EXPECT_EQ(h.activated.size(), 3u);
}

// Closing a pin while its PNG is still being made must not drop the save: the dialog still comes,
// the file is written or the failure is told, and focus goes back either way.
TEST(PinnedImages, APinClosedDuringItsSaveStillSavesOrSaysItDidNot)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QString path;
        bool written;
    } cases[] = {
        {"saved", dir.filePath("closed.png"), true},
        {"write fails", dir.filePath("missing-folder/closed.png"), false},
    };
    for (const Case& c : cases) {
        Harness h;
        PinPanel* pin = h.pin(picture(640, 480));
        h.savePath = c.path;
        pin->saveImage();
        pin->close(); // deletes the pin before its PNG is ready
        ASSERT_TRUE(QTest::qWaitFor([&] { return h.saveAsked == 1; }, 10000));
        EXPECT_TRUE(h.pins->panels().isEmpty()) << c.name;
        EXPECT_EQ(QImage(c.path).size(), c.written ? QSize(640, 480) : QSize(0, 0)) << c.name;
        EXPECT_EQ(h.saveFailures, c.written ? QStringList{} : QStringList{c.path}) << c.name;
        EXPECT_EQ(h.activated, std::vector<std::uint32_t>{kTerminal}) << c.name;
    }
}

// A drag in a frameless pin's edge or corner zone resizes it with the image's proportions; a drag
// inside moves it.
TEST(PinnedImages, EdgesAndCornersResizeKeepingTheProportions)
{
    Harness h;
    PinPanel* pin = h.pin(picture(300, 200));
    const QRect start = pin->geometry();
    auto drag = [pin](QPoint from, QPoint by) {
        QTest::mousePress(pin, Qt::LeftButton, Qt::NoModifier, from);
        const QPointF to = QPointF(from + by);
        QMouseEvent move(QEvent::MouseMove, to, pin->mapToGlobal(QPointF(from)) + QPointF(by), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pin, &move);
        QTest::mouseRelease(pin, Qt::LeftButton, Qt::NoModifier, (from + by));
    };

    // Bottom-right corner, pulled further right than down: width leads, the top-left stays.
    drag(QPoint(start.width() - 2, start.height() - 2), QPoint(150, 30));
    EXPECT_EQ(pin->geometry(), QRect(start.topLeft(), QSize(450, 300)));
    EXPECT_NEAR(pin->frame().width() / pin->frame().height(), 1.5, 0.01);

    // The top-left corner pulled in: the bottom-right stays, and the pin stops at its minimum.
    const QRect big = pin->geometry();
    drag(QPoint(1, 1), QPoint(1000, 1000));
    EXPECT_EQ(pin->geometry().bottomRight(), big.bottomRight());
    EXPECT_EQ(pin->geometry().size(), QSize(90, 60));

    // Away from the edges a drag still moves.
    const QRect small = pin->geometry();
    drag(QPoint(45, 30), QPoint(20, 10));
    EXPECT_EQ(pin->geometry(), small.translated(20, 10));
}

TEST(PinnedImages, EscapeClosesAndRemovesThePin)
{
    Harness h;
    PinPanel* pin = h.pin(picture(200, 100));
    QTest::keyClick(pin, Qt::Key_Escape);
    EXPECT_TRUE(h.pins->panels().isEmpty());
}

TEST(PinnedImages, ReturnFocusIfIdle)
{
    {
        Harness h;
        EXPECT_EQ(h.pins->lastOtherApp(), kTerminal);
        h.pins->noteActivated(kOwn); // our own windows are not remembered
        h.pins->noteActivated(43);
        EXPECT_EQ(h.pins->lastOtherApp(), 43u);
        h.pin(picture(100, 100)); // pins are frameless and do not count
        h.pins->returnFocusIfIdle();
        EXPECT_EQ(h.activated, std::vector<std::uint32_t>{43});
        EXPECT_EQ(h.keyboardKept, 1);
    }
    {
        Harness h;
        QMainWindow editor; // a titled window of ours is in use
        editor.show();
        h.pins->returnFocusIfIdle();
        editor.hide();
        h.active = 43; // another program is already in front
        h.pins->returnFocusIfIdle();
        EXPECT_TRUE(h.activated.empty());
        h.active = 0;       // nothing active counts as ours
        h.existing.clear(); // the program that was in front has quit
        h.pins->returnFocusIfIdle();
        EXPECT_TRUE(h.activated.empty());
    }
    {
        Harness h(kOwn); // we were in front at start: nothing to go back to
        h.pins->returnFocusIfIdle();
        EXPECT_TRUE(h.activated.empty());
    }
}
