#include "move/MoverParaAplicativos.h"

#include "AppIdentity.h"
#include "desktop/Alerts.h"
#include "log/Log.h"
#include "login/EntradaDeDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <unistd.h>

namespace TarvenaKit {

TextosDoMover TextosDoMover::atual()
{
    return {QLocale().name().startsWith(QLatin1String("pt"))};
}

QString TextosDoMover::titulo(const QString& app) const
{
    return portugues ? QStringLiteral("Mover o ") + app + QStringLiteral(" para Aplicativos?")
                     : QStringLiteral("Move ") + app + QStringLiteral(" to Applications?");
}

QString TextosDoMover::explicacao(const QString& app) const
{
    return portugues
               ? QStringLiteral("O ") + app +
                     QStringLiteral(" está abrindo de onde foi baixado. Na pasta Aplicativos ele fica instalado de "
                                    "vez, aparece no menu de aplicativos e o comando lumzo funciona no terminal.")
               : app + QStringLiteral(" is running from where it was downloaded. In the Applications folder it "
                                      "stays installed, shows in the applications menu, and the lumzo command "
                                      "works in a terminal.");
}

QString TextosDoMover::mover() const
{
    return portugues ? QStringLiteral("Mover para Aplicativos") : QStringLiteral("Move to Applications");
}

QString TextosDoMover::agoraNao() const
{
    return portugues ? QStringLiteral("Agora não") : QStringLiteral("Not Now");
}

QString TextosDoMover::tituloDaFalha() const
{
    return portugues ? QStringLiteral("Não deu para mover sozinho") : QStringLiteral("Couldn't move it automatically");
}

QString TextosDoMover::explicacaoDaFalha(const QString& app) const
{
    return portugues ? QStringLiteral("Copie o ") + app +
                           QStringLiteral(" para a pasta Aplicativos da sua pasta pessoal e abra de lá.")
                     : QStringLiteral("Copy ") + app +
                           QStringLiteral(" to the Applications folder in your home folder and open it from there.");
}

MoverParaAplicativos::MoverParaAplicativos(Lugares lugares, Servicos servicos)
    : lugares_(std::move(lugares)), servicos_(std::move(servicos))
{}

MoverParaAplicativos::Lugares MoverParaAplicativos::lugaresDoUsuario()
{
    return {QDir::homePath(), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation), QDir::tempPath()};
}

bool MoverParaAplicativos::precisa(const QString& appImage) const
{
    const QString caminho = QFileInfo(appImage).absoluteFilePath();
    const auto dentro = [&caminho](const QString& pasta) {
        return !pasta.isEmpty() && caminho.startsWith(QDir::cleanPath(pasta) + QLatin1Char('/'));
    };
    return dentro(lugares_.downloads) || dentro(lugares_.temporaria) || dentro(QStringLiteral("/media")) ||
           dentro(QStringLiteral("/run/media")) || dentro(QStringLiteral("/mnt"));
}

QString MoverParaAplicativos::destino(const QString& appImage) const
{
    return lugares_.home + QLatin1String("/Applications/") + QFileInfo(appImage).fileName();
}

QString MoverParaAplicativos::instalar(const QString& appImage) const
{
    const QString alvo = destino(appImage);
    const QString pasta = QFileInfo(alvo).absolutePath();
    if (!QDir().mkpath(pasta))
        return QStringLiteral("could not create %1").arg(pasta);

    // Copy under a temporary name first: the destination only ever holds a whole program.
    QTemporaryFile parcial(pasta + QLatin1String("/.") + QFileInfo(appImage).fileName() + QLatin1String(".XXXXXX"));
    QFile origem(appImage);
    if (!parcial.open() || !origem.open(QIODevice::ReadOnly))
        return parcial.errorString();
    while (!origem.atEnd()) {
        const QByteArray bloco = origem.read(1 << 20);
        if (bloco.isEmpty() || parcial.write(bloco) != bloco.size())
            return QStringLiteral("could not copy %1: %2").arg(appImage, parcial.errorString());
    }
    if (!parcial.flush() || ::fsync(parcial.handle()) != 0)
        return QStringLiteral("could not write %1").arg(parcial.fileName());
    parcial.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                           QFileDevice::ExeOther);
    if (QFileInfo::exists(alvo) && !QFile::moveToTrash(alvo))
        return QStringLiteral("could not move the older %1 to the trash").arg(alvo);
    if (::rename(QFile::encodeName(parcial.fileName()).constData(), QFile::encodeName(alvo).constData()) != 0)
        return QStringLiteral("could not put the copy in place at %1").arg(alvo);
    parcial.setAutoRemove(false);

    // One name on the PATH for the command-line flags; a real file of the user's there stays.
    const QString bin = lugares_.home + QLatin1String("/.local/bin");
    const QString link = bin + QLatin1String("/lumzo");
    QDir().mkpath(bin);
    const QFileInfo atual(link);
    if (atual.isSymLink())
        QFile::remove(link);
    if (!QFileInfo::exists(link) && !QFile::link(alvo, link))
        qCWarning(Platform::Log::tarvenakit, "could not link %s", qUtf8Printable(link));

    const QString icones = lugares_.home + QLatin1String("/.local/share/icons/hicolor/scalable/apps");
    QDir().mkpath(icones);
    const QString icone = icones + QLatin1Char('/') + QString::fromLatin1(Platform::kAppId) + QLatin1String(".svg");
    QFile::remove(icone);
    QFile::copy(servicos_.iconResource, icone);
    QFile::setPermissions(icone, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);

    const auto exec = EntradaDeDesktop::execPara(alvo);
    const QString entradas = lugares_.home + QLatin1String("/.local/share/applications");
    QDir().mkpath(entradas);
    QSaveFile entrada(entradas + QLatin1Char('/') + QString::fromLatin1(Platform::kAppId) + QLatin1String(".desktop"));
    if (exec && entrada.open(QIODevice::WriteOnly)) {
        entrada.write("[Desktop Entry]\nType=Application\nName=Lumzo\n"
                      "Comment=Capture, mark up and share the screen\n"
                      "Comment[pt_BR]=Capture, marque e compartilhe a tela\n"
                      "Exec=" +
                      exec->toUtf8() + "\nIcon=" + QByteArray(Platform::kAppId) +
                      "\nTerminal=false\nCategories=Graphics;Utility;\nStartupNotify=false\n");
        entrada.commit();
    }
    return {};
}

bool MoverParaAplicativos::oferecerSePreciso(const Platform::Bundle::Environment& environment)
{
    if (!Platform::Bundle::isAppImage(environment))
        return false;
    const QString appImage = QFileInfo(environment.appImage).absoluteFilePath();
    if (!precisa(appImage))
        return false;
    const QStringList nomes =
        servicos_.environmentNames ? servicos_.environmentNames() : QProcessEnvironment::systemEnvironment().keys();
    if (std::any_of(nomes.begin(), nomes.end(), [](const QString& n) {
            return n.contains(QLatin1String("AUTOTESTE")) || n == QLatin1String("TRVN_PROVA");
        }))
        return false;

    const TextosDoMover textos = TextosDoMover::atual();
    const QString app = QString::fromLatin1(Platform::kAppName);
    if (servicos_.activate)
        servicos_.activate();
    Platform::MessageBoxAlerts padrao;
    Platform::AlertPresenter& alerts = servicos_.alerts ? *servicos_.alerts : padrao;
    if (alerts.run({textos.titulo(app),
                    textos.explicacao(app),
                    {textos.mover(), textos.agoraNao()},
                    -1,
                    Platform::AlertRequest::Style::informational}) != Platform::kFirstButton)
        return false;

    QString problema = instalar(appImage);
    if (problema.isEmpty()) {
        const auto iniciar = servicos_.startAfterExit ? servicos_.startAfterExit : [](const QString& p) {
            return Platform::Bundle::startAfterThisProcessEnds(p);
        };
        problema = iniciar(destino(appImage));
    }
    if (!problema.isEmpty()) {
        qCWarning(Platform::Log::tarvenakit, "mover para Aplicativos: %s", qUtf8Printable(problema));
        alerts.run({textos.tituloDaFalha(),
                    textos.explicacaoDaFalha(app),
                    {QStringLiteral("OK")},
                    -1,
                    Platform::AlertRequest::Style::warning});
        return false;
    }
    if (servicos_.quit)
        servicos_.quit();
    return true;
}

} // namespace TarvenaKit
