#pragma once

#include <QUrl>
#include <functional>

namespace Platform::UrlOpener {

// Called once, on the main thread: true when the desktop took the address.
using Opened = std::function<void(bool opened)>;

// Hands a web address to the desktop's default handler (xdg-open) without waiting for it. The
// address goes, encoded, as the one argument of the program: no shell sees it. The outcome is
// false when the address is refused, the opener is missing or cannot start, or it exits with a
// failure; an opener still running after `patienceMs` has started a browser in the foreground,
// which counts as opened.
void open(const QUrl& url, Opened done, int patienceMs = 8000);

} // namespace Platform::UrlOpener
