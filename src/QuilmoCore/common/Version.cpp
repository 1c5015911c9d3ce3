/*
 * Parses dotted version numbers and compares them part by part as integers.
 */
#include "common/Version.h"

#include <QRegularExpression>
#include <algorithm>

namespace QuilmoCore::Version {

std::optional<QVector<int>> parse(const QString& text)
{
    // Nine digits at most per part keep toInt within int range; up to eight parts are accepted.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,7}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    QVector<int> parts;
    for (const QString& part : text.split(QLatin1Char('.')))
        parts << part.toInt();
    return parts;
}

int compare(const QVector<int>& a, const QVector<int>& b)
{
    // Numeric comparison puts 1.10 above 1.9: the first parts tie, then 10 > 9 gives 1.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i] : 0;
        const int y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace QuilmoCore::Version
