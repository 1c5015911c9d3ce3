#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

// The editor's tests write desktop entries and hand-off folders: each test process must do so in
// a home of its own, never in the developer's, and never in one another test process shares.
TEST(TestHome, EveryFolderATestWritesIsPrivateToItsProcess)
{
    const QString home = QDir(qEnvironmentVariable("HOME")).canonicalPath();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_TRUE(home.startsWith(QDir(QDir::tempPath()).canonicalPath() + '/')) << home.toStdString();
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = QDir(qEnvironmentVariable(variable)).canonicalPath();
        EXPECT_TRUE(path.startsWith(home + '/')) << variable << " = " << path.toStdString();
    }
    const QFileInfo runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    EXPECT_EQ(runtime.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions{});
    for (const auto location : {QStandardPaths::ApplicationsLocation, QStandardPaths::GenericDataLocation,
                                QStandardPaths::DesktopLocation, QStandardPaths::AppConfigLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        EXPECT_TRUE(QDir::cleanPath(path).startsWith(qEnvironmentVariable("HOME") + '/') ||
                    QDir(path).canonicalPath().startsWith(home + '/'))
            << path.toStdString();
    }
}
