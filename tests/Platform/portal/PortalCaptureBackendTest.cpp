/*
 * Drives the capture backend against a scripted portal on a private message bus, with real D-Bus
 * messages between two connections. A test queues answers on the fake portal, asks the backend for
 * a grab, then runs the event loop until the callback has stored an outcome. The fake first
 * replies with a request path and then sends the Response signal, at once or when the test
 * releases it. Pictures travel as PNG files whose pixels encode their position, so a cut can be
 * compared exactly with the same rectangle of the source.
 */
#include "portal/PortalCaptureBackend.h"
#include "portal/PortalRequest.h"

#include "support/PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <QUuid>
#include <deque>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A picture in which every pixel tells where it is, so a wrong cut shows.
QImage desktopPicture(QSize size)
{
    // QImage equality compares the format too, so the tests convert each outcome to this one
    // before comparing.
    QImage image(size, QImage::Format_RGB32);
    // Red and green repeat every 256 pixels and blue tells the 256-pixel blocks apart: (300, 520)
    // becomes red 44, green 8, blue 1 * 16 + 2 = 18. Colours stay unique up to 4096 pixels each
    // way.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return image;
}

// Creates missing folders and gives each picture a fresh name, so pictures in the shared temporary
// folder do not collide. PNG is lossless, so the pixels read back are the ones written.
QString writePicture(const QString& folder, const QImage& image)
{
    QDir().mkpath(folder);
    const QString path =
        folder + QStringLiteral("/shot-") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".png");
    // EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// The screenshot portal as the bus shows it: answers each call with its request path, then
// Response from its own name, as the test scripts it.
class FakePortal final : public QDBusVirtualObject {
public:
    // One scripted reaction to a Screenshot call. The constructor takes the first three fields, so
    // `{0, file, true}` works; the other two are set by name. The default is code 0 with no file,
    // which sends a Response without a uri.
    struct Answer {
        Answer(uint c = 0, QString f = {}, bool h = false) : code(c), file(std::move(f)), hold(h) {}
        uint code;
        QString file;               // given as the uri when the code is 0
        bool hold;                  // the test sends it later with release()
        QString forgedFile;         // another client's Response, sent first on the same path
        bool noScreenshots = false; // the frontend has no backend for screenshots
    };
    // Taken from the front, one per call. When it is empty the call gets a default Answer.
    std::deque<Answer> answers;
    // The options of each Screenshot call in order of arrival, including those answered with an
    // error. Its size is how the tests count the requests that reached the portal.
    std::vector<QVariantMap> calls;
    // Lets the forger open its own connection to the same bus; must be set before an answer with a
    // forgedFile is used.
    QString address;

    explicit FakePortal(QDBusConnection bus) : bus_(std::move(bus)) {}

    QString introspect(const QString&) const override
    {
        return QStringLiteral("<interface name=\"org.freedesktop.portal.Screenshot\"/>");
    }

    // Returning false leaves the message to QtDBus, which answers the caller with an error.
    // Returning true means a reply has been sent here.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QLatin1String("org.freedesktop.portal.Screenshot") ||
            message.member() != QLatin1String("Screenshot"))
            return false;
        // The options are the second argument, after the parent window. They arrive still
        // marshalled, hence qdbus_cast; a missing argument gives an empty map.
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(1));
        calls.push_back(options);
        // An error reply takes the place of the request path, so no Response follows and the held
        // answer stays as it was.
        if (!answers.empty() && answers.front().noScreenshots) {
            answers.pop_front();
            connection.send(
                message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such interface on object")));
            return true;
        }
        // The request path is built from the caller's unique name and token: ":1.42" with token
        // "abc" ends in "1_42/abc". The caller can therefore work it out before the reply comes.
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        // Copied, because pop_front destroys the element that front() refers to.
        Answer answer = answers.empty() ? Answer{} : answers.front();
        if (!answers.empty())
            answers.pop_front();
        if (!answer.forgedFile.isEmpty()) {
            // A separate connection has its own unique name, so this signal has the right path,
            // interface and code but the wrong sender.
            QDBusConnection forger = QDBusConnection::connectToBus(address, QStringLiteral("forger"));
            forger.send(response(path, 0, answer.forgedFile));
        }
        // Both must be set before release(), which reads them. There is one slot, so a later call
        // replaces an answer still held.
        heldPath_ = path;
        held_ = answer;
        if (!answer.hold)
            release();
        return true;
    }

    // Sent through the connection that owns the portal's service name. The held answer is not
    // cleared, so a second call would send it again.
    void release() { bus_.send(response(heldPath_, held_.code, held_.file)); }

private:
    // Builds the signal with an unsigned code and a map of results. fromValue keeps the code a
    // uint, since the argument types form the message's signature.
    static QDBusMessage response(const QString& path, uint code, const QString& file)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        QVariantMap results;
        if (!file.isEmpty())
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(file).toString());
        signal << QVariant::fromValue(code) << results;
        return signal;
    }
    QDBusConnection bus_;
    QString heldPath_;
    Answer held_;
};

// Members are destroyed in reverse order, so the backend goes before the portal and the bus
// outlives both.
struct PortalFixture : ::testing::Test {
    LumzoTest::PrivateSessionBus bus;
    std::unique_ptr<FakePortal> portal;
    std::unique_ptr<PortalCaptureBackend> backend;
    QObject receiver;
    QSize desktop;

    void SetUp() override
    {
        ASSERT_TRUE(bus.ready()) << "dbus-daemon could not be started";
        portal = std::make_unique<FakePortal>(bus.server());
        portal->address = bus.address();
        // The object is registered before the name, so whoever sees the service appear already
        // finds the object there.
        ASSERT_TRUE(bus.server().registerVirtualObject(QLatin1String(PortalRequest::kPath), portal.get()));
        ASSERT_TRUE(bus.server().registerService(QLatin1String(PortalRequest::kService)));
        backend = std::make_unique<PortalCaptureBackend>(bus.client());
        // The whole desktop as the backend lays it out: every screen Qt has.
        QRect box;
        // Starts from a null rectangle, which united() ignores. Screens of 1920 × 1080 at the
        // origin and 1280 × 800 at (1920, 0) give 3200 × 1080.
        for (const QScreen* s : QGuiApplication::screens())
            box = box.united(s->geometry());
        desktop = box.size();
    }
    // QtDBus keeps connections by name. Left open, "forger" would be handed to the next test still
    // attached to this test's bus.
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("forger")); }

    // Runs the event loop, through which the callbacks arrive, for at most five seconds. The count
    // is only a minimum, so tests that care about extra answers check the size themselves.
    std::vector<GrabOutcome> waitFor(std::size_t count, std::vector<GrabOutcome>& answers)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.size() >= count; }, 5000));
        return answers;
    }
};

TEST_F(PortalFixture, AnAreaIsCutFromOnePictureThatServesEveryGrabOfTheTurnAndTheTemporaryFileGoes)
{
    const QImage picture = desktopPicture(desktop);
    const QString file = writePicture(QDir::tempPath(), picture);
    // One answer for two grabs: a second request would get the default answer, without a picture.
    portal->answers.push_back({0, file});
    std::vector<GrabOutcome> answers;
    const QRect first(10, 20, 30, 40);
    // Touches the right and bottom edges, where an off-by-one in the cut would show. On an 800 ×
    // 600 desktop it is (750, 593, 50, 7).
    const QRect second(desktop.width() - 50, desktop.height() - 7, 50, 7);
    backend->grabArea(first, {}, &receiver, [&](GrabOutcome o) { answers.push_back(o); });
    backend->grabArea(second, {}, &receiver, [&](GrabOutcome o) { answers.push_back(o); });
    EXPECT_TRUE(answers.empty()) << "never answered from inside the request";
    waitFor(2, answers);
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_EQ(portal->calls.size(), 1u);
    EXPECT_EQ(portal->calls[0].value(QStringLiteral("interactive")), QVariant(false));
    ASSERT_TRUE(answers[0].ok()) << answers[0].detail.toStdString();
    ASSERT_TRUE(answers[1].ok()) << answers[1].detail.toStdString();
    EXPECT_EQ(answers[0].image.convertToFormat(QImage::Format_RGB32), picture.copy(first));
    EXPECT_EQ(answers[1].image.convertToFormat(QImage::Format_RGB32), picture.copy(second));
    EXPECT_FALSE(QFile::exists(file)) << "the portal's temporary picture is removed once read";
}

TEST_F(PortalFixture, OneRequestAtATimeAndAPictureKeptByTheDesktopStays)
{
    const QImage picture = desktopPicture(desktop);
    // Somewhere the desktop keeps its screenshots for the user: not ours to remove.
    const QString kept = writePicture(QDir::homePath() + QStringLiteral("/Pictures"), picture);
    // Held, so the first request is still open when the second grab is made. Both answers name the
    // same file, so the second also fails if the first read removed it.
    portal->answers.push_back({0, kept, true});
    portal->answers.push_back({0, kept});
    std::vector<GrabOutcome> answers;
    backend->grabArea(QRect(0, 0, 8, 8), {}, &receiver, [&](GrabOutcome o) { answers.push_back(o); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal->calls.size() == 1; }, 5000));
    backend->grabArea(QRect(1, 1, 8, 8), {}, &receiver, [&](GrabOutcome o) { answers.push_back(o); });
    // Gives a second call time to arrive, since its absence can only be seen by waiting.
    QTest::qWait(100);
    EXPECT_EQ(portal->calls.size(), 1u) << "the second waits until the first picture has been read";
    portal->release();
    waitFor(2, answers);
    // The second grab was asked for after the first request had gone out, so it gets a picture of
    // its own.
    EXPECT_EQ(portal->calls.size(), 2u);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].image.convertToFormat(QImage::Format_RGB32), picture.copy(QRect(1, 1, 8, 8)));
    EXPECT_TRUE(QFile::exists(kept));
}

TEST_F(PortalFixture, RefusalsAreTheDesktopsWithoutADialogAndTheUsersWithTheChooser)
{
    struct Case {
        bool chooser;
        uint code;
        GrabFailure expected;
    };
    // The same portal codes mean different things by route: 1 is a cancel and 2 any other ending.
    // Without a dialog no user chose anything, so both are Denied; with the chooser, 1 is
    // Cancelled and 2 is Refused.
    const Case cases[] = {
        {false, 1, GrabFailure::Denied},
        {false, 2, GrabFailure::Denied},
        {true, 1, GrabFailure::Cancelled},
        {true, 2, GrabFailure::Refused},
    };
    for (const Case& c : cases) {
        portal->answers.push_back({c.code, {}});
        std::vector<GrabOutcome> answers;
        const auto keep = [&](GrabOutcome o) { answers.push_back(o); };
        if (c.chooser)
            backend->grabWindow(0, &receiver, keep);
        else
            backend->grabArea(QRect(0, 0, 4, 4), {}, &receiver, keep);
        waitFor(1, answers);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0].ok());
        EXPECT_EQ(answers[0].failure, c.expected) << "chooser " << c.chooser << " code " << c.code;
        // The portal and its list of calls live through all the cases, so the latest entry is this
        // case's.
        EXPECT_EQ(portal->calls.back().value(QStringLiteral("interactive")), QVariant(c.chooser));
    }
}

TEST_F(PortalFixture, TheChoosersPictureComesWhole)
{
    // A size unrelated to the desktop's, so any cut or scaling to the screens would change the
    // result.
    const QImage window = desktopPicture(QSize(120, 90));
    portal->answers.push_back({0, writePicture(QDir::tempPath(), window)});
    std::vector<GrabOutcome> answers;
    backend->grabWindow(0, &receiver, [&](GrabOutcome o) { answers.push_back(o); });
    waitFor(1, answers);
    ASSERT_TRUE(answers.at(0).ok());
    EXPECT_EQ(answers[0].image.convertToFormat(QImage::Format_RGB32), window);
}

TEST_F(PortalFixture, AResponseFromAnotherClientIsIgnored)
{
    const QImage real = desktopPicture(desktop);
    QImage forged(desktop, QImage::Format_RGB32);
    forged.fill(Qt::red);
    const QString forgedFile = writePicture(QDir::tempPath(), forged);
    FakePortal::Answer answer{0, writePicture(QDir::tempPath(), real)};
    answer.forgedFile = forgedFile;
    // With the real answer held back, the forged one is the only Response on the bus, and any
    // outcome now must come from it.
    answer.hold = true;
    portal->answers.push_back(answer);
    std::vector<GrabOutcome> answers;
    backend->grabArea(QRect(5, 5, 20, 20), {}, &receiver, [&](GrabOutcome o) { answers.push_back(o); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal->calls.size() == 1; }, 5000));
    QTest::qWait(200);
    EXPECT_TRUE(answers.empty()) << "the forged answer was taken";
    portal->release();
    waitFor(1, answers);
    ASSERT_TRUE(answers.at(0).ok());
    EXPECT_EQ(answers[0].image.convertToFormat(QImage::Format_RGB32), real.copy(QRect(5, 5, 20, 20)));
    EXPECT_TRUE(QFile::exists(forgedFile)) << "a file named by someone else is never removed";
}

TEST_F(PortalFixture, APortalWithoutScreenshotsAndAGoneReceiver)
{
    // (Taking the name off this bus would not do: the bus starts the desktop's own portal.)
    FakePortal::Answer none;
    none.noScreenshots = true;
    portal->answers.push_back(none);
    std::vector<GrabOutcome> answers;
    backend->grabArea(QRect(0, 0, 4, 4), {}, &receiver, [&](GrabOutcome o) { answers.push_back(o); });
    waitFor(1, answers);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].failure, GrabFailure::Unavailable) << answers[0].detail.toStdString();

    // A receiver gone before the answer hears nothing, and the next grab still goes out.
    portal->answers.push_back({0, writePicture(QDir::tempPath(), desktopPicture(desktop))});
    // Enough for a request per grab; how many requests are really made is not checked here.
    portal->answers.push_back({0, writePicture(QDir::tempPath(), desktopPicture(desktop))});
    bool heard = false;
    {
        // Destroyed at the end of this block, before the event loop runs again, so the answer
        // cannot have been delivered yet.
        QObject gone;
        backend->grabArea(QRect(0, 0, 4, 4), {}, &gone, [&](GrabOutcome) { heard = true; });
    }
    // The outcome of the first grab is still in the list and would end the wait at once.
    answers.clear();
    backend->grabArea(QRect(0, 0, 4, 4), {}, &receiver, [&](GrabOutcome o) { answers.push_back(o); });
    waitFor(1, answers);
    EXPECT_TRUE(answers.at(0).ok());
    EXPECT_FALSE(heard);
}

} // namespace
