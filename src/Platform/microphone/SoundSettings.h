#pragma once

#include <QString>
#include <QStringList>

namespace Platform::SoundSettings {

// Desktop entries of sound settings, the first installed one wins.
QStringList entries();

// The installed desktop entry file of the sound settings, or empty.
QString installedEntry();

// Opens the desktop's sound settings with `gio launch`; false (and nothing opened) when none is
// installed or gio cannot start.
bool open();

} // namespace Platform::SoundSettings
