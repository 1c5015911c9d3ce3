/*
 * Fetches a small release description, compares its version with the running one and shows the
 * outcome in an alert. The launch timer and the menu row both lead into `start`, which allows one
 * request at a time; handlers on the reply then police redirects and size, and `finish` sorts the
 * result into an error, an offer or an up-to-date notice. The mode given at the start decides how
 * much is shown: a quiet check only logs its errors and stays silent when there is nothing newer.
 */
#include "updates/Atualizacoes.h"

#include "common/Texts.h"
#include "common/Version.h"
#include "desktop/Alerts.h"
#include "desktop/UrlOpener.h"
#include "log/Log.h"
#include "settings/Preferences.h"

#include <QAction>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace Quilmo {

namespace {
// Names of dynamic properties set on a reply just before it is aborted, so that `finish` can tell
// why it ended.
constexpr const char* kTooLarge = "lumzoTooLarge";
constexpr const char* kRefusedRedirect = "lumzoRefusedRedirect";
} // namespace

using QuilmoCore::tx;
using QuilmoCore::txStr;

Atualizacoes::Atualizacoes(QString runningVersion, QUrl feed, Services services, QObject* parent)
    : QObject(parent), runningVersion_(std::move(runningVersion)), feed_(std::move(feed)),
      services_(std::move(services))
{}

Atualizacoes::~Atualizacoes()
{
    if (reply_)
        reply_->abort();
}

QUrl Atualizacoes::configuredFeed()
{
    // Trimmed first, so a setting of nothing but spaces counts as no feed.
    const QString text = Platform::Preferences::standard().value(QString::fromLatin1(kSettingKey)).toString().trimmed();
    return text.isEmpty() ? QUrl() : QUrl(text, QUrl::StrictMode);
}

// The timer is kept after it fires, so later calls do nothing: one launch check for each object,
// by default 60000 ms (a minute) after the first call.
void Atualizacoes::ligar(int delayMilliseconds)
{
    if (!enabled() || launchTimer_)
        return;
    launchTimer_ = new QTimer(this);
    launchTimer_->setSingleShot(true);
    connect(launchTimer_, &QTimer::timeout, this, [this] { start(Mode::quiet); });
    launchTimer_->start(delayMilliseconds);
}

QAction* Atualizacoes::item(QObject* parent)
{
    if (!enabled())
        return nullptr;
    auto* action = new QAction(tx("Procurar atualizações…"), parent);
    connect(action, &QAction::triggered, this, &Atualizacoes::procurar);
    // The action belongs to `parent`; the QPointer turns null when the parent deletes it, which
    // updateItem checks for. Updating at once shows the row disabled if a check is already
    // running.
    item_ = action;
    updateItem();
    return action;
}

void Atualizacoes::procurar()
{
    start(Mode::told);
}

void Atualizacoes::updateItem()
{
    if (item_)
        item_->setEnabled(!checking());
}

// A call during a running check is dropped before `mode_` changes, so that check keeps the mode it
// began with. Dropped calls emit nothing, while a refused feed address still emits
// `checkFinished`.
void Atualizacoes::start(Mode mode)
{
    if (checking() || !enabled())
        return;
    mode_ = mode;
    if (!ReleaseFeed::acceptableFeedAddress(feed_)) {
        showError(tx("o endereço de atualizações precisa ser https"));
        emit checkFinished();
        return;
    }
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(feed_);
    // Every hop of a redirect must be an address we would fetch ourselves (plain http only to this
    // computer); TLS errors are never ignored.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // The timeout measures silence, not total time: it runs out when no bytes move for that long.
    request.setTransferTimeout(timeoutMilliseconds);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Lumzo/%1").arg(runningVersion_));
    QNetworkReply* reply = network_->get(request);
    // From here `checking()` is true, which blocks a second request and lets the updateItem call
    // below disable the row.
    reply_ = reply;
    // Under this policy the reply waits at each redirect until redirectAllowed is emitted. On a
    // refusal the flag is set before the abort, because aborting emits `finished` and `finish`
    // reads the flag.
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& next) {
        if (ReleaseFeed::acceptableFeedAddress(next)) {
            emit reply->redirectAllowed();
        } else {
            reply->setProperty(kRefusedRedirect, true);
            reply->abort();
        }
    });
    // Stops an oversized body while it is still arriving: the limit is 65536 bytes, so a count of
    // 65537 aborts.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > ReleaseFeed::kMaxBytes) {
            reply->setProperty(kTooLarge, true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
    updateItem();
}

void Atualizacoes::finish(QNetworkReply* reply)
{
    // This runs inside the reply's own signal, so deletion is deferred and the reply can still be
    // read below. `reply_` is cleared before updateItem, which would otherwise leave the row
    // disabled.
    reply->deleteLater();
    reply_ = nullptr;
    updateItem();
    // Our own aborts and the transfer timeout all end as "cancelled": the flags tell them apart.
    const bool tooLarge = reply->bytesAvailable() > ReleaseFeed::kMaxBytes || reply->property(kTooLarge).toBool();
    if (tooLarge) {
        showError(tx("a resposta do servidor é grande demais"));
    } else if (reply->property(kRefusedRedirect).toBool()) {
        showError(tx("o servidor mandou para um endereço que não é https"));
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        showError(tx("o servidor não respondeu a tempo"));
    } else if (reply->error() != QNetworkReply::NoError) {
        showError(reply->errorString());
    } else {
        const auto parsed = ReleaseFeed::parse(reply->read(ReleaseFeed::kMaxBytes + 1));
        if (const auto* error = std::get_if<ReleaseFeed::Error>(&parsed)) {
            showError(error->reason);
        } else {
            const auto& release = std::get<ReleaseFeed::Release>(parsed);
            const auto running = QuilmoCore::Version::parse(runningVersion_);
            const auto offered = QuilmoCore::Version::parse(release.version);
            // An offer needs both versions to parse and the feed's to be strictly greater: running
            // 1.3.0 against 1.4.0 offers, 1.4.0 against 1.4.0 does not.
            if (running && offered && QuilmoCore::Version::compare(*offered, *running) > 0)
                showOffer(release);
            else if (mode_ == Mode::told)
                showUpToDate();
        }
    }
    emit checkFinished();
}

// Shown in both modes, as a newer release is the one result a quiet check reports to the user.
// Only the first button goes on to open the page.
void Atualizacoes::showOffer(const ReleaseFeed::Release& release)
{
    if (services_.bringToFront)
        services_.bringToFront();
    Platform::MessageBoxAlerts fallback;
    Platform::AlertPresenter& alerts = services_.alerts ? *services_.alerts : fallback;
    Platform::AlertRequest alert;
    alert.message = tx("Há uma versão nova do Lumzo");
    alert.informativeText = txStr("A versão %@ já pode ser baixada. Você está com a ", release.version) +
                            runningVersion_ + QLatin1Char('.');
    alert.buttons = {tx("Abrir a página"), tx("Agora não")};
    alert.style = Platform::AlertRequest::Style::informational;
    if (alerts.run(alert) != Platform::kFirstButton)
        return;
    // Captures nothing, so it stays valid even if the opener answers after this method has
    // returned.
    const auto told = [](bool opened) {
        if (!opened)
            qCWarning(Platform::Log::app, "updates: could not open the release page");
    };
    if (services_.openPage)
        told(services_.openPage(release.page));
    else
        Platform::UrlOpener::open(release.page, told);
}

void Atualizacoes::showUpToDate()
{
    if (services_.bringToFront)
        services_.bringToFront();
    Platform::MessageBoxAlerts fallback;
    Platform::AlertPresenter& alerts = services_.alerts ? *services_.alerts : fallback;
    alerts.run({tx("O Lumzo está atualizado"),
                txStr("Você está com a versão mais nova (%@).", runningVersion_),
                {tx("OK")},
                -1,
                Platform::AlertRequest::Style::informational});
}

void Atualizacoes::showError(const QString& reason)
{
    // Logged in both modes, since for a quiet check this is the only trace of the failure.
    qCWarning(Platform::Log::app, "updates: %s", qUtf8Printable(reason));
    if (mode_ != Mode::told)
        return;
    if (services_.bringToFront)
        services_.bringToFront();
    Platform::MessageBoxAlerts fallback;
    Platform::AlertPresenter& alerts = services_.alerts ? *services_.alerts : fallback;
    alerts.run(
        {tx("Não deu para procurar atualizações"), reason, {tx("OK")}, -1, Platform::AlertRequest::Style::warning});
}

} // namespace Quilmo
