#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// Every test process gets a home of its own: ctest runs tests in parallel, and a test must never
// read or write the developer's files (desktop entries, settings, the runtime folder) nor meet
// what another test left there.
bool makeOwnHome(const QTemporaryDir& home)
{
    if (!home.isValid())
        return false;
    const struct {
        const char* variable;
        const char* folder;
    } places[] = {
        {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},      {"XDG_STATE_HOME", "state"},
        {"XDG_CACHE_HOME", "cache"},   {"XDG_RUNTIME_DIR", "runtime"}, {"XDG_DESKTOP_DIR", "Desktop"},
    };
    qputenv("HOME", home.path().toUtf8());
    for (const auto& place : places) {
        const QString path = home.filePath(QString::fromLatin1(place.folder));
        if (!QDir().mkpath(path))
            return false;
        qputenv(place.variable, path.toUtf8());
    }
    // The runtime folder must be private, or Qt and the desktop's libraries refuse it.
    return QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

int main(int argc, char** argv)
{
    // The recogniser's OpenMP runtime reads its thread limit when the library loads, before main,
    // and ctest's discovery passes only the first variable of a test's environment: start over
    // once with the limit in place, or every recognition test spins on all cores.
    if (!std::getenv("OMP_THREAD_LIMIT")) {
        ::setenv("OMP_THREAD_LIMIT", "1", 1);
        ::execv("/proc/self/exe", argv);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The services pick themselves by the session's kind: run as in an X11 session wherever the
    // tests are started, so none reaches the desktop's own portals (tests that need a kind say so).
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("XDG_SESSION_TYPE");
    qunsetenv("LUMZO_BACKEND");
    const QTemporaryDir home;
    if (!makeOwnHome(home)) {
        std::fprintf(stderr, "could not make a temporary home for the tests\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("lumzo-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
