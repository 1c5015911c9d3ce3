/*
 * Builds the text, accent colour and version line of the welcome card and has a card supplied by
 * the caller show them. Content is built anew on each call, so translated sentences follow the
 * language installed at that moment.
 */
#include "welcome/BoasVindasDoApp.h"

#include "common/Texts.h"

#include <QCoreApplication>

namespace Quilmo::BoasVindasDoApp {

using QuilmoCore::tx;

TarvenaKit::BoasVindas::Conteudo conteudo()
{
    QString versao = QCoreApplication::applicationVersion();
    if (versao.isEmpty())
        versao = QStringLiteral("1.0");
    // Values are matched by position, so the order matters. A version of 1.2 gives "Versão 1.2
    // (1.2)".
    return {
        tx("Bem-vindo ao Lumzo"),
        QColor(15, 110, 104),
        QStringLiteral("Lumzo"),
        tx("TR-01 · CAPTURA DE TELA"),
        tx("Capture, marque e compartilhe a tela."),
        {{QStringLiteral("Ctrl+Shift+1 · 2 · 3"),
          tx("Tela inteira, área ou janela. O print abre no editor para marcar.")},
         {QStringLiteral("Ctrl+Shift+4 · 5"), tx("Grava a tela em vídeo, ou só o áudio.")},
         {QStringLiteral("Ctrl+Shift+6"), tx("Copia o texto de uma área da tela.")}},
        tx("Na primeira captura, o Mac pede a Gravação de Tela."),
        tx("Versão ") + versao + QStringLiteral(" (") + versao + QLatin1Char(')'),
        tx("Começar"),
        QStringLiteral("© 2026 Tarvena"),
    };
}

QWidget* mostrar(TarvenaKit::BoasVindas& card)
{
    return card.mostrar(conteudo());
}

} // namespace Quilmo::BoasVindasDoApp
