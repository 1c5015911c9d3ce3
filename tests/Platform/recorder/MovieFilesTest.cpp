#include "recorder/AudioRemux.h"
#include "recorder/MovieWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Platform::MovieWriter;
using Kind = Platform::RemuxFailure::Kind;

// A small movie: `seconds` of pictures at 10 fps, with a 440 Hz tone when `sound`.
void writeMovie(const QString& path, double seconds, bool sound)
{
    MovieWriter::Options options;
    options.path = path;
    options.size = QSize(64, 64);
    options.framesPerSecond = 10;
    options.sound = sound;
    MovieWriter writer(options);
    ASSERT_EQ(writer.open(), std::nullopt);
    QImage picture(64, 64, QImage::Format_RGB32);
    const qint64 frames = qint64(seconds * 10);
    for (qint64 i = 0; i < frames; ++i) {
        picture.fill(QColor::fromHsv(int(i * 7 % 360), 200, 200));
        ASSERT_TRUE(writer.encodeVideo(picture, i));
    }
    ASSERT_TRUE(writer.finishVideo());
    if (sound) {
        std::vector<float> samples(std::size_t(seconds * 48000) * 2);
        for (std::size_t i = 0; i < samples.size() / 2; ++i)
            samples[2 * i] = samples[2 * i + 1] = float(0.3 * std::sin(2 * M_PI * 440 * double(i) / 48000));
        ASSERT_TRUE(writer.encodeAudio(samples.data(), qint64(samples.size() / 2)));
        ASSERT_TRUE(writer.finishAudio());
    }
    ASSERT_EQ(writer.close(), std::nullopt);
}

QJsonArray probeStreams(const QString& path)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type,codec_name,duration,sample_rate", "-of",
                            "json", path});
    if (!probe.waitForFinished(10000))
        return {};
    return QJsonDocument::fromJson(probe.readAllStandardOutput()).object().value("streams").toArray();
}

class MovieFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(MovieFilesTest, AMovieIsCreatedExclusivelyAndOneWithoutPacketsLeavesNoFile)
{
    const QString existing = dir.filePath("kept.mov");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    MovieWriter::Options options;
    options.path = existing;
    options.size = QSize(64, 64);
    MovieWriter refused(options);
    EXPECT_EQ(refused.open(), std::optional<QString>("o arquivo já existe"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("precious"));

    // Opened (its header is on disk), then dropped before any packet: nothing stays.
    options.path = dir.filePath("dropped.mov");
    {
        MovieWriter dropped(options);
        ASSERT_EQ(dropped.open(), std::nullopt);
        EXPECT_TRUE(QFile::exists(options.path));
    }
    EXPECT_FALSE(QFile::exists(options.path));
}

TEST_F(MovieFilesTest, ExportCopiesTheSoundTrackAtTheSourcesLength)
{
    const QString movie = dir.filePath("sound.mov");
    writeMovie(movie, 2.0, true);
    const QString m4a = dir.filePath("sound.m4a");
    ASSERT_EQ(Platform::remuxAudioTrack(movie, m4a).has_value(), false);
    const auto streams = probeStreams(m4a);
    ASSERT_EQ(streams.size(), 1);
    const auto s = streams.at(0).toObject();
    EXPECT_EQ(s.value("codec_name").toString(), "aac");
    EXPECT_EQ(s.value("sample_rate").toString(), "48000");
    EXPECT_NEAR(s.value("duration").toString().toDouble(), 2.0, 0.03);
    EXPECT_TRUE(QFile::exists(movie)); // the source stays for its owner
    // No hidden file is left beside it.
    EXPECT_EQ(files(), QStringList({"sound.m4a", "sound.mov"}));
}

TEST_F(MovieFilesTest, ExportFailuresLeaveNoFileAndNeverReplaceOne)
{
    const QString silent = dir.filePath("silent.mov");
    writeMovie(silent, 1.0, false);
    const auto noSound = Platform::remuxAudioTrack(silent, dir.filePath("silent.m4a"));
    ASSERT_TRUE(noSound);
    EXPECT_EQ(noSound->kind, Kind::NoSound);

    const QString movie = dir.filePath("sound.mov");
    writeMovie(movie, 1.0, true);
    const QString taken = dir.filePath("taken.m4a");
    {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    const auto exists = Platform::remuxAudioTrack(movie, taken);
    ASSERT_TRUE(exists);
    EXPECT_EQ(exists->kind, Kind::Other);
    QFile f(taken);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mine"));

    const auto missing = Platform::remuxAudioTrack(dir.filePath("nothing.mov"), dir.filePath("nothing.m4a"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind, Kind::Other);
    EXPECT_EQ(files(), QStringList({"silent.mov", "sound.mov", "taken.m4a"}));
}

} // namespace
