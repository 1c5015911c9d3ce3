/*
 * Finds a desktop entry for sound settings and launches it: candidate names are looked up in order
 * of preference in the applications folders, and the first file found is handed to gio.
 */
#include "microphone/SoundSettings.h"

#include "settings/Preferences.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace Platform::SoundSettings {

QStringList entries()
{
    QStringList list;
    // Only a file name: the entry is found in the applications folders, never at a path.
    const QString own = Preferences::standard().value(QString::fromLatin1(kSettingKey)).toString().trimmed();
    // A name with a slash, a leading dot or another suffix is dropped silently: "pavucontrol"
    // without ".desktop" leaves just the fixed names below.
    if (own.endsWith(QLatin1String(".desktop")) && !own.contains(QLatin1Char('/')) && !own.startsWith(QLatin1Char('.')))
        list << own;
    return list + QStringList{QStringLiteral("gnome-sound-panel.desktop"), QStringLiteral("kcm_pulseaudio.desktop"),
            QStringLiteral("xfce4-pulseaudio-plugin.desktop"), QStringLiteral("pavucontrol.desktop"),
            QStringLiteral("org.pulseaudio.pavucontrol.desktop")};
}

QString installedEntry()
{
    for (const QString& entry : entries()) {
        const QString path =
            QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry, QStandardPaths::LocateFile);
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return {};
}

bool open()
{
    const QString entry = installedEntry();
    if (entry.isEmpty())
        return false;
    // True means that gio started, not that it managed to launch the entry.
    return QProcess::startDetached(QStringLiteral("gio"), {QStringLiteral("launch"), entry});
}

} // namespace Platform::SoundSettings
