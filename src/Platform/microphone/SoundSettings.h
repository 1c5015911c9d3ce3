#pragma once

#include <QString>
#include <QStringList>

namespace Platform::SoundSettings {

// The setting that names the user's own sound settings: a desktop entry's file name, such as
// "pavucontrol-qt.desktop", looked up like the others.
inline constexpr const char* kSettingKey = "ajustesDeSom";

// Desktop entries of sound settings, the first installed one wins: the setting's first, then the
// common desktops'.
QStringList entries();

// The installed desktop entry file of the sound settings, or empty.
QString installedEntry();

// Opens the desktop's sound settings with `gio launch`; false (and nothing opened) when none is
// installed or gio cannot start.
bool open();

} // namespace Platform::SoundSettings
