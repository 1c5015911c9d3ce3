/*
 * Copies the packets of a movie's best audio stream into a new MP4-family audio file without
 * decoding them. The work goes through a temporary name in the destination's folder, and the
 * finished file gets its real name as the last step. The small structs at the top own the FFmpeg
 * contexts and the temporary name, so each early return closes and removes what was opened so far.
 * An empty result means success.
 */
#include "recorder/AudioRemux.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace Platform {

namespace {
QString averror(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

struct InputCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct OutputCloser {
    void operator()(AVFormatContext* f) const
    {
        // pb is still set here when the copy ended early; the normal path has already closed it
        // and left it null.
        if (f->pb)
            avio_closep(&f->pb);
        avformat_free_context(f);
    }
};

// Removes the hidden file however the export ends.
struct HiddenFile {
    QByteArray path;
    ~HiddenFile()
    {
        if (!path.isEmpty())
            ::unlink(path.constData());
    }
};
} // namespace

std::optional<RemuxFailure> remuxAudioTrack(const QString& movie, const QString& destination)
{
    using Kind = RemuxFailure::Kind;
    const QByteArray source = QFile::encodeName(movie);
    AVFormatContext* rawIn = nullptr;
    int r = avformat_open_input(&rawIn, source.constData(), nullptr, nullptr);
    if (r < 0)
        return RemuxFailure{Kind::Other, averror(r)};
    std::unique_ptr<AVFormatContext, InputCloser> in(rawIn);
    if ((r = avformat_find_stream_info(in.get(), nullptr)) < 0)
        return RemuxFailure{Kind::Other, averror(r)};
    const int audioIndex = av_find_best_stream(in.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audioIndex < 0)
        return RemuxFailure{Kind::NoSound, {}};
    const AVStream* audio = in->streams[audioIndex];

    const AVOutputFormat* m4a = av_guess_format("ipod", nullptr, nullptr);
    // The query gives 1 for a codec the container takes, 0 for one it does not and a negative
    // value when it cannot tell; the last two are both refused.
    if (!m4a || avformat_query_codec(m4a, audio->codecpar->codec_id, FF_COMPLIANCE_NORMAL) != 1)
        return RemuxFailure{Kind::CodecRefused, {}};

    const QFileInfo target(destination);
    // exists() follows links and is false for a dangling one, so the link itself is tested too.
    if (target.exists() || target.isSymLink())
        return RemuxFailure{Kind::Other, QStringLiteral("destination exists")};
    HiddenFile hidden;
    hidden.path =
        QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    // mkstemp() replaces the X's inside this buffer, so hidden.path then holds the real name.
    const int fd = ::mkstemp(hidden.path.data());
    if (fd < 0) {
        const QString why = QString::fromUtf8(std::strerror(errno));
        // No file was created, so the destructor must have nothing to unlink; errno was read first
        // because later calls may change it.
        hidden.path.clear();
        return RemuxFailure{Kind::Other, why};
    }
    ::close(fd);

    AVFormatContext* rawOut = nullptr;
    if ((r = avformat_alloc_output_context2(&rawOut, m4a, nullptr, hidden.path.constData())) < 0)
        return RemuxFailure{Kind::Other, averror(r)};
    // Declared after hidden and so destroyed before it: the file is closed, then unlinked.
    std::unique_ptr<AVFormatContext, OutputCloser> out(rawOut);
    AVStream* copy = avformat_new_stream(out.get(), nullptr);
    avcodec_parameters_copy(copy->codecpar, audio->codecpar);
    // The source container's tag may not be valid in this one; 0 lets the muxer choose.
    copy->codecpar->codec_tag = 0;
    copy->time_base = audio->time_base;
    if ((r = avio_open(&out->pb, hidden.path.constData(), AVIO_FLAG_WRITE)) < 0)
        return RemuxFailure{Kind::Other, averror(r)};
    if ((r = avformat_write_header(out.get(), nullptr)) < 0)
        return RemuxFailure{Kind::CodecRefused, averror(r)};

    AVPacket* packet = av_packet_alloc();
    qint64 copied = 0;
    while ((r = av_read_frame(in.get(), packet)) >= 0) {
        if (packet->stream_index == audioIndex) {
            // Writing the header may have changed the output's time base, so timestamps are
            // converted from the input's units.
            av_packet_rescale_ts(packet, audio->time_base, copy->time_base);
            packet->stream_index = copy->index;
            packet->pos = -1;
            if ((r = av_interleaved_write_frame(out.get(), packet)) < 0)
                break;
            ++copied;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (r < 0 && r != AVERROR_EOF)
        return RemuxFailure{Kind::Other, averror(r)};
    // A track with nothing in it is no sound at all.
    if (copied == 0)
        return RemuxFailure{Kind::NoSound, {}};
    if ((r = av_write_trailer(out.get())) < 0)
        return RemuxFailure{Kind::Other, averror(r)};
    // Closing flushes the last buffered bytes, so a write error can still show up here, before the
    // file gets its real name.
    if ((r = avio_closep(&out->pb)) < 0)
        return RemuxFailure{Kind::Other, averror(r)};

    // link() never replaces: a file that appeared at the destination meanwhile survives.
    const QByteArray finalPath = QFile::encodeName(target.absoluteFilePath());
    // Both names now point to the same file; the destructor drops the hidden one.
    if (::link(hidden.path.constData(), finalPath.constData()) == 0)
        return std::nullopt;
    if (errno == EEXIST)
        return RemuxFailure{Kind::Other, QString::fromUtf8(std::strerror(errno))};
    // A file system without hard links: a rename that refuses to replace does the same.
    if (::renameat2(AT_FDCWD, hidden.path.constData(), AT_FDCWD, finalPath.constData(), RENAME_NOREPLACE) == 0) {
        // The rename used up the hidden name, so nothing is left to unlink.
        hidden.path.clear();
        return std::nullopt;
    }
    return RemuxFailure{Kind::Other, QString::fromUtf8(std::strerror(errno))};
}

} // namespace Platform
