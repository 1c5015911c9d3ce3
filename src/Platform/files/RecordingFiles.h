#pragma once

#include <QString>
#include <optional>

// The folders and files recordings are written to. Every file is created exclusively
// (O_CREAT | O_EXCL), so an existing file is never replaced, not even by a race.
namespace Platform::RecordingFiles {

// The XDG desktop folder from user-dirs.dirs, else ~/Desktop. Not created.
QString desktopPath();
// desktopPath(), created when missing; empty when it cannot be made.
QString ensureDesktop();

// Creates and removes a hidden empty probe file: whether we may write there.
bool canWrite(const QString& folder);

// `name` with " (n)" before its extension: "a.mov" becomes "a (2).mov"; n = 1 is `name` itself.
QString numbered(const QString& name, int n);

// A new empty file named `name` in `folder`, or the first free numbered name; absent when the
// folder refuses.
std::optional<QString> createUnique(const QString& folder, const QString& name);

// The first of `name`, `name (2)`… in `folder` that does not exist; not created.
std::optional<QString> freeName(const QString& folder, const QString& name);

// A new empty file "lumzo-<UUID>.mov", mode 0600, in a new folder of the temporary directory
// that only we can enter, so the movie stays private even when its writer makes it again.
std::optional<QString> createTemporaryMovie();

// Whether `path` lies in a folder createTemporaryMovie made: its movie is written mode 0600.
bool isTemporaryMovie(const QString& path);

// Moves `from` into `folder` under a free name as createUnique chooses it; across file systems
// it copies, then removes the original. Where the file is afterwards: `from` on failure.
QString moveUnique(const QString& from, const QString& folder, const QString& name);

// Removes the file, and the private folder createTemporaryMovie made for it once empty.
bool remove(const QString& path);

} // namespace Platform::RecordingFiles
