/*
 * Maps a 4 MiB file much as a loaded library would be mapped, then checks against the kernel's
 * resident figures that paging it out frees its memory. The files mapped before and after the mmap
 * are compared, and the difference is what pageOut receives. Reading the bytes brings pages in, so
 * the order of reads, measurements and pageOut calls matters.
 */
#include "loader/MappedFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Resident kilobytes of this process's mappings of one file, from /proc/self/smaps.
long residentKb(const std::string& path)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    // -1 cannot pass for a measurement: the test's lower bound of 3072 fails on it.
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    long total = 0;
    bool inFile = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        // A mapping's header line, with address range and path, switches inFile on or off, so an
        // Rss line counts only under this file's header. Several mappings of the file add up.
        if (!line.isEmpty() && line.front() != 'R' && line.contains('-') && line.split(' ').size() > 5)
            inFile = line.trimmed().endsWith(QByteArray::fromStdString(path));
        else if (inFile && line.startsWith("Rss:"))
            total += line.mid(4).trimmed().split(' ').front().toLong();
    }
    return total;
}

} // namespace

// A library that stays mapped after its module closes gives its clean pages back, and reads the
// same afterwards; what a module did not bring in is left alone.
TEST(MappedFiles, PagesOfTheFilesAModuleBroughtGoBackAndReadTheSame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = (dir.path() + QStringLiteral("/engine-library.bin")).toStdString();
    constexpr std::size_t kBytes = 4 << 20;
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes(kBytes, '\0');
        // The pattern repeats every 251 bytes, so page starts differ: page 0 begins with 0, page 1
        // with 4096 * 31 % 251 = 221. Pages coming back zeroed would change the sum.
        for (std::size_t i = 0; i < kBytes; ++i)
            bytes[qsizetype(i)] = char(i * 31 % 251);
        file.write(bytes);
    }
    const auto before = Platform::MappedFiles::now();
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    auto* data = static_cast<const unsigned char*>(::mmap(nullptr, kBytes, PROT_READ, MAP_PRIVATE, fd, 0));
    ::close(fd);
    ASSERT_NE(data, MAP_FAILED);
    unsigned sum = 0;
    for (std::size_t i = 0; i < kBytes; i += 4096)
        sum += data[i];

    const auto brought = Platform::MappedFiles::added(before, Platform::MappedFiles::now());
    EXPECT_EQ(brought.count(path), 1u);
    const long resident = residentKb(path);
    EXPECT_GE(resident, 3 * 1024);

    EXPECT_EQ(Platform::MappedFiles::pageOut({"/no/such/library.so"}), 0);
    EXPECT_EQ(residentKb(path), resident);
    EXPECT_EQ(Platform::MappedFiles::pageOut(brought), 1);
    EXPECT_LT(residentKb(path), resident / 4);

    unsigned again = 0;
    // These reads fault the pages in again from the file, so they must follow the last residentKb
    // call.
    for (std::size_t i = 0; i < kBytes; i += 4096)
        again += data[i];
    EXPECT_EQ(again, sum);
    ::munmap(const_cast<unsigned char*>(data), kBytes);
}
