#pragma once

// Shared by the fuzz targets: a loud check that stops the run with a finding, and a reader that
// takes typed values off the front of the input.

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace Fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t left() const { return size_; }
    std::uint8_t byte()
    {
        if (size_ == 0)
            return 0;
        const std::uint8_t b = *data_;
        ++data_, --size_;
        return b;
    }
    std::uint32_t u32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | byte();
        return v;
    }
    // Up to `most` bytes, their count read first.
    QByteArray bytes(std::size_t most)
    {
        const std::size_t n = std::min<std::size_t>({std::size_t(byte()) * 4 + byte() % 4, most, size_});
        QByteArray out(reinterpret_cast<const char*>(data_), qsizetype(n));
        data_ += n, size_ -= n;
        return out;
    }
    QByteArray rest()
    {
        QByteArray out(reinterpret_cast<const char*>(data_), qsizetype(size_));
        data_ += size_, size_ = 0;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace Fuzz
