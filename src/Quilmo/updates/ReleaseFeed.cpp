#include "updates/ReleaseFeed.h"

#include "common/Texts.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace Quilmo::ReleaseFeed {

using QuilmoCore::tx;

std::optional<QVector<int>> parseVersion(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,7}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    QVector<int> parts;
    for (const QString& part : text.split(QLatin1Char('.')))
        parts << part.toInt();
    return parts;
}

int compareVersions(const QVector<int>& a, const QVector<int>& b)
{
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i] : 0;
        const int y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::variant<Release, Error> parse(const QByteArray& body)
{
    if (body.size() > kMaxBytes)
        return Error{tx("a resposta do servidor é grande demais")};
    QJsonParseError jsonError{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &jsonError);
    if (jsonError.error != QJsonParseError::NoError || !doc.isObject())
        return Error{tx("a resposta do servidor não é válida")};
    const QJsonObject o = doc.object();
    const QString version = o.value(QStringLiteral("version")).toString();
    if (!parseVersion(version))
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
