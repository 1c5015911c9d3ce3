#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVector>
#include <optional>
#include <variant>

namespace Quilmo::ReleaseFeed {

inline constexpr qint64 kMaxBytes = 64 * 1024;


struct Release {
    QString version;
    QUrl page;
};
struct Error {
    QString reason; // already localised
};
// The feed `{"version": "1.4.0", "page": "https://…"}`. The page must be https, so a feed
// cannot make us open a script or a local file.
std::variant<Release, Error> parse(const QByteArray& body);

// Where a feed may come from: https anywhere, plain http only to this machine (tests, proxies).
bool acceptableFeedAddress(const QUrl& url);

} // namespace Quilmo::ReleaseFeed
