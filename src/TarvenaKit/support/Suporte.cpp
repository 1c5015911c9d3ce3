/*
 * Finds an error report left since the last check and prepares support messages, with or without a
 * report attached. verificarQuedaAnterior compares the reports with a stored time mark and queues
 * avisarDaQueda, whose first button leads to relatar. relatar first tries to compose a mail with
 * the attachment, then asks for the default handlers and goes on to a mailto link or, if a browser
 * would answer that, to escolherNoNavegador. Alerts and mail go through servicos_, or through a
 * local default where none was supplied.
 */
#include "support/Suporte.h"

#include "desktop/Alerts.h"
#include "log/Log.h"
#include "mail/MailServices.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>

namespace TarvenaKit {
namespace {

// Keys and values are encoded before they are joined, so separators inside a text stay part of it:
// the value "a&b+c" goes out as "a%26b%2Bc". No bare '+' may remain, since many readers of a query
// take it for a space.
QString encodedQuery(const QList<std::pair<QString, QString>>& items)
{
    QUrlQuery query;
    for (const auto& [key, value] : items)
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                           QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return query.query(QUrl::FullyEncoded).replace(QLatin1Char('+'), QLatin1String("%2B"));
}

// Browsers' desktop entries, by the names Debian and the upstream projects give them.
bool eNavegador(const QString& entrada)
{
    static const QStringList navegadores = {QStringLiteral("firefox"),
                                            QStringLiteral("firefox-esr"),
                                            QStringLiteral("chromium"),
                                            QStringLiteral("google-chrome"),
                                            QStringLiteral("microsoft-edge"),
                                            QStringLiteral("brave-browser"),
                                            QStringLiteral("org.mozilla.firefox"),
                                            QStringLiteral("opera"),
                                            QStringLiteral("vivaldi-stable"),
                                            QStringLiteral("epiphany"),
                                            QStringLiteral("org.gnome.Epiphany"),
                                            QStringLiteral("falkon"),
                                            QStringLiteral("org.kde.falkon")};
    QString nome = entrada;
    if (nome.endsWith(QLatin1String(".desktop")))
        nome.chop(8);
    return navegadores.contains(nome, Qt::CaseInsensitive);
}

} // namespace

Suporte::Suporte(Platform::Preferences& defaults, Servicos servicos, QObject* parent)
    : QObject(parent), defaults_(defaults), servicos_(std::move(servicos))
{}

// Read afresh on each call, so a changed setting counts at once; an unset or blank one gives the
// built-in address.
QString Suporte::endereco() const
{
    const QString e = defaults_.value(QString::fromLatin1(kChaveEndereco)).toString().trimmed();
    return e.isEmpty() ? QStringLiteral("suporte@tarvena.org") : e;
}

// Judges a report by its first non-empty line, which must be a JSON object whose bug_type is the
// string "309"; the number 309 does not match. An unreadable or empty file gives false, and so
// does an object cut off by the 4096-byte limit, as it no longer parses.
bool Suporte::eErro(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray cabeca = f.read(4096);
    f.close();
    while (cabeca.startsWith('\n'))
        cabeca.remove(0, 1);
    const qsizetype fim = cabeca.indexOf('\n');
    const QByteArray linha = fim < 0 ? cabeca : cabeca.left(fim);
    if (linha.isEmpty())
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(linha);
    return doc.isObject() && doc.object().value(QStringLiteral("bug_type")) == QLatin1String("309");
}

// Returns the paths oldest first, so the caller can take the last as the newest. Name, type and
// time are tested before eErro, because that one has to open the file.
QStringList Suporte::relatoriosDeErro(const QString& pasta, const QString& executavel, const QDateTime& depoisDe)
{
    // Regular files only: opening a FIFO planted there would block the launch.
    const QFileInfoList entradas = QDir(pasta).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    std::vector<QFileInfo> guardados;
    const QString prefixo = executavel + QLatin1Char('-');
    for (const QFileInfo& e : entradas) {
        const QString nome = e.fileName();
        if (!e.isFile() || e.isSymLink() || !nome.startsWith(prefixo) || !nome.endsWith(QLatin1String(".ips")))
            continue;
        // A digit must follow the dash: for the executable "app", "app-7.ips" counts and
        // "app-helper-7.ips" does not. The size test keeps at() in range.
        if (nome.size() <= prefixo.size() || !nome.at(prefixo.size()).isDigit())
            continue;
        // A report modified exactly at the mark counts as seen already.
        const QDateTime modificado = e.lastModified();
        if (!modificado.isValid() || modificado <= depoisDe)
            continue;
        if (!eErro(e.absoluteFilePath()))
            continue;
        guardados.push_back(e);
    }
    std::stable_sort(guardados.begin(), guardados.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    QStringList caminhos;
    for (const QFileInfo& e : guardados)
        caminhos << e.absoluteFilePath();
    return caminhos;
}

// The mark under kChaveVistoAte is the time up to which reports count as seen. It moves when it is
// first set or when a report is found; a check that finds nothing leaves it alone.
void Suporte::verificarQuedaAnterior(const QString& pasta, const QString& executavel, const QDateTime& agora)
{
    const QStringList nomes =
        servicos_.environmentNames ? servicos_.environmentNames() : QProcessEnvironment::systemEnvironment().keys();
    if (std::any_of(nomes.begin(), nomes.end(),
                    [](const QString& n) { return n.contains(QLatin1String("AUTOTESTE")); }))
        return;
    const QString chave = QString::fromLatin1(kChaveVistoAte);
    const QVariant visto = defaults_.value(chave);
    const QDateTime vistoAte = visto.toDateTime();
    // A missing or unusable mark is only set, without an alert, so reports older than the first
    // run are not announced. The type is tested too because a stored string could also convert to
    // a date.
    if (!visto.isValid() || visto.typeId() != QMetaType::QDateTime || !vistoAte.isValid()) {
        defaults_.setValue(chave, agora);
        defaults_.sync();
        return;
    }
    const QStringList relatorios = relatoriosDeErro(pasta, executavel, vistoAte);
    if (relatorios.isEmpty())
        return;
    // Only the newest report is offered, even if several are new. The mark is saved before the
    // alert shows, so declining, or the program ending first, does not bring the same alert back
    // at the next start.
    const QString ultimo = relatorios.last();
    defaults_.setValue(chave, agora);
    defaults_.sync();
    qCInfo(Platform::Log::tarvenakit, "relatório de erro encontrado: %s", qUtf8Printable(QFileInfo(ultimo).fileName()));
    // Waits for the event loop, so the caller returns before the alert opens. With `this` as
    // context, the call is dropped if the object is destroyed first.
    QTimer::singleShot(0, this, [this, ultimo] { avisarDaQueda(ultimo); });
}

// Waits for an answer and returns the presenter's button code. Callers compare it with
// kFirstButton plus the position in `botoes`, so the order of that list matters.
int Suporte::alerta(const QString& titulo, const QString& texto, const QStringList& botoes)
{
    if (servicos_.activate)
        servicos_.activate();
    Platform::MessageBoxAlerts padrao;
    Platform::AlertPresenter& alerts = servicos_.alerts ? *servicos_.alerts : padrao;
    return alerts.run({titulo, texto, botoes, -1, Platform::AlertRequest::Style::warning});
}

void Suporte::avisarDaQueda(const QString& relatorio)
{
    const TextosDoSuporte textos = TextosDoSuporte::atual();
    const int resposta = alerta(textos.tituloDoAviso(Informacoes::doApp().nome), textos.explicacaoDaQueda(),
                                {textos.enviarRelatorio(), textos.agoraNao()});
    if (resposta == Platform::kFirstButton)
        relatar(relatorio);
}

// Decides whether a mailto link would end up in a browser. No mail handler, the same entry for
// both roles, or a known browser counts as one: "firefox.desktop" for mail is a browser even when
// the default browser is "chromium.desktop".
Suporte::Leitor Suporte::leitor(const QString& email, const QString& navegador)
{
    if (email.isEmpty())
        return Leitor::navegador;
    if (!navegador.isEmpty() && navegador == email)
        return Leitor::navegador;
    if (eNavegador(email))
        return Leitor::navegador;
    return Leitor::outroApp;
}

QUrl Suporte::linkDeEmail(const QString& endereco, const QString& assunto, const QString& corpo)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(endereco);
    url.setQuery(encodedQuery({{QStringLiteral("subject"), assunto}, {QStringLiteral("body"), corpo}}),
                 QUrl::StrictMode);
    return url;
}

// Keeps the scheme and host of `base` but replaces its path and query, so anything the setting
// holds there is lost.
QUrl Suporte::linkDoWebmail(const QUrl& base, const QString& endereco, const QString& assunto, const QString& corpo)
{
    QUrl url = base;
    url.setPath(QStringLiteral("/mail/"));
    url.setQuery(encodedQuery({{QStringLiteral("view"), QStringLiteral("cm")},
                               {QStringLiteral("fs"), QStringLiteral("1")},
                               {QStringLiteral("to"), endereco},
                               {QStringLiteral("su"), assunto},
                               {QStringLiteral("body"), corpo}}),
                 QUrl::StrictMode);
    return url;
}

// Without an attachment compose is never tried, and the message goes straight to the handler
// lookup. With one, a true result from compose ends the work here.
void Suporte::relatar(const std::optional<QString>& anexo)
{
    Platform::DesktopMailServices padrao;
    Platform::MailServices& mail = servicos_.mail ? *servicos_.mail : padrao;
    const TextosDoSuporte textos = TextosDoSuporte::atual();
    const Informacoes info = Informacoes::doApp();
    const bool erro = anexo.has_value();
    const QString assunto = textos.assunto(info, erro);
    QString corpo = textos.corpo(info, erro);
    const QString para = endereco();
    if (para.startsWith(QLatin1Char('-')))
        return; // never let a setting pass for an option of the mail program
    if (anexo && mail.compose(para, assunto, corpo, *anexo))
        return;
    // The links used from here on carry text only, so the body gains a note about the file, which
    // is later shown to the user to attach by hand.
    if (anexo)
        corpo += QStringLiteral("\n\n") + textos.notaDoAnexo();
    // The answer may arrive after this object is gone, so the callback checks `self` before it
    // touches anything else. `mail` refers to the member pointer and must not be read before that
    // check; the local default is made again because `padrao` ends with this function.
    QPointer<Suporte> self(this);
    mail.defaultHandlers(
        this, [self, para, assunto, corpo, anexo, textos, &mail = servicos_.mail](QString email, QString navegador) {
            if (!self)
                return;
            Platform::DesktopMailServices fallback;
            Platform::MailServices& m = mail ? *mail : fallback;
            if (leitor(email, navegador) == Leitor::navegador) {
                self->escolherNoNavegador(assunto, corpo, anexo, textos);
                return;
            }
            m.openUrl(linkDeEmail(para, assunto, corpo));
            if (anexo)
                m.reveal(*anexo);
        });
}

// Offers the webmail page or the text to copy. Any answer other than the first two buttons counts
// as cancel and returns before the attachment is revealed.
void Suporte::escolherNoNavegador(const QString& assunto, const QString& corpo, const std::optional<QString>& anexo,
                                  const TextosDoSuporte& textos)
{
    Platform::DesktopMailServices padrao;
    Platform::MailServices& mail = servicos_.mail ? *servicos_.mail : padrao;
    const QString para = endereco();
    QString texto = textos.explicacaoDoWebmail();
    if (anexo)
        texto += textos.anexoDoWebmail();
    const int resposta =
        alerta(textos.tituloSemApp(para), texto, {textos.abrirNoWebmail(), textos.copiarTexto(), textos.cancelar()});
    if (resposta == Platform::kFirstButton) {
        QString base = defaults_.value(QString::fromLatin1(kChaveWebmail)).toString().trimmed();
        if (base.isEmpty())
            base = QStringLiteral("https://mail.google.com");
        const QUrl url = linkDoWebmail(QUrl(base), para, assunto, corpo);
        // Only an https address is opened, so a setting with another scheme or none opens no page.
        if (url.isValid() && url.scheme() == QLatin1String("https"))
            mail.openUrl(url);
    } else if (resposta == Platform::kFirstButton + 1) {
        mail.copyText(textos.textoParaCopiar(para, assunto, corpo));
    } else {
        return;
    }
    if (anexo)
        mail.reveal(*anexo);
}

} // namespace TarvenaKit
