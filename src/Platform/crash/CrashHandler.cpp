/*
 * Leaves a small report on disk when a fatal signal ends the process. While the program is still
 * healthy, install copies folder, executable name and header into one static Prepared object, sets
 * up a separate stack and only then registers onFatalSignal. The handler reads that object, builds
 * a file name in a local buffer, writes header, signal number and backtrace to the new file, and
 * raises the signal again. The append helpers and the date arithmetic let it format text without
 * allocating.
 */
#include "crash/CrashHandler.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace Platform::CrashHandler {
namespace {

constexpr std::array kSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
constexpr std::size_t kMaxHeader = 4000;
constexpr std::size_t kMaxPath = 1024;

// Everything the handler needs is prepared before any crash: a signal handler may only touch
// memory that exists already and call async-signal-safe functions.
struct Prepared {
    char folder[kMaxPath] = {};
    char executable[64] = {};
    char header[kMaxHeader] = {};
    std::size_t headerLength = 0;
};
// install calls this before it registers the handler, so the object is already constructed when a
// signal reads it.
Prepared& prepared()
{
    static Prepared p;
    return p;
}

// Text that does not fit is cut, with one byte kept for the terminator. The running length in at
// lets calls follow one another.
void appendText(char* out, std::size_t& at, std::size_t capacity, const char* text)
{
    while (*text && at + 1 < capacity)
        out[at++] = *text++;
    out[at] = '\0';
}

// Digits are produced lowest first and copied out in reverse, so 7 with width 2 gives 07. The
// value must not be negative.
void appendNumber(char* out, std::size_t& at, std::size_t capacity, long value, int width)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 20);
    while (n < width && n < 20)
        digits[n++] = '0';
    while (n > 0 && at + 1 < capacity)
        out[at++] = digits[--n];
    out[at] = '\0';
}

// Civil date from days since the epoch, without the C library (not safe in a handler).
void civilFromDays(long z, long& y, long& m, long& d)
{
    // Counting from 1 March of year 0 puts the leap day last in its year. Day 0 of the epoch
    // becomes 719468: era 4, day 135080 within it, year 369, day of year 306, mp 10, hence 1
    // January, and the last step makes 1969 into 1970.
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        ++y;
}

void writeAll(int fd, const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n <= 0)
            return;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

void onFatalSignal(int signal)
{
    const Prepared& p = prepared();
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    long y = 0, m = 0, d = 0;
    civilFromDays(now.tv_sec / 86400, y, m, d);
    const long secondOfDay = now.tv_sec % 86400;

    // Beyond the folder, the name needs at most 63 bytes for the executable and 25 for separators,
    // date, time, retry suffix and extension.
    char path[kMaxPath + 128];
    std::size_t at = 0;
    appendText(path, at, sizeof path, p.folder);
    appendText(path, at, sizeof path, "/");
    appendText(path, at, sizeof path, p.executable);
    appendText(path, at, sizeof path, "-");
    appendNumber(path, at, sizeof path, y, 4);
    appendText(path, at, sizeof path, "-");
    appendNumber(path, at, sizeof path, m, 2);
    appendText(path, at, sizeof path, "-");
    appendNumber(path, at, sizeof path, d, 2);
    appendText(path, at, sizeof path, "-");
    // The time is UTC: second 50829 of the day is written as 140709.
    appendNumber(path, at, sizeof path, secondOfDay / 3600, 2);
    appendNumber(path, at, sizeof path, secondOfDay / 60 % 60, 2);
    appendNumber(path, at, sizeof path, secondOfDay % 60, 2);
    const std::size_t stem = at;
    appendText(path, at, sizeof path, ".ips");

    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // O_EXCL refuses a name already taken, so another report from the same second gets _2, and so
    // on up to _9. If those are taken too, none is written.
    for (int attempt = 2; fd < 0 && errno == EEXIST && attempt < 10; ++attempt) {
        at = stem;
        appendText(path, at, sizeof path, "_");
        appendNumber(path, at, sizeof path, attempt, 1);
        appendText(path, at, sizeof path, ".ips");
        fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd >= 0) {
        writeAll(fd, p.header, p.headerLength);
        char line[64];
        std::size_t n = 0;
        appendText(line, n, sizeof line, "signal ");
        appendNumber(line, n, sizeof line, signal, 1);
        appendText(line, n, sizeof line, "\n");
        writeAll(fd, line, n);
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // The handler was reset on entry: the signal now ends the process as it would have.
    ::raise(signal);
}

} // namespace

QString reportsFolder()
{
    // Qt 6.4 has no state location yet: the XDG rule, with its default.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QLatin1String("/.local/state");
    return state + QLatin1String("/lumzo/DiagnosticReports");
}

QByteArray headerLine(const QString& appName, const QString& version, const QString& system)
{
    QJsonObject o;
    o.insert(QStringLiteral("bug_type"), QStringLiteral("309"));
    o.insert(QStringLiteral("app_name"), appName.left(200));
    o.insert(QStringLiteral("app_version"), version.left(100));
    o.insert(QStringLiteral("os_version"), system.left(400));
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

void install(const QString& folder, const QByteArray& header, const char* executableName)
{
    Prepared& p = prepared();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray encodedFolder = QFile::encodeName(folder);
    // Input too long for its buffer means no handler at all, not a truncated path. Since memcpy
    // adds no terminator, the folder must leave at least one zero byte of the buffer untouched.
    if (encodedFolder.size() >= static_cast<qsizetype>(kMaxPath) || header.size() >= static_cast<qsizetype>(kMaxHeader))
        return;
    std::memcpy(p.folder, encodedFolder.constData(), static_cast<std::size_t>(encodedFolder.size()));
    std::strncpy(p.executable, executableName, sizeof p.executable - 1);
    std::memcpy(p.header, header.constData(), static_cast<std::size_t>(header.size()));
    p.headerLength = static_cast<std::size_t>(header.size());

    // The first backtrace loads its unwinder; doing it now keeps the handler from allocating.
    void* warm[2];
    ::backtrace(warm, 2);

    // Static, because the kernel keeps using this memory after install returns.
    static std::array<char, 64 * 1024> alternateStack;
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    // The alternate stack lets the handler run even when the normal one has overflowed.
    // SA_RESETHAND restores the default action, so raising the signal again does not come back
    // here.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

} // namespace Platform::CrashHandler
