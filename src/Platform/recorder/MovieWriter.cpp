#include "recorder/MovieWriter.h"

#include "common/Texts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>

namespace Platform {

namespace {
constexpr std::size_t kQueuedPackets = 240; // about four seconds of video at 60 fps
constexpr int kIoBuffer = 256 * 1024;

struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Packet = std::unique_ptr<AVPacket, PacketFree>;
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using Frame = std::unique_ptr<AVFrame, FrameFree>;

void releaseImage(void* opaque, uint8_t*)
{
    delete static_cast<QImage*>(opaque);
}

void setBt709(AVFrame* f)
{
    f->colorspace = AVCOL_SPC_BT709;
    f->color_primaries = AVCOL_PRI_BT709;
    f->color_trc = AVCOL_TRC_BT709;
    f->color_range = AVCOL_RANGE_MPEG;
}

void setBt709(SwsContext* sws)
{
    int* inv = nullptr;
    int* table = nullptr;
    int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
    if (sws_getColorspaceDetails(sws, &inv, &srcRange, &table, &dstRange, &brightness, &contrast, &saturation) < 0)
        return;
    // RGB in at full range, BT.709 limited range out: what players assume for HD video.
    sws_setColorspaceDetails(sws, sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(SWS_CS_ITU709), 0,
                             brightness, contrast, saturation);
}
} // namespace

void TopLevelBoxes::follow(const unsigned char* data, qint64 size)
{
    while (!lost_ && size > 0) {
        if (at_ < boxEnd_) {
            const qint64 take = std::min(size, boxEnd_ - at_);
            at_ += take;
            data += take;
            size -= take;
            // A fragment's index without its media is no place to stop.
            if (at_ == boxEnd_ && type_ != kMoof)
                cleanEnd_ = boxEnd_;
            continue;
        }
        const int want = headHave_ < 8 ? 8 : 16;
        const int take = int(std::min<qint64>(size, want - headHave_));
        std::copy_n(data, take, head_ + headHave_);
        headHave_ += take;
        at_ += take;
        data += take;
        size -= take;
        if (headHave_ < want)
            continue;
        auto big = [&](int from, int count) {
            quint64 v = 0;
            for (int i = 0; i < count; ++i)
                v = (v << 8) | head_[from + i];
            return v;
        };
        const quint64 small = big(0, 4);
        if (headHave_ == 8 && small == 1)
            continue; // a 64-bit size follows
        const quint64 boxSize = headHave_ == 16 ? big(8, 8) : small;
        const qint64 start = at_ - headHave_;
        type_ = quint32(big(4, 4));
        headHave_ = 0;
        if (boxSize == 0) {
            boxEnd_ = std::numeric_limits<qint64>::max(); // runs to the end of the file
        } else if (boxSize < quint64(want) || boxSize > quint64(std::numeric_limits<qint64>::max() - start)) {
            lost_ = true;
        } else {
            boxEnd_ = start + qint64(boxSize);
            if (at_ == boxEnd_ && type_ != kMoof)
                cleanEnd_ = boxEnd_;
        }
    }
}

void TopLevelBoxes::movedTo(qint64 position)
{
    // A patch inside what is written is not followed; the last clean end found stays valid.
    if (position != at_ || headHave_ != 0)
        lost_ = true;
}

struct MovieWriter::Impl {
    Options options;
    int fd = -1;
    std::atomic<int> writeErrno{0};
    std::atomic<qint64> bytes{0};
    // Where the disk has been asked to take the file up to (writer thread).
    qint64 writebackFrom = 0;
    // The file is cut back to cleanEnd after a failed write: a torn fragment would not decode.
    TopLevelBoxes boxes;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* directScaler = nullptr; // threaded, for pictures of the movie's size
    SwsContext* fitScaler = nullptr;    // for pictures of another size (a resized window)
    QSize directSource;
    qint64 lastKeySlot = -1;
    qint64 audioPts = 0;
    std::vector<float> audioFifo; // interleaved frames not yet encoded
    bool headerWritten = false;
    bool closed = false;
    std::atomic<bool> wrote{false};
    // What is on its way to the disk but not there yet, for the free-space guard.
    std::atomic<qint64> framesSent{0}, videoPackets{0}, videoPacketBytes{0}, queuedBytes{0}, handedBytes{0};

    std::mutex queueMutex;
    std::condition_variable queueSpace;
    std::deque<Packet> queue;
    bool abandoned = false;

    // Hands what was written to the disk as it comes, without waiting for it: the flush at the
    // close then has only the last moments left, however long the recording (a ten-minute one
    // measured 1.3–1.7 s from stop to closed with everything left to the close), and a killed
    // process or a lost machine loses less.
    void startWriteback()
    {
        constexpr qint64 kStep = 4 << 20;
        const qint64 written = bytes;
        if (fd < 0 || written - writebackFrom < kStep)
            return;
        ::sync_file_range(fd, writebackFrom, written - writebackFrom, SYNC_FILE_RANGE_WRITE);
        writebackFrom = written;
    }

    static int writeCallback(void* opaque, uint8_t* buf, int size)
    {
        auto* self = static_cast<Impl*>(opaque);
        // After one failed write the muxer's bytes no longer line up with the file: write no more.
        if (const int failed = self->writeErrno; failed != 0)
            return AVERROR(failed);
        int left = size;
        while (left > 0) {
            const ssize_t n = ::write(self->fd, buf + (size - left), std::size_t(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                self->writeErrno = errno;
                return AVERROR(errno);
            }
            self->boxes.follow(buf + (size - left), qint64(n));
            left -= int(n);
        }
        self->bytes += size;
        return size;
    }
    static int64_t seekCallback(void* opaque, int64_t offset, int whence)
    {
        auto* self = static_cast<Impl*>(opaque);
        if (whence == AVSEEK_SIZE) {
            struct stat st {};
            return fstat(self->fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
        }
        const off_t at = lseek(self->fd, off_t(offset), whence & ~AVSEEK_FORCE);
        if (at >= 0)
            self->boxes.movedTo(qint64(at));
        return at < 0 ? AVERROR(errno) : int64_t(at);
    }

    // The video thread waits for room; the writer thread (sound) never does, since it is the one
    // that makes room.
    void push(Packet p, bool mayWait)
    {
        std::unique_lock lock(queueMutex);
        if (mayWait)
            queueSpace.wait(lock, [&] { return queue.size() < kQueuedPackets || abandoned; });
        queue.push_back(std::move(p));
    }

    // `count` interleaved stereo samples of the queue, from `at`, as one planar frame; null when
    // no buffer could be had.
    Frame planarAudioFrame(std::size_t at, int count)
    {
        Frame f(av_frame_alloc());
        f->format = AV_SAMPLE_FMT_FLTP;
        f->nb_samples = count;
        f->sample_rate = options.sampleRate;
        av_channel_layout_copy(&f->ch_layout, &audio->ch_layout);
        if (av_frame_get_buffer(f.get(), 0) < 0)
            return Frame(nullptr);
        auto* left = reinterpret_cast<float*>(f->data[0]);
        auto* right = reinterpret_cast<float*>(f->data[1]);
        for (int i = 0; i < count; ++i) {
            left[i] = audioFifo[at + std::size_t(i) * 2];
            right[i] = audioFifo[at + std::size_t(i) * 2 + 1];
        }
        return f;
    }

    bool drain(AVCodecContext* codec, AVStream* stream)
    {
        for (;;) {
            Packet p(av_packet_alloc());
            const int r = avcodec_receive_packet(codec, p.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            p->stream_index = stream->index;
            // One slot per picture: the last one then lasts until the stop.
            if (codec == video && p->duration == 0)
                p->duration = 1;
            if (codec == video) {
                ++videoPackets;
                videoPacketBytes += p->size;
            }
            queuedBytes += p->size;
            av_packet_rescale_ts(p.get(), codec->time_base, stream->time_base);
            push(std::move(p), codec == video);
        }
    }

    std::optional<QString> openCodecs()
    {
        const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
        if (!h264)
            return QuilmoCore::tx("o codificador de vídeo falhou");
        video = avcodec_alloc_context3(h264);
        video->width = options.size.width();
        video->height = options.size.height();
        video->time_base = AVRational{1, options.framesPerSecond};
        video->framerate = AVRational{options.framesPerSecond, 1};
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->gop_size = options.framesPerSecond;
        video->max_b_frames = 0;
        video->colorspace = AVCOL_SPC_BT709;
        video->color_primaries = AVCOL_PRI_BT709;
        video->color_trc = AVCOL_TRC_BT709;
        video->color_range = AVCOL_RANGE_MPEG;
        video->thread_count = options.threads;
        video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER; // .mov keeps the parameter sets in its header
        av_opt_set(video->priv_data, "preset", options.preset.toUtf8().constData(), 0);
        av_opt_set(video->priv_data, "crf", "23", 0);
        // A short lookahead keeps latency and memory small; the fast presets have none at all.
        if (options.preset != QLatin1String("ultrafast") && options.preset != QLatin1String("superfast"))
            av_opt_set(video->priv_data, "rc-lookahead", "10", 0);
        if (avcodec_open2(video, h264, nullptr) < 0)
            return QuilmoCore::tx("o codificador de vídeo falhou");

        if (options.sound) {
            const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
            if (!aac)
                return QuilmoCore::tx("o codificador de som falhou");
            audio = avcodec_alloc_context3(aac);
            audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
            audio->sample_rate = options.sampleRate;
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            av_channel_layout_copy(&audio->ch_layout, &stereo);
            audio->bit_rate = 160'000;
            audio->time_base = AVRational{1, options.sampleRate};
            audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            if (avcodec_open2(audio, aac, nullptr) < 0)
                return QuilmoCore::tx("o codificador de som falhou");
        }
        return std::nullopt;
    }

    std::optional<QString> openFile()
    {
        const QByteArray path = QFile::encodeName(options.path);
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.privateFile ? 0600 : 0644);
        if (fd < 0)
            return errno == EEXIST ? QuilmoCore::tx("o arquivo já existe")
                                   : (errno == ENOSPC ? QuilmoCore::tx("o disco ficou cheio")
                                                      : QuilmoCore::tx("não deu para criar o arquivo"));
        if (options.privateFile)
            ::fchmod(fd, 0600);
        if (avformat_alloc_output_context2(&format, nullptr, "mov", nullptr) < 0 || !format)
            return QuilmoCore::tx("não deu para criar o arquivo");
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBuffer));
        io = avio_alloc_context(buffer, kIoBuffer, 1, this, nullptr, &writeCallback, &seekCallback);
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;

        videoStream = avformat_new_stream(format, nullptr);
        avcodec_parameters_from_context(videoStream->codecpar, video);
        videoStream->time_base = video->time_base;
        videoStream->avg_frame_rate = video->framerate;
        if (audio) {
            audioStream = avformat_new_stream(format, nullptr);
            avcodec_parameters_from_context(audioStream->codecpar, audio);
            audioStream->time_base = audio->time_base;
        }
        AVDictionary* opts = nullptr;
        // Fragments from the start: a killed process leaves a file readable to its last fragment.
        av_dict_set(&opts, "movflags", "frag_keyframe+empty_moov", 0);
        // And at least every half second: what the muxer holds in memory, and what a kill or a
        // full disk can cost, stays small however busy the screen.
        av_dict_set(&opts, "frag_duration", "500000", 0);
        const int r = avformat_write_header(format, &opts);
        av_dict_free(&opts);
        if (r < 0 || writeErrno != 0)
            return writeErrno == ENOSPC ? QuilmoCore::tx("o disco ficou cheio")
                                        : QuilmoCore::tx("não deu para gravar no arquivo");
        headerWritten = true;
        return std::nullopt;
    }

    void release()
    {
        {
            std::lock_guard lock(queueMutex);
            queue.clear();
        }
        if (format) {
            format->pb = nullptr;
            avformat_free_context(format);
            format = nullptr;
        }
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        sws_freeContext(directScaler);
        sws_freeContext(fitScaler);
        directScaler = fitScaler = nullptr;
        if (fd >= 0) {
            if (writeErrno != 0 && boxes.cleanEnd() > 0 && ::ftruncate(fd, off_t(boxes.cleanEnd())) != 0)
                writeErrno = errno;
            ::close(fd);
            fd = -1;
            // A file without one media packet in it holds nothing of the recording.
            if (!wrote)
                QFile::remove(options.path);
        }
    }

    SwsContext* threadedScaler(QSize source)
    {
        if (directScaler && directSource == source)
            return directScaler;
        sws_freeContext(directScaler);
        directScaler = sws_alloc_context();
        av_opt_set_int(directScaler, "srcw", source.width(), 0);
        av_opt_set_int(directScaler, "srch", source.height(), 0);
        av_opt_set_int(directScaler, "src_format", AV_PIX_FMT_BGR0, 0);
        av_opt_set_int(directScaler, "dstw", options.size.width(), 0);
        av_opt_set_int(directScaler, "dsth", options.size.height(), 0);
        av_opt_set_int(directScaler, "dst_format", AV_PIX_FMT_YUV420P, 0);
        av_opt_set_int(directScaler, "sws_flags", SWS_BILINEAR, 0);
        av_opt_set_int(directScaler, "threads", options.threads, 0);
        if (sws_init_context(directScaler, nullptr, nullptr) < 0) {
            sws_freeContext(directScaler);
            directScaler = nullptr;
            return nullptr;
        }
        setBt709(directScaler);
        directSource = source;
        return directScaler;
    }

    // A picture of another size goes into the middle of a black frame, its aspect kept.
    bool fit(const QImage& image, AVFrame* out)
    {
        const QSize target = image.size().scaled(options.size, Qt::KeepAspectRatio);
        const int w = std::max(2, target.width() & ~1);
        const int h = std::max(2, target.height() & ~1);
        const int x = ((options.size.width() - w) / 2) & ~1;
        const int y = ((options.size.height() - h) / 2) & ~1;
        for (int row = 0; row < out->height; ++row)
            std::fill_n(out->data[0] + row * out->linesize[0], out->width, uint8_t(16));
        for (int p = 1; p < 3; ++p)
            for (int row = 0; row < out->height / 2; ++row)
                std::fill_n(out->data[p] + row * out->linesize[p], out->width / 2, uint8_t(128));
        fitScaler = sws_getCachedContext(fitScaler, image.width(), image.height(), AV_PIX_FMT_BGR0, w, h,
                                         AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!fitScaler)
            return false;
        setBt709(fitScaler);
        const uint8_t* src[1] = {image.constBits()};
        const int srcStride[1] = {int(image.bytesPerLine())};
        uint8_t* dst[3] = {out->data[0] + y * out->linesize[0] + x, out->data[1] + (y / 2) * out->linesize[1] + x / 2,
                           out->data[2] + (y / 2) * out->linesize[2] + x / 2};
        return sws_scale(fitScaler, src, srcStride, 0, image.height(), dst, out->linesize) > 0;
    }
};

MovieWriter::MovieWriter(Options options) : d(std::make_unique<Impl>())
{
    d->options = std::move(options);
}

MovieWriter::~MovieWriter()
{
    d->release();
}

std::optional<QString> MovieWriter::open()
{
    if (auto failure = d->openCodecs()) {
        d->release();
        return failure;
    }
    if (auto failure = d->openFile()) {
        d->release();
        return failure;
    }
    return std::nullopt;
}

bool MovieWriter::encodeVideo(QImage image, qint64 slot)
{
    Frame out(av_frame_alloc());
    out->format = AV_PIX_FMT_YUV420P;
    out->width = d->options.size.width();
    out->height = d->options.size.height();
    if (av_frame_get_buffer(out.get(), 0) < 0)
        return false;
    setBt709(out.get());

    if (image.size() == d->options.size || (d->directSource == image.size() && d->directScaler)) {
        SwsContext* sws = d->threadedScaler(image.size());
        if (!sws)
            return false;
        // The picture's own memory goes in as it is: no copy, released when the scaler is done.
        Frame src(av_frame_alloc());
        src->format = AV_PIX_FMT_BGR0;
        src->width = image.width();
        src->height = image.height();
        auto* held = new QImage(image);
        src->buf[0] = av_buffer_create(const_cast<uint8_t*>(held->constBits()), int(held->sizeInBytes()), &releaseImage,
                                       held, AV_BUFFER_FLAG_READONLY);
        src->data[0] = const_cast<uint8_t*>(held->constBits());
        src->linesize[0] = int(held->bytesPerLine());
        image = QImage();
        if (sws_scale_frame(sws, out.get(), src.get()) < 0)
            return false;
    } else if (!d->fit(image, out.get())) {
        return false;
    }
    // The picture (shared memory of the grab) is free for the next read before encoding starts.
    image = QImage();

    out->pts = slot;
    // A keyframe at least every second of the movie's time, however few frames a still screen
    // gives: every fragment then starts one, and a cut file loses at most a second.
    if (d->lastKeySlot < 0 || slot - d->lastKeySlot >= d->options.framesPerSecond) {
        out->pict_type = AV_PICTURE_TYPE_I;
        d->lastKeySlot = slot;
    }
    if (avcodec_send_frame(d->video, out.get()) < 0)
        return false;
    ++d->framesSent;
    return d->drain(d->video, d->videoStream);
}

bool MovieWriter::finishVideo()
{
    if (avcodec_send_frame(d->video, nullptr) < 0)
        return false;
    return d->drain(d->video, d->videoStream);
}

bool MovieWriter::encodeAudio(const float* frames, qint64 frameCount)
{
    if (!d->audio)
        return true;
    d->audioFifo.insert(d->audioFifo.end(), frames, frames + frameCount * 2);
    const int chunk = d->audio->frame_size > 0 ? d->audio->frame_size : 1024;
    std::size_t at = 0;
    bool ok = true;
    while (ok && d->audioFifo.size() - at >= std::size_t(chunk) * 2) {
        Frame f = d->planarAudioFrame(at, chunk);
        if (!f)
            return false;
        at += std::size_t(chunk) * 2;
        f->pts = d->audioPts;
        d->audioPts += chunk;
        ok = avcodec_send_frame(d->audio, f.get()) >= 0 && d->drain(d->audio, d->audioStream);
    }
    d->audioFifo.erase(d->audioFifo.begin(), d->audioFifo.begin() + std::ptrdiff_t(at));
    return ok;
}

bool MovieWriter::finishAudio()
{
    if (!d->audio)
        return true;
    // The last, shorter frame: the track ends on the exact sample.
    const int rest = int(d->audioFifo.size() / 2);
    if (rest > 0) {
        Frame f = d->planarAudioFrame(0, rest);
        if (!f)
            return false;
        f->pts = d->audioPts;
        d->audioPts += rest;
        d->audioFifo.clear();
        if (avcodec_send_frame(d->audio, f.get()) < 0)
            return false;
    }
    if (avcodec_send_frame(d->audio, nullptr) < 0)
        return false;
    return d->drain(d->audio, d->audioStream);
}

bool MovieWriter::writePending()
{
    std::deque<Packet> batch;
    {
        std::lock_guard lock(d->queueMutex);
        batch.swap(d->queue);
    }
    d->queueSpace.notify_all();
    for (Packet& p : batch) {
        const int size = p->size;
        d->queuedBytes -= size;
        if (av_interleaved_write_frame(d->format, p.get()) < 0 || d->writeErrno != 0)
            return false;
        d->handedBytes += size;
        d->wrote = true;
    }
    d->startWriteback();
    return d->writeErrno == 0;
}

std::optional<QString> MovieWriter::close()
{
    if (d->closed || !d->headerWritten)
        return std::nullopt;
    d->closed = true;
    bool ok = writePending();
    if (ok)
        ok = av_write_trailer(d->format) >= 0;
    if (d->io)
        avio_flush(d->io);
    ok = ok && d->writeErrno == 0;
    if (d->fd >= 0 && ::fsync(d->fd) != 0 && errno == ENOSPC)
        d->writeErrno = ENOSPC;
    const bool full = d->writeErrno == ENOSPC;
    d->release();
    if (ok && !full)
        return std::nullopt;
    return full ? QuilmoCore::tx("o disco ficou cheio") : QuilmoCore::tx("não deu para gravar no arquivo");
}

bool MovieWriter::wrotePacket() const
{
    return d->wrote;
}
qint64 MovieWriter::bytesWritten() const
{
    return d->bytes;
}
qint64 MovieWriter::outstandingBytes() const
{
    const qint64 packets = d->videoPackets;
    const qint64 perFrame = packets > 0 ? d->videoPacketBytes / packets : 0;
    const qint64 inEncoder = std::max<qint64>(0, d->framesSent - packets) * perFrame;
    // The muxer holds the fragment it builds; headers make the file run a little ahead of it.
    const qint64 inMuxer = std::max<qint64>(0, d->handedBytes - d->bytes);
    return inEncoder + d->queuedBytes + inMuxer;
}

bool MovieWriter::diskFull() const
{
    return d->writeErrno == ENOSPC;
}
void MovieWriter::abandon()
{
    {
        std::lock_guard lock(d->queueMutex);
        d->abandoned = true;
    }
    d->queueSpace.notify_all();
}

} // namespace Platform
