/*
 * Checks that recording and audio options pass through a preferences file and come back equal,
 * stored as JSON under two separate keys. Each test works on its own temporary file, and missing
 * or damaged values load as the defaults.
 */
#include "settings/RecordingOptionsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Platform;
using namespace QuilmoCore;

namespace {
// path is initialised from dir, so dir has to stay declared first. The directory goes away with
// the Store, which must therefore outlive the Preferences opened on it.
struct Store {
    QTemporaryDir dir;
    QString path = dir.filePath("lumzo.conf");
};
} // namespace

TEST(RecordingOptionsStore, AFreshInstallationLoadsTheDefaultsOfEachKind)
{
    Store s;
    const Preferences prefs(s.path);
    EXPECT_EQ(RecordingOptionsStore::loadRecording(prefs), RecordingOptions{});
    EXPECT_EQ(RecordingOptionsStore::loadAudio(prefs), AudioOptions{});
    EXPECT_TRUE(RecordingOptionsStore::loadRecording(prefs).systemAudio);
    EXPECT_FALSE(RecordingOptionsStore::loadAudio(prefs).systemAudio);
}

TEST(RecordingOptionsStore, SavedOptionsSurviveARestartUnderTheirOwnKeys)
{
    Store s;
    const RecordingOptions screen{Target::Window{4021}, QStringLiteral("alsa_input.usb"), false, true, false, 10};
    const AudioOptions audio{{}, true, 3};
    {
        // The inner scope destroys the writing Preferences before the path is reopened, so the
        // checks below read through a new object, as after a restart.
        Preferences prefs(s.path);
        RecordingOptionsStore::save(prefs, screen);
        RecordingOptionsStore::save(prefs, audio);
    }
    const Preferences reopened(s.path);
    EXPECT_EQ(RecordingOptionsStore::loadRecording(reopened), screen);
    EXPECT_EQ(RecordingOptionsStore::loadAudio(reopened), audio);
    EXPECT_EQ(reopened.value("opcoesGravacao").typeId(), QMetaType::QByteArray);
    EXPECT_EQ(RecordingOptions::fromJson(reopened.value("opcoesGravacao").toByteArray()), screen);
    EXPECT_EQ(AudioOptions::fromJson(reopened.value("opcoesAudio").toByteArray()), audio);
}

TEST(RecordingOptionsStore, SavingReplacesAndDropsTheMicrophoneKey)
{
    Store s;
    Preferences prefs(s.path);
    RecordingOptionsStore::save(prefs, RecordingOptions{Target::Area{}, QStringLiteral("m"), true, true, true, 5});
    // The same options without a microphone: a microphoneID left over from the first save would
    // bring the old device back on load.
    RecordingOptionsStore::save(prefs, RecordingOptions{Target::Area{}, {}, true, true, true, 5});
    EXPECT_FALSE(prefs.value("opcoesGravacao").toByteArray().contains("microphoneID"));
    EXPECT_EQ(RecordingOptionsStore::loadRecording(prefs).microphoneID, std::nullopt);
}

TEST(RecordingOptionsStore, DamagedValuesInTheFileLoadTheDefaults)
{
    Store s;
    {
        QFile f(s.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A hand-edited file: a text value and a truncated blob.
        f.write("[General]\nopcoesGravacao=mainDisplay\nopcoesAudio=\"@ByteArray({\\\"systemAudio\\\":tr)\"\n");
    }
    const Preferences prefs(s.path);
    // The recording value is not JSON and the audio one breaks off inside a literal, so both loads
    // fall back to complete default options.
    EXPECT_EQ(RecordingOptionsStore::loadRecording(prefs), RecordingOptions{});
    EXPECT_EQ(RecordingOptionsStore::loadAudio(prefs), AudioOptions{});
}
