#include "recorder/StreamFrame.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Platform;
using StreamFrame::Layout;

namespace {
// A buffer whose every pixel names its place: red = x, green = y, blue = 7, in the byte order
// asked, with rows padded past the picture's width as producers do.
std::vector<std::uint8_t> pattern(QSize size, int stride, Layout layout)
{
    std::vector<std::uint8_t> bytes(std::size_t(stride) * std::size_t(size.height()), 0xee);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            std::uint8_t* p = bytes.data() + std::size_t(y) * std::size_t(stride) + std::size_t(x) * 4;
            const bool blueFirst = layout == Layout::Bgrx || layout == Layout::Bgra;
            p[0] = blueFirst ? 7 : std::uint8_t(x);
            p[1] = std::uint8_t(y);
            p[2] = blueFirst ? std::uint8_t(x) : 7;
            p[3] = 0; // an x byte need not be opaque
        }
    return bytes;
}
} // namespace

TEST(StreamFrame, ReadsTheKeptPartAtTheBuffersStrideInEveryLayout)
{
    const QSize size(40, 30);
    const int stride = 40 * 4 + 64;
    struct Case {
        const char* name;
        Layout layout;
        std::optional<QRect> region; // the producer's valid part
        std::optional<QRect> area;   // ours, relative to the region
        QRect expected;              // buffer pixels the picture shows
    };
    const Case cases[] = {
        {"whole BGRx", Layout::Bgrx, std::nullopt, std::nullopt, QRect(0, 0, 40, 30)},
        {"whole RGBx", Layout::Rgbx, std::nullopt, std::nullopt, QRect(0, 0, 40, 30)},
        {"whole BGRA", Layout::Bgra, std::nullopt, std::nullopt, QRect(0, 0, 40, 30)},
        {"whole RGBA", Layout::Rgba, std::nullopt, std::nullopt, QRect(0, 0, 40, 30)},
        {"valid region", Layout::Bgrx, QRect(4, 3, 20, 10), std::nullopt, QRect(4, 3, 20, 10)},
        {"area of the region", Layout::Rgbx, QRect(4, 3, 20, 10), QRect(2, 1, 6, 4), QRect(6, 4, 6, 4)},
        {"area past the edge is clipped", Layout::Bgrx, std::nullopt, QRect(30, 25, 50, 50), QRect(30, 25, 10, 5)},
        {"region past the edge is clipped", Layout::Bgrx, QRect(35, 0, 100, 10), std::nullopt, QRect(35, 0, 5, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = pattern(size, stride, c.layout);
        const QImage image =
            StreamFrame::picture({bytes.data(), bytes.size(), stride, c.layout, size}, c.region, c.area);
        ASSERT_EQ(image.size(), c.expected.size());
        ASSERT_EQ(image.format(), QImage::Format_RGB32);
        // Every corner, the bottom-left one included, comes from its own place in the buffer.
        const QPoint corners[] = {{0, 0},
                                  {c.expected.width() - 1, 0},
                                  {0, c.expected.height() - 1},
                                  {c.expected.width() - 1, c.expected.height() - 1}};
        for (const QPoint& at : corners) {
            const QPoint from = at + c.expected.topLeft();
            EXPECT_EQ(image.pixel(at), qRgb(from.x(), from.y(), 7)) << at.x() << "," << at.y();
        }
    }
}

TEST(StreamFrame, RefusesBuffersThatDoNotHoldWhatTheyClaim)
{
    const QSize size(16, 8);
    const auto bytes = pattern(size, 64, Layout::Bgrx);
    struct Case {
        const char* name;
        std::size_t bytes;
        int stride;
        std::optional<QRect> area;
    };
    const Case cases[] = {
        {"one byte short", bytes.size() - 1, 64, std::nullopt},
        {"stride below a row", bytes.size(), 60, std::nullopt},
        {"area outside the picture", bytes.size(), 64, QRect(20, 0, 4, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(StreamFrame::picture({bytes.data(), c.bytes, c.stride, Layout::Bgrx, size}, {}, c.area).isNull());
    }
    // A short buffer still serves an area that lies within what it holds.
    EXPECT_EQ(StreamFrame::picture({bytes.data(), 64 * 4, 64, Layout::Bgrx, size}, {}, QRect(0, 0, 16, 4)).size(),
              QSize(16, 4));
    // Packed rows when no stride is given: the same bytes hold 32 × 4 pixels, not 32 × 5.
    EXPECT_EQ(StreamFrame::picture({bytes.data(), bytes.size(), 0, Layout::Bgrx, QSize(32, 4)}, {}, {}).size(),
              QSize(32, 4));
    EXPECT_TRUE(StreamFrame::picture({bytes.data(), bytes.size(), 0, Layout::Bgrx, QSize(32, 5)}, {}, {}).isNull());
}
