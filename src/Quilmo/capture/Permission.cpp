#include "capture/Permission.h"

#include "common/Texts.h"
#include "session/SessionKind.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

namespace Quilmo::Permission {

using QuilmoCore::tx;

namespace {

std::function<bool()> exitConfirmation;
std::function<void()> quitPath;

class SessionDesk final : public Desk {
public:
    // X11 lets every client read the display. The screenshot portal of a Wayland session asks
    // the user, or its own rules, at each capture: nothing here can grant it ahead.
    bool granted() override { return true; }
    bool request() override { return !Platform::SessionKind::wayland(); }
    void activate() override
    {
        if (QWidget* w = QApplication::activeWindow())
            w->activateWindow();
    }
    int alert(const Platform::AlertRequest& request) override
    {
        Platform::MessageBoxAlerts alerts;
        return alerts.run(request);
    }
    // X11 has no settings page for capture: there is nothing to turn on. A Wayland session's
    // portal asks, or keeps its answer where each desktop has its own page, or none.
    void openSettings() override {}
    bool opensSettings() override { return false; }
    QString bundlePath() override
    {
        const QString image = qEnvironmentVariable("APPIMAGE");
        return image.endsWith(QLatin1String(".AppImage"), Qt::CaseInsensitive) && QFileInfo(image).isFile() ? image
                                                                                                            : QString();
    }
    bool confirmExit() override { return exitConfirmation ? exitConfirmation() : true; }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
    void terminate() override
    {
        if (quitPath)
            quitPath();
        else
            QCoreApplication::quit();
    }
    qint64 processId() override { return QCoreApplication::applicationPid(); }
};

Desk* installed = nullptr;

Desk& desk()
{
    static SessionDesk own;
    return installed ? *installed : own;
}

} // namespace

void setDesk(Desk* d)
{
    installed = d;
}

void setExitPath(std::function<bool()> confirmExit, std::function<void()> quit)
{
    exitConfirmation = std::move(confirmExit);
    quitPath = std::move(quit);
}

bool granted()
{
    return desk().granted();
}

QStringList relaunchArguments(qint64 pid, const QString& bundlePath)
{
    const QString script = QStringLiteral("while kill -0 ") + QString::number(pid) +
                           QStringLiteral(" 2>/dev/null; do sleep 0.2; done; exec \"$0\"");
    return {QStringLiteral("-c"), script, bundlePath};
}

void relaunch()
{
    Desk& d = desk();
    if (!d.confirmExit())
        return;
    const QString bundle = d.bundlePath();
    // A failed start is not reported: the program quits all the same.
    if (!bundle.isEmpty())
        d.startDetached(QStringLiteral("/bin/sh"), relaunchArguments(d.processId(), bundle));
    d.terminate();
}

bool ensure()
{
    if (desk().granted())
        return true;
    return explain();
}

bool explain()
{
    Desk& d = desk();
    d.activate();
    if (!d.opensSettings()) {
        // No page to send the user to and no restart that would help: say what happened and
        // what to do, and offer nothing that would not work.
        Platform::AlertRequest alert;
        alert.message = tx("Falta liberar a Gravação de Tela");
        alert.informativeText = tx("O sistema recusou a captura de tela. Permita que o Lumzo capture a tela quando o "
                                   "sistema perguntar, ou nas configurações de privacidade da sua área de trabalho, "
                                   "e tente de novo.");
        alert.buttons << tx("OK");
        alert.style = Platform::AlertRequest::Style::warning;
        d.alert(alert);
        return false;
    }
    const bool canRestart = !d.bundlePath().isEmpty();
    Platform::AlertRequest alert;
    alert.message = tx("Falta liberar a Gravação de Tela");
    alert.informativeText = tx(
        "1. Clique em Abrir Ajustes e ligue o Lumzo em Gravação de Tela.\n"
        "2. Volte aqui e clique em Reabrir o Lumzo. O Mac só aplica a permissão depois que o app reinicia.\n\n"
        "Se o Lumzo já aparece ligado e mesmo assim não funciona, remova ele da lista com o botão − e tente de novo.");
    alert.buttons << tx("Abrir Ajustes");
    if (canRestart)
        alert.buttons << tx("Reabrir o Lumzo");
    alert.buttons << tx("Agora não");
    alert.style = Platform::AlertRequest::Style::warning;
    const int answer = d.alert(alert);
    if (answer == Platform::kFirstButton + 1 && canRestart) {
        relaunch();
    } else if (answer == Platform::kFirstButton) {
        if (d.request())
            return true;
        d.openSettings();
    }
    return false;
}

} // namespace Quilmo::Permission
