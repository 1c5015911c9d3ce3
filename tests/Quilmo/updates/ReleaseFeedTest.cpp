/*
 * Checks the rules behind the update check without any network: how versions are parsed and
 * compared, which feed bodies count as a release, and which addresses a feed may be fetched from.
 * parse() answers with either a Release or an Error, so a body never gives half a result.
 */
#include "common/Version.h"
#include "updates/ReleaseFeed.h"

#include <gtest/gtest.h>

namespace RF = Quilmo::ReleaseFeed;

namespace {

TEST(ReleaseFeed, VersionsAreNumericDottedAndCompareByParts)
{
    EXPECT_FALSE(QuilmoCore::Version::parse("1.x"));
    EXPECT_FALSE(QuilmoCore::Version::parse(""));
    EXPECT_FALSE(QuilmoCore::Version::parse("1..2"));
    EXPECT_FALSE(QuilmoCore::Version::parse("v1.2"));
    EXPECT_FALSE(QuilmoCore::Version::parse("1.2-beta"));
    // Parts compare as numbers, so 1.10.0 is above 1.9.0, though as text it would sort below.
    // Missing parts count as zero: 1.4 equals 1.4.0.
    const struct {
        const char *a, *b;
        int order;
    } cases[] = {{"1.4.0", "1.3.9", 1}, {"1.4", "1.4.0", 0}, {"1.10.0", "1.9.0", 1}, {"0.1.0", "1", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(QuilmoCore::Version::compare(*QuilmoCore::Version::parse(c.a), *QuilmoCore::Version::parse(c.b)), c.order) << c.a << " " << c.b;
}

TEST(ReleaseFeed, OnlyAWellFormedFeedWithAnHttpsPageIsARelease)
{
    const auto ok = RF::parse(R"({"version":"1.4.0","page":"https://example.org/r/1.4"})");
    ASSERT_TRUE(std::holds_alternative<RF::Release>(ok));
    EXPECT_EQ(std::get<RF::Release>(ok).version, "1.4.0");
    EXPECT_EQ(std::get<RF::Release>(ok).page, QUrl("https://example.org/r/1.4"));
    // One failing field is enough to reject the whole feed. "[1,2]" is valid JSON but no object,
    // and the last body is one byte over the limit.
    for (const QByteArray& bad : {QByteArray("not json"), QByteArray(R"({"page":"https://e.org"})"),
                                  QByteArray(R"({"version":"1.x","page":"https://e.org"})"),
                                  QByteArray(R"x({"version":"2.0","page":"javascript:alert(1)"})x"),
                                  QByteArray(R"({"version":"2.0","page":"file:///etc/passwd"})"),
                                  QByteArray(R"({"version":"2.0","page":"http://e.org"})"), QByteArray("[1,2]"),
                                  QByteArray(RF::kMaxBytes + 1, ' ')})
        EXPECT_TRUE(std::holds_alternative<RF::Error>(RF::parse(bad))) << bad.left(60).toStdString();
}

// A feed may use plain http on the loopback interface, while a release page has to be https in any
// case.
TEST(ReleaseFeed, PlainHttpOnlyToThisMachine)
{
    EXPECT_TRUE(RF::acceptableFeedAddress(QUrl("https://example.org/feed.json")));
    EXPECT_TRUE(RF::acceptableFeedAddress(QUrl("http://127.0.0.1:8080/feed.json")));
    EXPECT_TRUE(RF::acceptableFeedAddress(QUrl("http://[::1]/feed.json")));
    EXPECT_TRUE(RF::acceptableFeedAddress(QUrl("http://localhost/feed.json")));
    EXPECT_FALSE(RF::acceptableFeedAddress(QUrl("http://example.org/feed.json")));
    EXPECT_FALSE(RF::acceptableFeedAddress(QUrl("ftp://example.org/feed.json")));
    EXPECT_FALSE(RF::acceptableFeedAddress(QUrl("file:///tmp/feed.json")));
}

} // namespace
