#include "login/AbrirAoEntrar.h"

#include "AppIdentity.h"
#include "bundle/Bundle.h"
#include "log/Log.h"
#include "login/EntradaDeDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace TarvenaKit::AbrirAoEntrar {
namespace {

void registrarFalha(const QString& motivo)
{
    qCCritical(Platform::Log::tarvenakit, "abrir ao entrar: %s", qUtf8Printable(motivo));
}

// The keys of the [Desktop Entry] group; other groups are ignored.
QHash<QString, QString> lerGrupoPrincipal(const QString& caminho)
{
    QHash<QString, QString> chaves;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return chaves;
    bool noGrupo = false;
    while (!f.atEnd()) {
        const QString linha = QString::fromUtf8(f.readLine()).trimmed();
        if (linha.startsWith(QLatin1Char('['))) {
            noGrupo = linha == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (!noGrupo || linha.startsWith(QLatin1Char('#')) || igual <= 0)
            continue;
        chaves.insert(linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed());
    }
    return chaves;
}

} // namespace

QString caminhoDaEntrada()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/autostart/") +
           QString::fromLatin1(Platform::kAppId) + QLatin1String(".desktop");
}

Estado estado(const QString& caminho)
{
    if (!QFileInfo(caminho).isFile())
        return Estado::desligado;
    const auto chaves = lerGrupoPrincipal(caminho);
    if (chaves.value(QStringLiteral("Hidden")) == QLatin1String("true") ||
        chaves.value(QStringLiteral("X-GNOME-Autostart-enabled")) == QLatin1String("false"))
        return Estado::desligado;
    const auto programa = EntradaDeDesktop::programaDoExec(chaves.value(QStringLiteral("Exec")));
    if (!programa || !QFileInfo(*programa).isExecutable())
        return Estado::naoEncontrado;
    return Estado::ligado;
}

Estado estado()
{
    return estado(caminhoDaEntrada());
}

bool ligado()
{
    return estado() == Estado::ligado;
}

bool precisaAprovar()
{
    return false;
}

bool alternar(const QString& caminho, const QString& programa)
{
    if (estado(caminho) == Estado::ligado) {
        if (QFile::remove(caminho))
            return true;
        registrarFalha(QStringLiteral("could not remove %1").arg(caminho));
        return false;
    }
    const auto exec = EntradaDeDesktop::execPara(programa);
    if (!exec) {
        registrarFalha(QStringLiteral("the program's path holds a control character"));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath())) {
        registrarFalha(QStringLiteral("could not create %1").arg(QFileInfo(caminho).absolutePath()));
        return false;
    }
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) {
        registrarFalha(f.errorString());
        return false;
    }
    QTextStream out(&f);
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << Platform::kAppName << "\n"
        << "Exec=" << *exec << "\n"
        << "Icon=" << Platform::kAppId << "\n"
        << "Terminal=false\n"
        << "X-GNOME-Autostart-enabled=true\n";
    out.flush();
    if (!f.commit()) {
        registrarFalha(f.errorString());
        return false;
    }
    return true;
}

void alternar()
{
    alternar(caminhoDaEntrada(), Platform::Bundle::path());
}

void abrirAjustes() {}

} // namespace TarvenaKit::AbrirAoEntrar
