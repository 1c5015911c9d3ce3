/*
 * Drives a QR code reading from the permission question through area choice, grab and decoding to
 * the panel, with services replaced by callbacks the tests control. Harness stores the pending
 * selection and grab callbacks, so a test decides when and in which order they answer. Decoding
 * runs on the global thread pool and its result arrives through the event loop, so settle() waits
 * for the pool before it processes events. The width of the grabbed image picks what the detector
 * finds. The last test uses a QRPanel directly, to hold back the answer of its link opener.
 */
#include "codes/QRCodeReader.h"
#include "codes/QRPanel.h"
#include "support/QtPrinters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace Quilmo;
using QuilmoCore::CodeDetection;
using QuilmoCore::Rect;

namespace {
// Answers by the image's width: each test image stands for one screen content. Width 99 makes
// the engine fail; width 77 blocks until released, to hold a read back while a newer one runs.
class ScriptedDetector : public QuilmoCore::CodeDetector {
public:
    std::map<int, std::vector<CodeDetection>> byWidth;
    // Starts without permits, so acquire() blocks until a test or the Harness destructor releases
    // it. It is mutable because detect() is const and acquire() changes it.
    mutable QSemaphore gate;

    std::vector<CodeDetection> detect(const QImage& image) const override
    {
        if (image.width() == 99)
            throw QuilmoCore::CodeDetectionError("engine failed");
        if (image.width() == 77)
            gate.acquire();
        // find() leaves the map as it is, where operator[] would insert an entry and couldn't be
        // used in a const method. An unknown width means no codes.
        const auto it = byWidth.find(image.width());
        return it == byWidth.end() ? std::vector<CodeDetection>{} : it->second;
    }
};

// The position matters once there are several codes: contents are joined by place, not in the
// order the detector gave them.
CodeDetection code(const char* text, double x = 0.1, double y = 0.5)
{
    return {QString::fromUtf8(text), Rect{x, y, 0.1, 0.1}};
}

QImage imageOfWidth(int w)
{
    QImage image(w, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

struct Harness {
    // Shared with the reader, so a test can still fill byWidth and release the gate after the
    // reader has been built.
    std::shared_ptr<ScriptedDetector> detector = std::make_shared<ScriptedDetector>();
    bool permission = true;
    std::vector<std::optional<QString>> hints;
    std::vector<std::function<void(std::optional<AreaSelection>)>> selections;
    // Kept in the order of the requests and not called, so index 0 is the first read's grab even
    // after a second one has started.
    std::vector<Screenshot::Done> grabs;
    QStringList copied;
    bool copyWorks = true;
    QList<QUrl> opened;
    bool openWorks = true;
    // Declared last and so destroyed first, while the members its callbacks reach through this
    // still exist.
    std::unique_ptr<QRCodeReader> reader;

    Harness()
    {
        QRCodeReaderServices s;
        s.ensurePermission = [this] { return permission; };
        s.select = [this](std::optional<QString> hint, std::function<void(std::optional<AreaSelection>)> done) {
            hints.push_back(hint);
            selections.push_back(std::move(done));
        };
        s.grab = [this](const Platform::ScreenInfo&, const Rect&, Screenshot::Done done) {
            grabs.push_back(std::move(done));
        };
        s.detector = detector;
        s.copyText = [this](const QString& text) {
            copied << text;
            return copyWorks;
        };
        // Answers inside the call, so the panel's reaction can be checked right after click().
        s.openUrl = [this](const QUrl& url, Platform::UrlOpener::Opened done) {
            opened << url;
            done(openWorks);
        };
        reader = std::make_unique<QRCodeReader>(std::move(s));
    }

    // Starts a read and picks an area; the grab stays pending.
    void startRead()
    {
        reader->readFromScreen();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_FALSE(selections.empty());
        selections.back()(AreaSelection{{}, Rect{0, 0, 100, 100}});
    }
    // The index lets an older grab be answered after a newer one. at() throws for a grab that was
    // never requested.
    void answerGrab(std::size_t index, ShotResult result) { grabs.at(index)(std::move(result)); }
    void read(int width)
    {
        startRead();
        answerGrab(grabs.size() - 1, {imageOfWidth(width), std::nullopt});
        settle();
    }
    static void settle()
    {
        // Don't call this while a read of width 77 is blocked: waitForDone() has no time limit
        // here and would not return until the gate is released.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    QRPanel* panel() const { return reader->panel(); }
    ~Harness()
    {
        // Released before the wait, since a decode still held at the gate would keep waitForDone()
        // from returning. Both happen before any member is destroyed.
        detector->gate.release(100);
        QThreadPool::globalInstance()->waitForDone();
    }
};
} // namespace

TEST(QRCodeReader, AsksForTheAreaWithItsHintAndStopsWithoutPermissionOrSelection)
{
    Harness h;
    h.permission = false;
    h.reader->readFromScreen();
    EXPECT_TRUE(h.selections.empty());

    h.permission = true;
    h.reader->readFromScreen();
    ASSERT_EQ(h.hints.size(), 1u);
    EXPECT_EQ(h.hints[0], QString::fromUtf8("Selecione o QR code."));
    h.selections[0](std::nullopt); // cancelled
    EXPECT_TRUE(h.grabs.empty());
    EXPECT_EQ(h.panel(), nullptr);
}

TEST(QRCodeReader, PanelStatesTable)
{
    struct Case {
        const char* name;
        std::vector<CodeDetection> found;
        QString status;
        bool openShown;
        // True even for one empty payload, because a code was found; false only in the row without
        // codes.
        bool copyEnabled;
        // Payloads unchanged, joined by a blank line. In the row with two codes the text at x 0.1
        // comes before the link at 0.6, although the detector lists the link first.
        QString contents;
    } cases[] = {
        {"none",
         {},
         QString::fromUtf8("Não encontramos QR code nesta área.\nSelecione o código inteiro, com um pouco de margem."),
         false,
         false,
         ""},
        {"one text", {code("olá")}, QString::fromUtf8("Conteúdo do QR code:"), false, true, QString::fromUtf8("olá")},
        {"one link",
         {code("  HTTPS://example.com/x ")},
         "Confira o endereço antes de abrir:",
         true,
         true,
         "  HTTPS://example.com/x "},
        {"one empty payload", {code("")}, QString::fromUtf8("Conteúdo do QR code:"), false, true, ""},
        {"two, one a link",
         {code("https://example.com", 0.6), code("texto", 0.1)},
         QString::fromUtf8("Encontramos 2 códigos:"),
         false,
         true,
         "texto\n\nhttps://example.com"},
        {"mail address",
         {code("mailto:a@example.com")},
         QString::fromUtf8("Conteúdo do QR code:"),
         false,
         true,
         "mailto:a@example.com"},
    };
    // Each row gets a width of its own, 201 to 206 for the six rows, clear of the special widths
    // 77 and 99.
    int width = 200;
    // One harness serves the whole table, so each reading must also replace what the row before
    // left in the panel.
    Harness h;
    for (const Case& c : cases) {
        h.detector->byWidth[++width] = c.found;
        h.read(width);
        ASSERT_NE(h.panel(), nullptr) << c.name;
        EXPECT_EQ(h.panel()->statusText(), c.status) << c.name;
        EXPECT_EQ(h.panel()->openButton()->isVisible(), c.openShown) << c.name;
        EXPECT_EQ(h.panel()->copyButton()->isEnabled(), c.copyEnabled) << c.name;
        EXPECT_EQ(h.panel()->contents(), c.contents) << c.name;
        EXPECT_TRUE(h.panel()->isVisible()) << c.name;
    }
}

TEST(QRCodeReader, FailuresShowTheRetryStatusAndNoImageShowsNothing)
{
    Harness h;
    h.startRead();
    // Neither image nor error is what a too small area yields, and it must not bring up a panel.
    h.answerGrab(0, {std::nullopt, std::nullopt});
    Harness::settle();
    EXPECT_EQ(h.panel(), nullptr);

    h.startRead();
    h.answerGrab(1, {std::nullopt, QuilmoCore::RecorderError::failed("x")});
    // No settle() is needed: a failed grab has nothing to decode, so the panel is there when the
    // callback returns.
    ASSERT_NE(h.panel(), nullptr);
    EXPECT_EQ(h.panel()->statusText(), QString::fromUtf8("Não foi possível ler esta área. Tente novamente."));
    EXPECT_FALSE(h.panel()->copyButton()->isEnabled());

    h.detector->byWidth[300] = {code("ok")};
    // A good reading comes first, so the failing one has contents to clear.
    h.read(300);
    h.read(99); // the engine fails
    EXPECT_EQ(h.panel()->statusText(), QString::fromUtf8("Não foi possível ler esta área. Tente novamente."));
    EXPECT_TRUE(h.panel()->contents().isEmpty());
}

TEST(QRCodeReader, AnOlderAnswerNeverReplacesANewerOne)
{
    Harness h;
    // Both entries are set before any decode starts, as the map is read on pool threads.
    h.detector->byWidth[77] = {code("old")};
    h.detector->byWidth[300] = {code("new")};

    // Decoding of the first read is still running when the second is shown.
    h.startRead();
    h.answerGrab(0, {imageOfWidth(77), std::nullopt});
    h.startRead();
    h.answerGrab(1, {imageOfWidth(300), std::nullopt});
    // settle() would hang here, because the first decode still holds its pool thread. The second
    // one needs another free thread in the pool.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.panel() && h.panel()->contents() == "new"; }, 10000));
    // The old decode now ends with "old", and settle() delivers that answer for the panel to
    // ignore.
    h.detector->gate.release();
    Harness::settle();
    EXPECT_EQ(h.panel()->contents(), "new");

    // A late grab of an older read, image or error, is dropped too.
    h.startRead(); // grab 2, left pending
    h.read(300);   // grab 3
    h.answerGrab(2, {std::nullopt, QuilmoCore::RecorderError::failed("late")});
    Harness::settle();
    EXPECT_EQ(h.panel()->statusText(), QString::fromUtf8("Conteúdo do QR code:"));
    EXPECT_EQ(h.panel()->contents(), "new");
}

TEST(QRCodeReader, CopyOpenAndKeys)
{
    Harness h;
    h.detector->byWidth[300] = {code("primeiro", 0.1), code("segundo", 0.6)};
    h.read(300);
    QRPanel* panel = h.panel();
    ASSERT_NE(panel, nullptr);

    panel->copyButton()->click();
    EXPECT_EQ(h.copied, QStringList{"primeiro\n\nsegundo"});
    EXPECT_EQ(panel->statusText(), "Copiado.");

    h.copyWorks = false;
    QTest::keyClick(panel, Qt::Key_Return); // the default button copies everything
    // The fake records a copy before it reports failure, so the failed attempt counts as the
    // second entry.
    EXPECT_EQ(h.copied.size(), 2);
    EXPECT_EQ(panel->statusText(), QString::fromUtf8("Não foi possível copiar. Tente novamente."));

    // Ctrl+C with a selection copies only the selection, through the text view.
    QGuiApplication::clipboard()->clear();
    panel->textView()->setFocus();
    QTextCursor cursor = panel->textView()->textCursor();
    cursor.setPosition(0);
    // KeepAnchor extends the selection from 0 to 4, the first four letters of "primeiro".
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    panel->textView()->setTextCursor(cursor);
    QTest::keyClick(panel->textView(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "prim");
    EXPECT_EQ(h.copied.size(), 2);

    // Two codes: no link to open, the open action does nothing.
    panel->openTapped();
    EXPECT_TRUE(h.opened.isEmpty());

    h.detector->byWidth[301] = {code(" https://example.com/caminho?x=1 ")};
    h.read(301);
    ASSERT_TRUE(panel->openButton()->isVisible());
    // No browser took the link: the panel stays, with the address, and says so.
    h.openWorks = false;
    panel->openButton()->click();
    // The address is opened without its outer spaces, while the contents checked below keep them.
    EXPECT_EQ(h.opened, QList<QUrl>{QUrl("https://example.com/caminho?x=1")});
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->openButton()->isEnabled());
    EXPECT_EQ(panel->statusText(),
              QString::fromUtf8("Não foi possível abrir o link. Copie o endereço e abra no navegador."));
    EXPECT_EQ(panel->contents(), " https://example.com/caminho?x=1 ");

    h.openWorks = true;
    panel->openButton()->click();
    EXPECT_EQ(h.opened.size(), 2);
    EXPECT_FALSE(panel->isVisible());

    // Closed panels are reused.
    h.read(301);
    EXPECT_EQ(h.panel(), panel);
    EXPECT_TRUE(panel->isVisible());
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
}

// The desktop answers the hand-off later; an answer that comes after the panel moved on to
// another reading changes nothing, and one hand-off runs at a time.
TEST(QRPanel, ALateAnswerForAnOlderLinkIsDropped)
{
    std::vector<Platform::UrlOpener::Opened> pending;
    QRPanel panel([&pending](const QUrl&, Platform::UrlOpener::Opened done) { pending.push_back(std::move(done)); });
    panel.show(QStringList{QStringLiteral("https://example.com/a")});
    // The show() declared in QRPanel hides the inherited one, so the base class has to be named to
    // reach it.
    panel.QDialog::show();
    panel.openTapped();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_FALSE(panel.openButton()->isEnabled());

    panel.show(QStringList{QStringLiteral("https://example.com/b")});
    const QString status = panel.statusText();
    // Taken for the new link, this false would put up the failure text, so the status saved just
    // before has to stay.
    pending.front()(false);
    EXPECT_EQ(panel.statusText(), status);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.openButton()->isEnabled());
}
