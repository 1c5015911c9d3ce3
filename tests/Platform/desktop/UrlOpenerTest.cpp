#include "desktop/UrlOpener.h"
#include "codes/CodeReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// Puts a stand-in xdg-open first on PATH that writes down its argument count and arguments.
class FakeOpener {
public:
    FakeOpener() : oldPath_(qgetenv("PATH"))
    {
        QFile script(dir_.filePath("xdg-open"));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
                     "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", dir_.path().toUtf8() + ':' + oldPath_);
    }
    ~FakeOpener() { qputenv("PATH", oldPath_); }

    QStringList arguments(int timeoutMs = 5000) const
    {
        QFile file(dir_.filePath("args"));
        QElapsedTimer t;
        t.start();
        while (!file.exists() && t.elapsed() < timeoutMs)
            QThread::msleep(20);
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
        ASSERT_TRUE(Platform::UrlOpener::open(*url)) << text;
        const QStringList got = opener.arguments();
        ASSERT_EQ(got.size(), 2) << text;
        EXPECT_EQ(got[0], "1");
        EXPECT_EQ(got[1], QString::fromLatin1(url->toEncoded()));
        EXPECT_FALSE(QFile::exists(opener.path() + "/pwned"));
    }
}

TEST(UrlOpener, RefusesAnInvalidAddress)
{
    EXPECT_FALSE(Platform::UrlOpener::open(QUrl()));
}
