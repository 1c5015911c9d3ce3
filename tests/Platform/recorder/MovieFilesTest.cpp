/*
 * Writes small movies with the movie writer and checks the files it and the audio export leave on
 * disk. The writer is opened, fed all its pictures, then all its sound, and closed; dropped before
 * that, it has to clean up after itself. Other tests tear a finished movie at chosen points and
 * find the clean end from its boxes, or copy its sound track to a new file. The external ffprobe
 * and ffmpeg programs judge the results, so both must be installed.
 */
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
#include <sys/stat.h>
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
    // A failed ASSERT leaves only this helper; the calling test runs on with whatever file there
    // is. open() and close() return no value on success and a message on failure.
    ASSERT_EQ(writer.open(), std::nullopt);
    QImage picture(64, 64, QImage::Format_RGB32);
    // The index of a picture is also its time in tenths of a second: 4 seconds give pictures 0 to
    // 39.
    const qint64 frames = qint64(seconds * 10);
    for (qint64 i = 0; i < frames; ++i) {
        // The hue moves 7 degrees each time, so neighbouring pictures differ.
        picture.fill(QColor::fromHsv(int(i * 7 % 360), 200, 200));
        ASSERT_TRUE(writer.encodeVideo(picture, i));
    }
    ASSERT_TRUE(writer.finishVideo());
    if (sound) {
        // Interleaved stereo at 48000 Hz: one second is 96000 floats. encodeAudio is given samples
        // per channel, hence half the size, 48000.
        std::vector<float> samples(std::size_t(seconds * 48000) * 2);
        for (std::size_t i = 0; i < samples.size() / 2; ++i)
            samples[2 * i] = samples[2 * i + 1] = float(0.3 * std::sin(2 * M_PI * 440 * double(i) / 48000));
        ASSERT_TRUE(writer.encodeAudio(samples.data(), qint64(samples.size() / 2)));
        ASSERT_TRUE(writer.finishAudio());
    }
    ASSERT_EQ(writer.close(), std::nullopt);
}

// Gives an empty list when ffprobe cannot be started or takes over ten seconds, so the callers'
// checks on the number of streams fail.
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
    // Hidden files are listed too, so a leftover work file shows. The list is sorted by name, and
    // the expected lists are written in that order.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(MovieFilesTest, AMovieIsCreatedExclusivelyAndOneWithoutPacketsLeavesNoFile)
{
    const QString existing = dir.filePath("kept.mov");
    {
        // The block closes the file, so its content is on disk before the writer tries the same
        // path.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    MovieWriter::Options options;
    options.path = existing;
    options.size = QSize(64, 64);
    MovieWriter refused(options);
    // The text is compared exactly, so rewording the writer's message means changing it here too.
    EXPECT_EQ(refused.open(), std::optional<QString>("o arquivo já existe"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("precious"));

    // Opened (its header is on disk), then dropped before any packet: nothing stays.
    options.path = dir.filePath("dropped.mov");
    {
        MovieWriter dropped(options);
        ASSERT_EQ(dropped.open(), std::nullopt);
        // Proves that there was a file to remove; without it the last check would also pass if
        // none had been made.
        EXPECT_TRUE(QFile::exists(options.path));
    }
    EXPECT_FALSE(QFile::exists(options.path));
}

// The sound-only recording's movie holds what the microphone heard before it is exported: only
// we may read it, whatever the umask lets files be.
TEST_F(MovieFilesTest, APrivateMovieIsOnlyOursWhateverTheUmask)
{
    // With nothing masked, the mode seen is the one the writer chose. Under a mask of 022 a file
    // made with 0666 would also look like 0644. The mask belongs to the whole process, so it is
    // put back at the end.
    const mode_t before = ::umask(0);
    for (const bool privateFile : {true, false}) {
        MovieWriter::Options options;
        options.path = dir.filePath(privateFile ? "private.mov" : "shared.mov");
        options.privateFile = privateFile;
        options.size = QSize(64, 64);
        MovieWriter writer(options);
        ASSERT_EQ(writer.open(), std::nullopt);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(options.path).constData(), &info), 0);
        // 0777 keeps the permission bits and drops the file type that st_mode also holds.
        EXPECT_EQ(info.st_mode & 0777, privateFile ? 0600u : 0644u);
    }
    ::umask(before);
}

// Decodes every stream and throws the result away; at this log level the output is empty when
// nothing went wrong. A timeout returns a text of its own, so it cannot pass for a clean decode.
QString decodeErrors(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", path, "-f", "null", "-"});
    if (!ffmpeg.waitForFinished(20000))
        return QStringLiteral("ffmpeg did not finish");
    return QString::fromUtf8(ffmpeg.readAllStandardError()).trimmed();
}

// A write that fails part way (a full disk) leaves the file torn anywhere; cut back to the
// clean end the boxes give, it decodes without an error and keeps all whole fragments before.
TEST_F(MovieFilesTest, AFileTornAnywhereCutsBackToItsLastWholeFragment)
{
    const QString whole = dir.filePath("whole.mov");
    writeMovie(whole, 4, true);
    QFile f(whole);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Larger than the biggest chunk below, so the whole movie takes more than one.
    ASSERT_GT(bytes.size(), 4096);

    Platform::TopLevelBoxes all;
    all.follow(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    // With nothing torn, the clean end is the end of the file.
    EXPECT_EQ(all.cleanEnd(), bytes.size());

    // Set by the first tear, the one inside the header, and compared with by the later ones. The
    // smallest fraction must therefore stay first in the list.
    qint64 headerEnd = -1;
    // Torn inside the header, inside a fragment's index and media, and one byte short of the end;
    // delivered in chunks of odd sizes, as the writes come.
    for (const double at : {0.002, 0.3, 0.5, 0.77, 1.0}) {
        // For a file of 100000 bytes, 0.3 tears at 30000 and 1.0 at 99999. At least one byte is
        // always kept.
        const qint64 tornAt = std::max<qint64>(1, qint64(double(bytes.size()) * at) - (at == 1.0 ? 1 : 0));
        // Single bytes split every size and type field of a box across calls, so the parser has to
        // carry its state from one to the next.
        for (const qint64 chunk : {qint64(1), qint64(7), qint64(4096)}) {
            Platform::TopLevelBoxes boxes;
            for (qint64 i = 0; i < tornAt; i += chunk)
                boxes.follow(reinterpret_cast<const unsigned char*>(bytes.constData()) + i,
                             std::min(chunk, tornAt - i));
            SCOPED_TRACE(QStringLiteral("torn at %1 in chunks of %2").arg(tornAt).arg(chunk).toStdString());
            // A clean end beyond the bytes seen would count a box that is not whole.
            ASSERT_LE(boxes.cleanEnd(), tornAt);
            if (at < 0.01) {
                headerEnd = boxes.cleanEnd();
                continue;
            }
            // Past the header, at least one more whole box must survive the cut.
            ASSERT_GT(boxes.cleanEnd(), headerEnd);
            if (chunk != 7)
                continue; // the cut is the same whatever the chunks; decoding it once is enough
            const QString cut = dir.filePath(QStringLiteral("cut-%1.mov").arg(tornAt));
            QFile out(cut);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes.left(boxes.cleanEnd()));
            out.close();
            EXPECT_EQ(decodeErrors(cut), QString());
            // Both the pictures and the sound must still be there.
            EXPECT_EQ(probeStreams(cut).size(), 2);
        }
    }
}

TEST_F(MovieFilesTest, ExportCopiesTheSoundTrackAtTheSourcesLength)
{
    const QString movie = dir.filePath("sound.mov");
    writeMovie(movie, 2.0, true);
    const QString m4a = dir.filePath("sound.m4a");
    // The export returns a failure, so no value means success.
    ASSERT_EQ(Platform::remuxAudioTrack(movie, m4a).has_value(), false);
    const auto streams = probeStreams(m4a);
    ASSERT_EQ(streams.size(), 1);
    const auto s = streams.at(0).toObject();
    EXPECT_EQ(s.value("codec_name").toString(), "aac");
    EXPECT_EQ(s.value("sample_rate").toString(), "48000");
    // ffprobe gives numbers as text. An AAC packet holds 1024 samples, about 0.021 s at 48000 Hz,
    // so the tolerance allows for one packet of padding.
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
    // A movie without a sound track has a kind of its own, so it can be told from the other
    // failures below.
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
    // An existing target is a failure, not something to overwrite; the content is read back to
    // prove it.
    EXPECT_EQ(exists->kind, Kind::Other);
    QFile f(taken);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mine"));

    const auto missing = Platform::remuxAudioTrack(dir.filePath("nothing.mov"), dir.filePath("nothing.m4a"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind, Kind::Other);
    // Checked once after all three failures: no target was created for the silent or the missing
    // movie, and no hidden file remains.
    EXPECT_EQ(files(), QStringList({"silent.mov", "sound.mov", "taken.m4a"}));
}

} // namespace
