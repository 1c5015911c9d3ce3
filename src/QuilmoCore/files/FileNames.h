#pragma once

#include <QDateTime>
#include <QString>

namespace QuilmoCore::FileNames {

// "2026-12-26 às 14.05.09": digits and calendar never follow the user's region; the word
// between date and time is translated.
QString stamp(const QDateTime& moment);

// Default names of the files the program writes, each pattern translated as a whole.
QString screenshot(const QDateTime& moment);
QString recording(const QDateTime& moment);
QString audio(const QDateTime& moment);

} // namespace QuilmoCore::FileNames
