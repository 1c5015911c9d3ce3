#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace Quilmo::ShelfHandOff {

// The shelf application is found by its desktop-entry id, a setting.
inline constexpr const char* kDesktopIdKey = "ordaloDesktopId";
inline constexpr const char* kDefaultDesktopId = "org.tarvena.Ordalo.desktop";
// How long a handed-off file is kept for the shelf application to read it.
inline constexpr int kKeepMilliseconds = 60'000;

QString desktopId();
// A plain file name ending in ".desktop": no folders, nothing a command line could read as an option.
bool isValidDesktopId(const QString& id);
// The desktop file of `id` in the given application folders (the XDG ones when empty).
std::optional<QString> findDesktopFile(const QString& id, const QStringList& folders = {});
// The installed shelf application's desktop file, or absent.
std::optional<QString> installed();

// Where hand-off folders go: $XDG_RUNTIME_DIR when it exists (private to the user), else the
// temporary folder.
QString baseFolder();
// A new folder "lumzo-<UUID>" under `base`, readable by its owner only. Absent on failure.
std::optional<QString> makeFolder(const QString& base);
// Writes the PNG under `fileName` in a new folder and gives the file's path; when anything
// fails, the folder is removed at once.
std::optional<QString> writeFile(const QByteArray& png, const QString& fileName, const QString& base);
// The argument list for `gio`: launch the desktop file with the one file.
QStringList launchArguments(const QString& desktopFile, const QString& file);
// Removes the folder and its contents after `milliseconds`, off the interface thread.
void removeLater(const QString& folder, int milliseconds = kKeepMilliseconds);

} // namespace Quilmo::ShelfHandOff
