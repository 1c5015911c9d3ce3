/*
 * Turns a feed's JSON body into a release or a localised reason for rejecting it, and decides
 * which addresses may be fetched. Both functions judge only their argument and keep no state.
 */
#include "updates/ReleaseFeed.h"

#include "common/Texts.h"
#include "common/Version.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>

namespace Quilmo::ReleaseFeed {

using QuilmoCore::tx;

std::variant<Release, Error> parse(const QByteArray& body)
{
    if (body.size() > kMaxBytes)
        return Error{tx("a resposta do servidor é grande demais")};
    QJsonParseError jsonError{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &jsonError);
    if (jsonError.error != QJsonParseError::NoError || !doc.isObject())
        return Error{tx("a resposta do servidor não é válida")};
    // A missing key or a value that is not a string reads as an empty string, so an absent page
    // ends in the error below. Other keys are ignored.
    const QJsonObject o = doc.object();
    const QString version = o.value(QStringLiteral("version")).toString();
    if (!QuilmoCore::Version::parse(version))
        return Error{tx("a resposta do servidor não traz uma versão válida")};
    const QUrl page(o.value(QStringLiteral("page")).toString(), QUrl::StrictMode);
    if (!page.isValid() || page.scheme() != QLatin1String("https") || page.host().isEmpty())
        return Error{tx("a resposta do servidor não traz uma página válida")};
    return Release{version, page};
}

bool acceptableFeedAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    if (url.host() == QLatin1String("localhost"))
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

} // namespace Quilmo::ReleaseFeed
