/*
 * Checks how detected codes become a list of texts in reading order, and which of those texts may
 * be opened as a link. Detections come from a helper or a fixed detector, so no image is really
 * decoded. Boxes are measured with y growing upwards, so a larger midY is higher and comes first;
 * centres within the row tolerance count as one row and go from left to right.
 */
#include "codes/CodeReader.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <random>

using namespace QuilmoCore;

namespace {
// With the default height of 0.1 the centre is y + 0.05 for every box, so a difference between two
// y values is also the difference between their centres.
CodeDetection at(const char* payload, double x, double y, double w = 0.1, double h = 0.1)
{
    return {QString::fromUtf8(payload), Rect{x, y, w, h}};
}

// Ignores the image and gives back a set list, or throws the error that read() has to turn into a
// failed outcome.
class FixedDetector : public CodeDetector {
public:
    explicit FixedDetector(std::vector<CodeDetection> d, bool fails = false) : d_(std::move(d)), fails_(fails) {}
    std::vector<CodeDetection> detect(const QImage&) const override
    {
        if (fails_)
            throw CodeDetectionError("engine failed");
        return d_;
    }

private:
    std::vector<CodeDetection> d_;
    bool fails_;
};
} // namespace

TEST(CodeReaderOrder, Table)
{
    struct Case {
        const char* name;
        std::vector<CodeDetection> in;
        QStringList out;
    } cases[] = {
        {"side by side, centres within 0.05: left to right",
         {at("right", 0.6, 0.50), at("left", 0.1, 0.54)},
         {"left", "right"}},
        {"clearly higher comes first even if further right",
         {at("low-left", 0.1, 0.2), at("high-right", 0.8, 0.26)},
         {"high-right", "low-left"}},
        {"exactly 0.05 apart still counts as one row", {at("b", 0.5, 0.25), at("a", 0.2, 0.30)}, {"a", "b"}},
        {"two rows of two",
         {at("4", 0.7, 0.1), at("1", 0.1, 0.7), at("3", 0.1, 0.12), at("2", 0.6, 0.68)},
         {"1", "2", "3", "4"}},
        {"same content twice is listed once, first kept",
         {at("dup", 0.7, 0.5), at("other", 0.4, 0.5), at("dup", 0.1, 0.5)},
         {"dup", "other"}},
        {"no payload is dropped, an empty payload counts",
         {{std::nullopt, Rect{0, 0.9, 0.1, 0.1}}, at("", 0.5, 0.5)},
         {""}},
        {"equal left edges keep the detector's order",
         {at("first", 0.3, 0.50), at("second", 0.3, 0.52)},
         {"first", "second"}},
        {"nothing", {}, {}},
    };
    // The "dup" case shows that duplicates are dropped in reading order, not detector order.
    // Sorted by x the texts are dup, other, dup, so the first one kept stands before other;
    // dropping by detector order would keep the one at 0.7 and give other, dup.
    for (const Case& c : cases)
        EXPECT_EQ(CodeReader::ordered(c.in), c.out) << c.name;
}

// The reading order agrees with the pairwise rule wherever that rule is consistent: for any
// two codes it gives exactly what a stable sort with it would.
TEST(CodeReaderOrder, MatchesPairwiseRuleOnEveryPair)
{
    // The rule restated on its own, as the yardstick for ordered(). Both comparisons are strict,
    // so boxes with equal left edges in one row have no order between them.
    const auto before = [](const CodeDetection& a, const CodeDetection& b) {
        if (std::abs(a.box.midY() - b.box.midY()) > CodeReader::kRowTolerance)
            return a.box.midY() > b.box.midY();
        return a.box.minX() < b.box.minX();
    };
    // A fixed seed, so a failing i stands for the same pair on the next run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 0.9);
    for (int i = 0; i < 5000; ++i) {
        // The vertical positions are squeezed into 0 to 0.18, so that pairs in one row and pairs
        // in different rows both come up often.
        const std::vector<CodeDetection> pair{at("a", u(rng), u(rng) * 0.2), at("b", u(rng), u(rng) * 0.2)};
        // Swapped only if the second clearly comes before the first; on a tie the given order
        // stays, as in a stable sort.
        const QStringList expected = before(pair[1], pair[0]) ? QStringList{"b", "a"} : QStringList{"a", "b"};
        ASSERT_EQ(CodeReader::ordered(pair), expected) << i;
    }
}

// A chain where each neighbour is within the tolerance but the ends are not: the pairwise rule
// contradicts itself here; the order must still be a permutation and the same on every run.
TEST(CodeReaderOrder, ChainOfCloseRowsIsWellDefined)
{
    // c and b are 0.04 apart, b and a too, but c and a 0.08. Pair by pair, c goes before b and b
    // before a by their left edges, yet a goes before c because it is higher. The expected result
    // has b and a in the upper row and c below it.
    std::vector<CodeDetection> chain{at("c", 0.1, 0.40), at("a", 0.9, 0.48), at("b", 0.5, 0.44)};
    const QStringList first = CodeReader::ordered(chain);
    EXPECT_EQ(first, (QStringList{"b", "a", "c"}));
    // The same three in the opposite order must give the same list, so the detector's order does
    // not decide it.
    std::reverse(chain.begin(), chain.end());
    EXPECT_EQ(CodeReader::ordered(chain), first);
}

TEST(CodeReaderRead, PassesDetectionsThroughOrderAndReportsEngineFailure)
{
    const QImage image(10, 10, QImage::Format_RGB32);
    EXPECT_EQ(CodeReader::read(image, FixedDetector({at("x", 0, 0)})), (CodeReadOutcome{{"x"}, false}));
    // Finding nothing is a success with an empty list; only the exception sets failed.
    EXPECT_EQ(CodeReader::read(image, FixedDetector({})), (CodeReadOutcome{{}, false}));
    EXPECT_TRUE(CodeReader::read(image, FixedDetector({}, true)).failed);
}

// Blanks around the text are trimmed, the scheme and host are lower-cased, and a host with other
// letters is given in its ASCII form. A blank, control character or broken percent escape inside
// the text rejects it as a whole rather than being repaired. Only http and https with a host pass,
// so a bare domain name gives no link.
TEST(CodeReaderLink, Table)
{
    struct Case {
        QString text;
        std::optional<QString> link; // the encoded address handed to the opener
    } cases[] = {
        {"https://example.com/a?b=1", "https://example.com/a?b=1"},
        {"http://example.com", "http://example.com"},
        {"  HTTPS://Example.com/x \n", "https://example.com/x"},
        {"\thttp://example.com:8080/path#frag\r\n", "http://example.com:8080/path#frag"},
        {"https://münchen.de/", "https://xn--mnchen-3ya.de/"},
        {"https://example.com/caf%C3%A9", "https://example.com/caf%C3%A9"},
        {"https://example.com/a b", std::nullopt},
        {"https://exa mple.com", std::nullopt},
        {QString::fromUtf8("https://example.com/\x01"), std::nullopt},
        {QString::fromUtf8("https://example.com/\nhttps://evil.example"), std::nullopt},
        {QString::fromUtf8("https://example.com/\u202egnp.exe"), std::nullopt},
        {"https://example.com/%zz", std::nullopt},
        {"https://example.com/`id`", std::nullopt},
        {"https://example.com/\"x\"<y>", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"JAVASCRIPT://example.com/%0Aalert(1)", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"ftp://example.com/file", std::nullopt},
        {"mailto:someone@example.com", std::nullopt},
        {"tel:+5511999999999", std::nullopt},
        {"myapp://open?x=1", std::nullopt},
        {"example.com", std::nullopt},
        {"www.example.com/path", std::nullopt},
        {"https://", std::nullopt},
        {"http:///path", std::nullopt},
        {"http:example.com", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto url = CodeReader::link(c.text);
        // Compared first, so that below both values exist and the expected link can be read.
        ASSERT_EQ(url.has_value(), c.link.has_value()) << c.text.toStdString();
        if (url) {
            EXPECT_EQ(QString::fromLatin1(url->toEncoded()), *c.link) << c.text.toStdString();
        }
    }
}
