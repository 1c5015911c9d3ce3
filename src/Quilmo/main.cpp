// The `lumzo` command. A command flag is handed to the running copy over the session bus by this
// small executable, which maps Qt Core and Qt D-Bus only; everything else (the tray program, the
// file readers) is the full program in the private folder, which replaces this process.
#include "app/CommandLine.h"
#include "bus/CommandBus.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#ifndef LUMZO_PRIVATE_DIR_FROM_BIN
#define LUMZO_PRIVATE_DIR_FROM_BIN "../lib/lumzo"
#endif

namespace {

QStringList argumentList(int argc, char** argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

bool wantsFileReader(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--read-text")) || arguments.contains(QStringLiteral("--read-code"));
}

int runCommandClient(int argc, char** argv, const QString& method)
{
    QCoreApplication app(argc, argv);
    QString error;
    // A copy started from here comes up through this same command.
    const auto result = Platform::CommandBus::call(method, QCoreApplication::applicationFilePath(), 5000, &error);
    if (result == Platform::CommandBus::CallResult::delivered)
        return 0;
    std::fprintf(stderr, "lumzo: %s\n", qPrintable(error));
    return 1;
}

// Becomes the full program with the same arguments, so the process (and its id) stays the one
// that was started.
int runProgram(char** argv)
{
    const QString own = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    const QByteArray program = QFile::encodeName(own + QStringLiteral("/" LUMZO_PRIVATE_DIR_FROM_BIN "/lumzo"));
    // The recogniser's OpenMP runtime reads its thread limit when the library loads: it goes into
    // the environment before the program exists, so the program needs no start of its own.
    if (!std::getenv("OMP_THREAD_LIMIT"))
        ::setenv("OMP_THREAD_LIMIT", "1", 1);
    ::execv(program.constData(), argv);
    std::fprintf(stderr, "lumzo: could not start %s: %s\n", program.constData(), std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = argumentList(argc, argv);
    if (Quilmo::CommandLine::wantsHelp(arguments)) {
        std::fputs(qPrintable(Quilmo::CommandLine::helpText()), stdout);
        return 0;
    }
    if (Quilmo::CommandLine::wantsVersion(arguments)) {
        std::fputs(qPrintable(Quilmo::CommandLine::versionText()), stdout);
        return 0;
    }
    if (!wantsFileReader(arguments))
        if (const auto method = Quilmo::CommandLine::commandMethod(arguments))
            return runCommandClient(argc, argv, *method);
    return runProgram(argv);
}
