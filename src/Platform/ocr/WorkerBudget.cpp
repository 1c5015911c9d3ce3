#include "ocr/WorkerBudget.h"

#include <QFile>
#include <algorithm>
#include <sched.h>
#include <thread>

namespace Platform::WorkerBudget {

namespace {
// Two languages' models plus the working memory of a band of a full screen.
constexpr long long kBytesPerEngine = 160LL << 20;
} // namespace

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

int enginesMemoryAllows()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return 1;
    for (const QByteArray& line : meminfo.readAll().split('\n'))
        if (line.startsWith("MemAvailable:")) {
            const long long kib = line.mid(13).trimmed().split(' ').value(0).toLongLong();
            // Leave half of what is free to everything else.
            return int(std::clamp(kib * 1024 / 2 / kBytesPerEngine, 1LL, 64LL));
        }
    return 1;
}

} // namespace Platform::WorkerBudget
