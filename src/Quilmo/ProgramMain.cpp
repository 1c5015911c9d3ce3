#include "AppIdentity.h"
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/Translations.h"
#include "app/Version.h"
#include "bus/CommandBus.h"
#include "cli/ReadCodeCommand.h"
#include "crash/CrashHandler.h"
#include "grab/CaptureBackends.h"
#include "language/Idioma.h"
#include "loader/HeapTrim.h"
#include "ocr/ReadTextCommand.h"
#include "process/QuitSignals.h"
#include "session/SessionKind.h"
#include "settings/Preferences.h"
#include "x11/DisplayCheck.h"

#include <QApplication>
#include <QSessionManager>
#include <QSysInfo>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The recogniser's OpenMP runtime reads its thread limit when the library loads, before main:
// set it and start over once, so it is in force from the first instruction.
void ensureThreadLimit(char** argv)
{
    if (std::getenv("OMP_THREAD_LIMIT"))
        return;
    ::setenv("OMP_THREAD_LIMIT", "1", 1);
    ::execv("/proc/self/exe", argv);
    // When exec fails the limit is still set for everything that reads it later.
}

QStringList argumentList(int argc, char** argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

int runCommandClient(int argc, char** argv, const QString& method)
{
    QCoreApplication app(argc, argv);
    QString error;
    const auto result = Platform::CommandBus::call(method, QCoreApplication::applicationFilePath(), 5000, &error);
    if (result == Platform::CommandBus::CallResult::delivered)
        return 0;
    std::fprintf(stderr, "lumzo: %s\n", qPrintable(error));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    Platform::HeapTrim::configureAllocator();
    const QStringList arguments = argumentList(argc, argv);
    if (Quilmo::CommandLine::wantsHelp(arguments)) {
        std::fputs(qPrintable(Quilmo::CommandLine::helpText()), stdout);
        return 0;
    }
    if (Quilmo::CommandLine::wantsVersion(arguments)) {
        std::fputs(qPrintable(Quilmo::CommandLine::versionText()), stdout);
        return 0;
    }
    if (const auto path = Quilmo::ReadTextCommand::path(arguments)) {
        // A reader for scripts: no display, no launch sequence. The running copy's loaded
        // engine answers when there is one; only a local reading loads the recogniser here.
        QCoreApplication app(argc, argv);
        return Quilmo::ReadTextCommand::run(*path, [argv] { ensureThreadLimit(argv); });
    }
    ensureThreadLimit(argv);

    if (const auto status = Quilmo::ReadCodeCommand::runIfAsked(argc, argv, arguments))
        return *status;
    if (const auto method = Quilmo::CommandLine::commandMethod(arguments))
        return runCommandClient(argc, argv, *method);

    // Qt runs on the session's own platform: Wayland's when the session is a Wayland one and
    // its compositor answers, X11's otherwise. Capture follows the session either way.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", Platform::SessionKind::wayland() && Platform::SessionKind::waylandDisplayReachable()
                                       ? "wayland"
                                       : "xcb");
    if (const QString problem = Platform::displayProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "lumzo: %s\n", qPrintable(problem));
        return 1;
    }

    QApplication app(argc, argv);
    // A window with no title of its own, a dialog among them, reads the application's name, so
    // it is the program's name rather than the executable's. The same name set as the display
    // name instead would be appended to every window's title and read "Lumzo — 320 × 200 — Lumzo"
    // on the editor; unset, the display name is this one.
    QApplication::setApplicationName(QString::fromLatin1(Platform::kAppName));
    QApplication::setApplicationVersion(QString::fromLatin1(Quilmo::kVersion));
    QApplication::setDesktopFileName(QString::fromLatin1(Platform::kAppId));
    QApplication::setQuitOnLastWindowClosed(false);
    // The language in force: the user's pinned choice, else the desktop's. The kit's own texts
    // follow the default locale.
    const QString language = TarvenaKit::IdiomaDe::linguaEmVigor(Platform::Preferences::standard(),
                                                                 Quilmo::Translations::languageFor(QLocale::system()));
    QLocale::setDefault(QLocale(language));
    Quilmo::Translations::install(app, language);
    Platform::CrashHandler::install(
        Platform::CrashHandler::reportsFolder(),
        Platform::CrashHandler::headerLine(
            QString::fromLatin1(Platform::kAppName), QCoreApplication::applicationVersion(),
            QSysInfo::prettyProductName() + QLatin1String(" / ") + QSysInfo::kernelVersion()),
        Platform::kExecutableName);

    // The capture backend is picked once; one that was asked for and does not exist stops here.
    Platform::CaptureBackends::Choice capture = Platform::CaptureBackends::make();
    if (!capture.backend) {
        std::fprintf(stderr, "lumzo: %s\n", qPrintable(capture.error));
        return 2;
    }
    Quilmo::AppServices services;
    services.captureBackend = std::move(capture.backend);
    Quilmo::AppDelegate delegate(std::move(services));
    Platform::HeapTrim heapTrim(&app);
    Platform::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &Platform::QuitSignals::quitRequested, &delegate, &Quilmo::AppDelegate::requestQuit);
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &delegate,
        [&delegate](QSessionManager& manager) {
            if (manager.allowsInteraction() && !delegate.sessionMayEnd())
                manager.cancel();
            manager.release();
        },
        Qt::DirectConnection);

    // Qt has taken its own options (-display, -style …) out of these by now.
    const QStringList launchArguments = QCoreApplication::arguments();
    const auto instance = delegate.claimSingleInstance(launchArguments);
    if (instance.tipo == TarvenaKit::UmSoAberto::Resultado::Tipo::sair) {
        if (!instance.mensagem.isEmpty())
            std::fprintf(stderr, "lumzo: %s\n", qPrintable(instance.mensagem));
        return instance.status;
    }
    delegate.finishLaunching(launchArguments);
    const int status = QApplication::exec();
    return status;
}
