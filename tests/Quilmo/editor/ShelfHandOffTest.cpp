/*
 * Exercises the steps that hand a picture to a desktop application: checking a desktop id, finding
 * its entry file, writing the bytes into a folder of their own, and building the launch arguments.
 * Each test that touches the disk works in temporary folders, so no installed application is
 * needed. The file path returned by the write step is what the argument builder receives last.
 */
#include "editor/ShelfHandOff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Quilmo;

TEST(ShelfHandOff, DesktopIdsAreFileNamesOnly)
{
    struct Case {
        const char* id;
        bool valid;
    };
    const Case cases[] = {
        {"org.tarvena.Ordalo.desktop", true},
        {"ordalo.desktop", true},
        {"../x.desktop", false},
        {"/usr/share/a.desktop", false},
        {"--help.desktop", false},
        {".desktop", false},
        {"ordalo", false},
        {"ordalo.desktop.sh", false},
        {".hidden.desktop", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShelfHandOff::isValidDesktopId(QString::fromLatin1(c.id)), c.valid) << c.id;
}

TEST(ShelfHandOff, FindsTheDesktopFileInTheFirstFolderThatHasIt)
{
    QTemporaryDir a, b;
    QFile file(QDir(b.path()).filePath("ordalo.desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Shelf\nExec=true %f\n");
    file.close();
    EXPECT_EQ(ShelfHandOff::findDesktopFile("ordalo.desktop", {a.path(), b.path()}),
              QFileInfo(file).absoluteFilePath());
    EXPECT_FALSE(ShelfHandOff::findDesktopFile("other.desktop", {a.path(), b.path()}));
    // Temporary folders share a parent, so this id, resolved from a, would reach the real file in
    // b. An empty result therefore comes from refusing the id, not from a missing file.
    EXPECT_FALSE(ShelfHandOff::findDesktopFile("../" + QFileInfo(b.path()).fileName() + "/ordalo.desktop", {a.path()}));
}

TEST(ShelfHandOff, FoldersArePrivateAndNewEachTime)
{
    QTemporaryDir base;
    const auto first = ShelfHandOff::writeFile("png-bytes", "Captura.png", base.path());
    const auto second = ShelfHandOff::writeFile("png-bytes", "Captura.png", base.path());
    ASSERT_TRUE(first && second);
    EXPECT_NE(QFileInfo(*first).absolutePath(), QFileInfo(*second).absolutePath());
    EXPECT_EQ(QFileInfo(*first).fileName(), QFileInfo(*second).fileName());
    const QFileInfo folder(QFileInfo(*first).absolutePath());
    EXPECT_TRUE(folder.fileName().startsWith("lumzo-"));
    // Index 6 skips the six characters of "lumzo-"; equality with the upper-cased copy means the
    // rest holds no lower-case letter.
    EXPECT_EQ(folder.fileName().mid(6), folder.fileName().mid(6).toUpper());
    // Qt reports the current user's rights beside the owner's, so the User bits are masked out.
    // What remains must be exactly owner read, write and enter, mode 0700.
    EXPECT_EQ(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile written(*first);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("png-bytes"));
    EXPECT_EQ(ShelfHandOff::launchArguments("/a/o.desktop", *first), (QStringList{"launch", "/a/o.desktop", *first}));
}

TEST(ShelfHandOff, AFailedWriteLeavesNoFolderBehind)
{
    QTemporaryDir base;
    // The subfolders in this name do not exist, so the file cannot be opened inside the new
    // folder.
    EXPECT_FALSE(ShelfHandOff::writeFile("png", "missing/sub/folder.png", base.path()));
    EXPECT_TRUE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(ShelfHandOff, RuntimeFolderIsPreferred)
{
    QTemporaryDir runtime;
    // A null array means the variable was unset and an empty one means it was set to nothing; the
    // restore below depends on that difference.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_EQ(ShelfHandOff::baseFolder(), runtime.path());
    qputenv("XDG_RUNTIME_DIR", "/nonexistent/runtime");
    EXPECT_EQ(ShelfHandOff::baseFolder(), QDir::tempPath());
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}
