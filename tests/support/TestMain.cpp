#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// One offscreen application for the whole test binary; settings go to a throw-away folder
// so a test never reads or writes the developer's own configuration.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath("state").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName("lumzo-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
