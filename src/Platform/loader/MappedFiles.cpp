/*
 * Walks /proc/self/maps and hands each file mapping to a visitor, which collects paths for now()
 * or advises the kernel for pageOut(). Two now() sets taken around a dlopen and compared by
 * added() give the files to page out later.
 */
#include "loader/MappedFiles.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/mman.h>

#ifndef MADV_PAGEOUT
#define MADV_PAGEOUT 21 // Linux 5.4
#endif

namespace Platform::MappedFiles {

namespace {

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::string path;
};

template <typename Visit> void eachFileMapping(Visit visit)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // start-end perms offset dev inode path
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode;
        fields >> range >> perms >> offset >> device >> inode;
        std::string path;
        // Takes the rest of the line, so a path with spaces stays whole; an anonymous mapping
        // leaves it empty and is skipped below, as is [heap].
        std::getline(fields >> std::ws, path);
        if (path.empty() || path.front() != '/')
            continue;
        const auto dash = range.find('-');
        if (dash == std::string::npos)
            continue;
        Mapping m;
        // The range is hex without a prefix: 7f10a000-7f10c000 spans 0x2000 bytes, or 8192.
        m.start = std::stoull(range.substr(0, dash), nullptr, 16);
        m.end = std::stoull(range.substr(dash + 1), nullptr, 16);
        m.path = std::move(path);
        visit(m);
    }
}

} // namespace

Paths now()
{
    Paths paths;
    eachFileMapping([&](const Mapping& m) { paths.insert(m.path); });
    return paths;
}

Paths added(const Paths& earlier, const Paths& later)
{
    Paths result;
    // Needs sorted input, which std::set gives: {a, b} and then {a, b, c} yields {c}.
    std::set_difference(later.begin(), later.end(), earlier.begin(), earlier.end(),
                        std::inserter(result, result.end()));
    return result;
}

int pageOut(const Paths& files)
{
    if (files.empty())
        return 0;
    int advised = 0;
    eachFileMapping([&](const Mapping& m) {
        // On a kernel that doesn't know this advice madvise fails, and the mapping just isn't
        // counted.
        if (m.end > m.start && files.count(m.path) &&
            ::madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_PAGEOUT) == 0)
            ++advised;
    });
    return advised;
}

} // namespace Platform::MappedFiles
