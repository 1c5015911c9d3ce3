#pragma once

#include "bundle/Bundle.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace Platform {
class AlertPresenter;
}

namespace TarvenaKit {

// Its texts, built directly in Portuguese or English.
struct TextosDoMover {
    bool portugues = true;
    static TextosDoMover atual();
    QString titulo(const QString& app) const;
    QString explicacao(const QString& app) const;
    QString mover() const;
    QString agoraNao() const;
    QString tituloDaFalha() const;
    QString explicacaoDaFalha(const QString& app) const;
};

// Offers an AppImage started from Downloads, the temporary folder or removable media a place of
// its own: ~/Applications, with ~/.local/bin/lumzo, a menu entry and an icon for this user.
// A package or a build never sees the offer: they are installed already.
class MoverParaAplicativos {
public:
    struct Lugares {
        QString home;
        QString downloads;
        QString temporaria;
    };
    struct Servicos {
        Platform::AlertPresenter* alerts = nullptr;
        std::function<void()> activate;
        std::function<QStringList()> environmentNames;
        // Starts the installed copy once this process has ended; empty on success.
        std::function<QString(const QString&)> startAfterExit;
        std::function<void()> quit;
        QString iconResource = QStringLiteral(":/icons/lumzo.svg");
    };

    MoverParaAplicativos(Lugares lugares, Servicos servicos);
    static Lugares lugaresDoUsuario();

    // True when the offer was accepted, the copy installed and its start arranged: the caller's
    // quit is then under way.
    bool oferecerSePreciso(const Platform::Bundle::Environment& environment);

    bool precisa(const QString& appImage) const;
    QString destino(const QString& appImage) const;
    // Installs `appImage`; empty on success, else why not. Nothing half-made is left behind, and
    // an older copy at the destination goes to the trash only once the new one is whole.
    QString instalar(const QString& appImage) const;

private:
    Lugares lugares_;
    Servicos servicos_;
};

} // namespace TarvenaKit
