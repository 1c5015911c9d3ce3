#include "desktop/UrlOpener.h"
#include "codes/CodeReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {
// Puts a stand-in xdg-open first on PATH that writes down its argument count and arguments and
// exits with the given status; with `installed` false, PATH holds no opener at all.
class FakeOpener {
public:
    explicit FakeOpener(int exitStatus = 0, bool installed = true) : oldPath_(qgetenv("PATH"))
    {
        if (installed) {
            QFile script(dir_.filePath("xdg-open"));
            script.open(QIODevice::WriteOnly);
            script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args\"\nexit " +
                         QByteArray::number(exitStatus) + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Without the opener only the empty folder is searched, so a system xdg-open is not found.
        qputenv("PATH", dir_.path().toUtf8() + (installed ? ":/usr/bin:/bin" : ""));
    }
    ~FakeOpener() { qputenv("PATH", oldPath_); }

    QStringList arguments() const
    {
        QFile file(dir_.filePath("args"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

std::optional<bool> openAndWait(const QUrl& url, int patienceMs = 8000)
{
    std::optional<bool> outcome;
    Platform::UrlOpener::open(
        url, [&outcome](bool opened) { outcome = opened; }, patienceMs);
    (void)QTest::qWaitFor([&] { return outcome.has_value(); }, 10000);
    return outcome;
}
} // namespace

// Whatever a code holds, the opener gets one argument, the encoded address, and no shell reads it.
TEST(UrlOpener, PassesTheEncodedAddressAsOneArgument)
{
    const char* texts[] = {
        "https://example.com/a?q=$(touch$IFS'pwned');x=1&y=2",
        "https://example.com/-n/--help?x=*",
        "HTTPS://Example.com/caminho/ação",
    };
    for (const char* text : texts) {
        FakeOpener opener;
        const auto url = QuilmoCore::CodeReader::link(QString::fromUtf8(text));
        ASSERT_TRUE(url.has_value()) << text;
        ASSERT_EQ(openAndWait(*url), std::optional<bool>(true)) << text;
        const QStringList got = opener.arguments();
        ASSERT_EQ(got.size(), 2) << text;
        EXPECT_EQ(got[0], "1");
        EXPECT_EQ(got[1], QString::fromLatin1(url->toEncoded()));
        EXPECT_FALSE(QFile::exists(opener.path() + "/pwned"));
    }
}

// A failure is told as one: an opener that exits with an error, a missing opener, a bad address.
TEST(UrlOpener, ReportsEveryFailure)
{
    const QUrl url("https://example.com/");
    {
        FakeOpener failing(3); // xdg-open: no handler for the address
        EXPECT_EQ(openAndWait(url), std::optional<bool>(false));
    }
    {
        FakeOpener missing(0, false);
        EXPECT_EQ(openAndWait(url), std::optional<bool>(false));
    }
    EXPECT_EQ(openAndWait(QUrl()), std::optional<bool>(false));
}

// Without a desktop, xdg-open runs the browser itself and returns only when it closes.
TEST(UrlOpener, AnOpenerStillRunningCountsAsOpenedAndIsToldOnce)
{
    QTemporaryDir dir;
    QFile script(dir.filePath("xdg-open"));
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\nsleep 0.5\ntouch \"$(dirname \"$0\")/exited\"\nexit 4\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", dir.path().toUtf8() + ":/usr/bin:/bin");

    int told = 0;
    bool last = false;
    Platform::UrlOpener::open(
        QUrl("https://example.com/"), [&](bool opened) { ++told, last = opened; }, 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return told > 0; }, 5000));
    EXPECT_TRUE(last);
    // The late failing exit of the same opener is not told again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir.filePath("exited")); }, 5000));
    EXPECT_FALSE(QTest::qWaitFor([&] { return told > 1; }, 300));
    EXPECT_EQ(told, 1);
    qputenv("PATH", oldPath);
}
