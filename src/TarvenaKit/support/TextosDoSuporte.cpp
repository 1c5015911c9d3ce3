/*
 * Builds the wording of the support message and its dialogs in Portuguese or English. The static
 * factory reads the default locale once and returns a value whose single flag selects the language
 * in the other methods, so one object gives texts that agree with each other. Subject and body are
 * put together from the app and computer details handed in, and the text for copying wraps an
 * address, a subject and a body that are already finished. Nothing is cached or shared, so a text
 * can be asked for in any order.
 */
#include "support/TextosDoSuporte.h"

#include <QLocale>

namespace TarvenaKit {

TextosDoSuporte TextosDoSuporte::atual()
{
    // Both "pt_BR" and "pt_PT" pass the prefix test; a name such as "es_ES" gives English. The
    // flag is a snapshot, so an object made earlier keeps its language when the default locale
    // changes.
    return {QLocale().name().startsWith(QLatin1String("pt"))};
}

QString TextosDoSuporte::tituloDoAviso(const QString& app) const
{
    // Portuguese needs an article before the name: "O Lumzo fechou…" against "Lumzo quit…".
    return portugues ? QStringLiteral("O ") + app + QStringLiteral(" fechou inesperadamente da última vez.")
                     : app + QStringLiteral(" quit unexpectedly last time.");
}

QString TextosDoSuporte::assunto(const Informacoes& info, bool erro) const
{
    const QString palavra = erro ? (portugues ? QStringLiteral("relatório de erro") : QStringLiteral("crash report"))
                                 : (portugues ? QStringLiteral("problema") : QStringLiteral("problem"));
    // With nome "Lumzo", versao "1.2", compilacao "34" and erro true, the English result is "Lumzo
    // 1.2 (34) — crash report".
    return info.nome + QLatin1Char(' ') + info.versao + QStringLiteral(" (") + info.compilacao +
           QStringLiteral(") — ") + palavra;
}

QString TextosDoSuporte::corpo(const Informacoes& info, bool erro) const
{
    const QString pedido =
        erro ? (portugues ? QStringLiteral("Se lembrar, conte o que estava fazendo quando o app fechou:")
                          : QStringLiteral("If you remember, tell us what you were doing when the app quit:"))
             : (portugues ? QStringLiteral("Conte o que aconteceu (e, se puder, como repetir):")
                          : QStringLiteral("Tell us what happened (and, if you can, how to make it happen again):"));
    const QString cabecalho = portugues ? QStringLiteral("Informações do app e do computador:")
                                        : QStringLiteral("App and computer information:");
    // The four line feeds end the request's line and leave three empty ones for the user to write
    // in, above the dash that sets off the technical details.
    return pedido + QStringLiteral("\n\n\n\n—\n") + cabecalho + QLatin1Char('\n') + info.nome + QLatin1Char(' ') +
           info.versao + QStringLiteral(" (") + info.compilacao + QStringLiteral(")\n") + info.sistema +
           QStringLiteral(" · ") + info.modelo + QStringLiteral(" · ") + info.processador + QLatin1Char('\n') +
           (portugues ? QStringLiteral("Idioma") : QStringLiteral("Language")) + QStringLiteral(": ") + info.idioma;
}

QString TextosDoSuporte::tituloSemApp(const QString& endereco) const
{
    return (portugues ? QStringLiteral("Envie o relato para ") : QStringLiteral("Send your report to ")) + endereco;
}

QString TextosDoSuporte::textoParaCopiar(const QString& endereco, const QString& assunto, const QString& corpo) const
{
    // The empty line separates the two header lines from the body, as in a mail.
    return (portugues ? QStringLiteral("Para") : QStringLiteral("To")) + QStringLiteral(": ") + endereco +
           QLatin1Char('\n') + (portugues ? QStringLiteral("Assunto") : QStringLiteral("Subject")) +
           QStringLiteral(": ") + assunto + QStringLiteral("\n\n") + corpo;
}

QString TextosDoSuporte::explicacaoDaQueda() const
{
    // The last sentence is a promise: whatever sends the report must let the user see the email
    // first. The app's name is fixed here, while tituloDoAviso takes it as a parameter.
    return portugues ? QStringLiteral("O Lumzo guardou um relatório técnico do erro. Se você enviar, vamos usá-lo para "
                                      "corrigir o problema. Você verá o e-mail antes de enviar.")
                     : QStringLiteral("Lumzo saved a technical report of the error. If you send it, we'll use it to "
                                      "fix the problem. You'll see the email before it's sent.");
}

QString TextosDoSuporte::enviarRelatorio() const
{
    return portugues ? QStringLiteral("Enviar relatório") : QStringLiteral("Send Report");
}

QString TextosDoSuporte::agoraNao() const
{
    return portugues ? QStringLiteral("Agora não") : QStringLiteral("Not Now");
}

QString TextosDoSuporte::notaDoAnexo() const
{
    // This wording holds only once the file manager is already showing the report; anexoDoWebmail
    // speaks of it as still to come.
    return portugues ? QStringLiteral("(Por favor, anexe a este e-mail o arquivo do relatório que o gerenciador de "
                                      "arquivos mostrou.)")
                     : QStringLiteral("(Please attach the report file shown in the file manager to this email.)");
}

QString TextosDoSuporte::explicacaoDoWebmail() const
{
    return portugues
               ? QStringLiteral("O e-mail já está pronto. Abra no Gmail ou copie o texto para colar no seu e-mail.")
               : QStringLiteral("The email is ready. Open it in Gmail, or copy the text and paste it into your "
                                "email.");
}

QString TextosDoSuporte::anexoDoWebmail() const
{
    // The leading space lets this follow explicacaoDoWebmail directly, as that text ends in a full
    // stop without a space.
    return portugues ? QStringLiteral(" Anexe também o arquivo do relatório que o gerenciador de arquivos vai mostrar.")
                     : QStringLiteral(" Please also attach the report file that the file manager will show.");
}

QString TextosDoSuporte::abrirNoWebmail() const
{
    return portugues ? QStringLiteral("Abrir no Gmail") : QStringLiteral("Open in Gmail");
}

QString TextosDoSuporte::copiarTexto() const
{
    return portugues ? QStringLiteral("Copiar texto") : QStringLiteral("Copy Text");
}

QString TextosDoSuporte::cancelar() const
{
    return portugues ? QStringLiteral("Cancelar") : QStringLiteral("Cancel");
}

} // namespace TarvenaKit
