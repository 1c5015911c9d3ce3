/*
 * Exercises the naming, creating, moving and probing of recording files in real temporary folders.
 * Name clashes are set up on purpose, and most expected paths are built with RF::numbered, whose
 * format the first test pins with literal names; if that test fails, look there first. Distinct
 * contents put in by write and checked by read tell a kept file from a replaced one. The desktop
 * test points HOME and the XDG variables at a folder of its own, which affects the whole process
 * until its last loop.
 */
#include "files/RecordingFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace RF = Platform::RecordingFiles;

namespace {

// ASSERT_TRUE returns from this helper only: a failed open fails the test, but the caller goes on.
// The data is flushed when f closes on return, so a following read sees it.
void write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened reads as "<missing>", which keeps it apart from an empty file.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(RecordingFiles, NumberedNamesGoBeforeTheExtension)
{
    // Number 1 is the plain name, so the first clash gets (2). The time holds dots as well, but
    // only the last dot starts the extension: the number lands after 14.05.09.
    EXPECT_EQ(RF::numbered(QStringLiteral("Gravação 2026-12-26 às 14.05.09.mov"), 1),
              QStringLiteral("Gravação 2026-12-26 às 14.05.09.mov"));
    EXPECT_EQ(RF::numbered(QStringLiteral("Gravação 2026-12-26 às 14.05.09.mov"), 2),
              QStringLiteral("Gravação 2026-12-26 às 14.05.09 (2).mov"));
    EXPECT_EQ(RF::numbered(QStringLiteral("semextensao"), 3), QStringLiteral("semextensao (3)"));
}

TEST(RecordingFiles, CreationNeverReplacesAFile)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("Áudio 2026-12-26 às 14.05.09.m4a");
    write(dir.filePath(name), "first");
    write(dir.filePath(RF::numbered(name, 2)), "second");

    // With the plain name and (2) taken, both calls give (3). freeName only looks and reserves
    // nothing, or createUnique would have gone on to (4).
    EXPECT_EQ(RF::freeName(dir.path(), name), dir.filePath(RF::numbered(name, 3)));
    const auto made = RF::createUnique(dir.path(), name);
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, dir.filePath(RF::numbered(name, 3)));
    EXPECT_EQ(read(dir.filePath(name)), "first");
    EXPECT_EQ(read(dir.filePath(RF::numbered(name, 2))), "second");
    // The (3) made above now exists as a file, so the same request moves on to (4). A missing
    // folder gives an empty result instead of a path.
    EXPECT_EQ(RF::createUnique(dir.path(), name), dir.filePath(RF::numbered(name, 4)));
    EXPECT_FALSE(RF::createUnique(dir.filePath(QStringLiteral("missing")), name));
}

TEST(RecordingFiles, TheTemporaryMovieIsPrivateAndGoesWithItsFolder)
{
    const auto movie = RF::createTemporaryMovie();
    ASSERT_TRUE(movie);
    const QFileInfo info(*movie);
    EXPECT_TRUE(info.fileName().startsWith(QLatin1String("lumzo-")));
    EXPECT_TRUE(info.fileName().endsWith(QLatin1String(".mov")));
    struct stat file {
    }, folder{};
    ASSERT_EQ(::stat(QFile::encodeName(*movie).constData(), &file), 0);
    ASSERT_EQ(::stat(QFile::encodeName(info.absolutePath()).constData(), &folder), 0);
    // The mask drops the file type bits and leaves the permissions: the owner alone may read and
    // write the movie, or enter its folder.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    const auto another = RF::createTemporaryMovie();
    ASSERT_TRUE(another);
    EXPECT_NE(QFileInfo(*another).absolutePath(), info.absolutePath()) << "each in a folder of its own";
    EXPECT_TRUE(RF::isTemporaryMovie(*movie));
    // A fitting file name is not enough. The first path lies straight in the temporary folder, the
    // second in a lumzo-rec- folder but under home, and both are refused.
    EXPECT_FALSE(RF::isTemporaryMovie(QDir::tempPath() + QStringLiteral("/lumzo-x.mov")));
    EXPECT_FALSE(RF::isTemporaryMovie(QDir::homePath() + QStringLiteral("/lumzo-rec-abc/lumzo-x.mov")));
    EXPECT_TRUE(RF::remove(*another));
    EXPECT_TRUE(RF::remove(*movie));
    EXPECT_FALSE(QFileInfo::exists(info.absolutePath())) << "its folder goes too";
}

TEST(RecordingFiles, MovingTakesAFreeNameAndKeepsTheContents)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("Gravação.mov");
    write(dir.filePath(name), "theirs");
    const QString source = dir.filePath(QStringLiteral("source.mov"));
    write(source, "movie");
    const QString moved = RF::moveUnique(source, dir.path(), name);
    EXPECT_EQ(moved, dir.filePath(RF::numbered(name, 2)));
    EXPECT_EQ(read(moved), "movie");
    EXPECT_EQ(read(dir.filePath(name)), "theirs");
    EXPECT_FALSE(QFileInfo::exists(source));
    // A folder that cannot take it: the file stays where it was, and says so.
    write(source, "movie");
    // The returned path is where the file is now, so getting source back is how a caller learns
    // that nothing moved.
    EXPECT_EQ(RF::moveUnique(source, dir.filePath(QStringLiteral("missing")), name), source);
    EXPECT_EQ(read(source), "movie");
}

TEST(RecordingFiles, TheDesktopComesFromUserDirsElseHomeAndIsCreated)
{
    // A home of this test's own: every XDG folder moves with it, and comes back afterwards.
    QTemporaryDir home;
    const char* const moved[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                                 "XDG_RUNTIME_DIR"};
    std::vector<QByteArray> saved;
    for (const char* name : moved)
        saved.push_back(qgetenv(name));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/state"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral(".cache"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath(QStringLiteral("runtime"))));
    QDir().mkpath(home.filePath(QStringLiteral(".config")));
    struct Case {
        const char* line;
        QString expected;
    };
    for (const Case& c : {
             // A null line means no user-dirs file at all. An entry that is just $HOME/ or a
             // relative path counts as no answer, so both end at Desktop like the missing file.
             Case{nullptr, home.filePath(QStringLiteral("Desktop"))},
             Case{"XDG_DESKTOP_DIR=\"$HOME/Área de trabalho\"", home.filePath(QStringLiteral("Área de trabalho"))},
             Case{"XDG_DESKTOP_DIR=\"$HOME/\"", home.filePath(QStringLiteral("Desktop"))},
             Case{"XDG_DESKTOP_DIR=relative", home.filePath(QStringLiteral("Desktop"))},
         }) {
        SCOPED_TRACE(c.line ? c.line : "no file");
        const QString userDirs = home.filePath(QStringLiteral(".config/user-dirs.dirs"));
        // Removed on each round, so the null case really runs without a file and no line is left
        // from the round before.
        QFile::remove(userDirs);
        if (c.line)
            write(userDirs, QByteArray("# written by a test\n") + c.line + "\n");
        EXPECT_EQ(RF::desktopPath(), c.expected);
        EXPECT_EQ(RF::ensureDesktop(), c.expected);
        EXPECT_TRUE(QFileInfo(c.expected).isDir());
        EXPECT_TRUE(RF::canWrite(c.expected));
        // Hidden entries are listed too, so a probe file with a leading dot would also show.
        EXPECT_TRUE(QDir(c.expected).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << "the probe leaves nothing";
    }
    for (std::size_t i = 0; i < std::size(moved); ++i)
        qputenv(moved[i], saved[i]);
}

TEST(RecordingFiles, AFolderWeCannotWriteFailsTheProbe)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    QTemporaryDir dir;
    // Read and search without write: the folder can be opened and listed but takes no new file.
    QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(RF::canWrite(dir.path()));
    QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
