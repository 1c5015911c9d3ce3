#pragma once

#include <QString>
#include <QVector>
#include <optional>

namespace QuilmoCore::Version {
// A numeric dotted version ("1.4.0"); anything else ("1.x", "", "1..2") is none.
std::optional<QVector<int>> parse(const QString& text);
// <0, 0 or >0; missing trailing parts count as zero ("1.4" == "1.4.0").
int compare(const QVector<int>& a, const QVector<int>& b);
} // namespace QuilmoCore::Version
