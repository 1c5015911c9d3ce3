#pragma once

#include "support/TextosDoSuporte.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace Platform {
class AlertPresenter;
class MailServices;
class Preferences;
} // namespace Platform

namespace TarvenaKit {

// Crash reports of the previous run and the support message.
class Suporte : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kChaveVistoAte = "tarvenakit.relatorioDeErroVistoAte";
    // Settings of the kit: the support address, an https address whose handler is the default
    // browser, and the web mail's base.
    static constexpr const char* kChaveEndereco = "tarvenakit.enderecoSuporte";
    static constexpr const char* kChaveWebmail = "tarvenakit.baseWebmail";

    struct Servicos {
        Platform::AlertPresenter* alerts = nullptr;
        Platform::MailServices* mail = nullptr;
        std::function<void()> activate;
        std::function<QStringList()> environmentNames; // the process environment's names when empty
    };

    Suporte(Platform::Preferences& defaults, Servicos servicos, QObject* parent = nullptr);

    // Offers the newest crash report written since the last look; the first run only notes the
    // time. Skipped when an environment variable's name holds "AUTOTESTE".
    void verificarQuedaAnterior(const QString& pasta, const QString& executavel, const QDateTime& agora);
    // Hands the message to the user's mail program; the user sends it.
    void relatar(const std::optional<QString>& anexo);

    static QStringList relatoriosDeErro(const QString& pasta, const QString& executavel, const QDateTime& depoisDe);
    static bool eErro(const QString& caminho);

    enum class Leitor { composicao, navegador, outroApp };
    // How mail is read, from the desktop entries of the mailto: and https: handlers.
    static Leitor leitor(const QString& email, const QString& navegador);
    // Query strings with "+" kept as "%2B", so no plus sign turns into a space.
    static QUrl linkDeEmail(const QString& endereco, const QString& assunto, const QString& corpo);
    static QUrl linkDoWebmail(const QUrl& base, const QString& endereco, const QString& assunto, const QString& corpo);

    QString endereco() const;

private:
    void avisarDaQueda(const QString& relatorio);
    void escolherNoNavegador(const QString& assunto, const QString& corpo, const std::optional<QString>& anexo,
                             const TextosDoSuporte& textos);
    int alerta(const QString& titulo, const QString& texto, const QStringList& botoes);

    Platform::Preferences& defaults_;
    Servicos servicos_;
};

} // namespace TarvenaKit
