#pragma once

#include <QUrl>

namespace Platform::UrlOpener {

// Hands a web address to the desktop's default handler (xdg-open). The address goes, encoded,
// as the one argument of the program: no shell sees it. False when the opener could not start.
bool open(const QUrl& url);

} // namespace Platform::UrlOpener
