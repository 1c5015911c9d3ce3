/*
 * Checks which desktop entry is chosen for the sound settings, using real files in temporary
 * folders. The fixture points XDG_DATA_HOME and XDG_DATA_DIRS at two empty folders, so entries
 * installed on the machine play no part and each test adds what it needs through install. The
 * preference is not part of that setup, so the test that sets it also removes it.
 */
#include "microphone/SoundSettings.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The entry is looked up in the XDG data folders; a test points them at folders of its own.
class SoundSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old values have to be read before the first qputenv overwrites them.
        oldHome_ = qgetenv("XDG_DATA_HOME");
        oldDirs_ = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(system_.path()));
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", oldHome_);
        qputenv("XDG_DATA_DIRS", oldDirs_);
    }
    void install(const QTemporaryDir& where, const QString& entry)
    {
        QDir().mkpath(where.filePath(QStringLiteral("applications")));
        QFile f(where.filePath(QStringLiteral("applications/") + entry));
        // A failed ASSERT leaves only install, not the test that called it: the failure is
        // recorded and the caller carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nName=Som\nExec=true\n");
    }

    QTemporaryDir home_, system_;
    QByteArray oldHome_, oldDirs_;
};

TEST_F(SoundSettingsTest, NothingInstalledOpensNothing)
{
    EXPECT_TRUE(Platform::SoundSettings::installedEntry().isEmpty());
    EXPECT_FALSE(Platform::SoundSettings::open());
}

TEST_F(SoundSettingsTest, TheFirstInstalledEntryOfTheListWins)
{
    const QStringList entries = Platform::SoundSettings::entries();
    // With a single entry, first and last would be the same name and the second install could not
    // show one winning over the other.
    ASSERT_GE(entries.size(), 2);
    install(system_, entries.last());
    EXPECT_EQ(Platform::SoundSettings::installedEntry(),
              system_.filePath(QStringLiteral("applications/") + entries.last()));
    install(home_, entries.first());
    EXPECT_EQ(Platform::SoundSettings::installedEntry(),
              home_.filePath(QStringLiteral("applications/") + entries.first()));
}

// The user's own choice comes first; anything but an entry's plain file name is ignored.
TEST_F(SoundSettingsTest, TheSettingNamesTheUsersOwnEntryFirst)
{
    auto& preferences = Platform::Preferences::standard();
    const QString key = QString::fromLatin1(Platform::SoundSettings::kSettingKey);
    // A listed entry is installed as well, so a refused setting still has something to fall back
    // on.
    install(system_, Platform::SoundSettings::entries().last());
    install(home_, QStringLiteral("meu-mixer.desktop"));
    const struct {
        const char* value;
        bool taken;
    } cases[] = {{"meu-mixer.desktop", true},
                 {"../applications/meu-mixer.desktop", false},
                 {"/usr/share/applications/meu-mixer.desktop", false},
                 {"meu-mixer", false}};
    for (const auto& c : cases) {
        preferences.setValue(key, QString::fromLatin1(c.value));
        // For a refused value this asks only that the result is not the user's entry, whatever
        // else it may be.
        EXPECT_EQ(Platform::SoundSettings::installedEntry() == home_.filePath(QStringLiteral("applications/meu-mixer.desktop")),
                  c.taken)
            << c.value;
    }
    // EXPECT lets the loop run to its end after a mismatch, so the key is removed then too and
    // does not reach later tests.
    preferences.remove(key);
}

} // namespace
