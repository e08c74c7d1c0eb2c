// SPDX-License-Identifier: GPL-2.0-or-later
// The movie stream over FFmpeg.
#include "engine/platform/movie/ffmpeg_movie_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "engine/platform/movie/ffmpeg_library.h"

namespace platform {
namespace {

// Plays a movie through FFmpeg: packets are read from a container, decoded, and converted into a
// caller's pixels or into 16-bit sound. Open builds the whole stream or returns null, and a
// half-built one is cleaned up by its destructor. Pictures and sound are pulled separately, yet
// both draw on one demuxer, so take_packet parks packets of the other stream in a queue. Both
// decoders also share m_frame, which next_frame and decode_audio_frame empty before they return.
// seek_to_start resets the queues, decoders, end flags and clock together.
constexpr const char* kChannel = "movie";
// Movies of this game are 640 x 480 or 800 x 600; anything past these is broken data. A
// picture of the largest size allowed costs 16 MiB in 8888.
constexpr int kMaxDimension = 4096;
// Both limits apply: 4096 x 1024 is exactly 4194304 pixels and passes, while 4096 x 2048 fits on
// each side but is refused.
constexpr int64_t kMaxPixels = int64_t{2048} * 2048;
// Packets of the stream nobody reads (sound while only pictures are asked for, or the other
// way round) wait in a queue; past this many the oldest are dropped so memory stays bounded.
constexpr size_t kMaxQueuedPackets = 512;
constexpr int kIoBufferSize = 32768;

// The FFmpeg names follow the byte order in memory: blue comes first in the 24-bit and 32-bit
// formats, as ReadRgb expects. The fourth byte of BGR0 carries no alpha.
AVPixelFormat ToAv(PixelFormat f) {
    switch (f) {
    case PixelFormat::Rgb565: return AV_PIX_FMT_RGB565LE;
    case PixelFormat::Rgb555: return AV_PIX_FMT_RGB555LE;
    case PixelFormat::Rgb888: return AV_PIX_FMT_BGR24;
    case PixelFormat::Argb8888: return AV_PIX_FMT_BGR0;
    }
    return AV_PIX_FMT_BGR0;
}

std::string AvError(const FfmpegApi& av, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg's own messages about damaged data go to the engine log at debug level instead of
// straight to stderr, so a broken movie costs one warning line of ours, not hundreds.
void ForwardAvLog(void*, int level, const char* format, va_list args) {
    // FFmpeg's levels grow with verbosity, so anything above AV_LOG_WARNING is less serious than a
    // warning.
    if (level > AV_LOG_WARNING || base::GetLogThreshold() > base::LogLevel::Debug) return;
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    size_t n = std::strlen(line);
    if (n > 0 && line[n - 1] == '\n') line[n - 1] = 0;
    LOG_DEBUG(kChannel, "ffmpeg: %s", line);
}

void FreeQueue(const FfmpegApi& av, std::deque<AVPacket*>& queue) {
    for (AVPacket* p : queue) av.av_packet_free(&p);
    queue.clear();
}

}  // namespace

int FfmpegMovieStream::ReadMemory(void* opaque, uint8_t* buf, int size) {
    auto* self = static_cast<FfmpegMovieStream*>(opaque);
    int64_t left = static_cast<int64_t>(self->m_bytes.size()) - self->m_position;
    // FFmpeg wants an error code at the end, not 0. Asked for 32768 bytes at a time, 40000 bytes
    // give 32768, then 7232, then AVERROR_EOF.
    if (left <= 0 || size <= 0) return AVERROR_EOF;
    int n = static_cast<int>(std::min<int64_t>(left, size));
    std::memcpy(buf, self->m_bytes.data() + self->m_position, n);
    self->m_position += n;
    return n;
}

int64_t FfmpegMovieStream::SeekMemory(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<FfmpegMovieStream*>(opaque);
    const int64_t size = static_cast<int64_t>(self->m_bytes.size());
    int64_t at;
    // AVSEEK_FORCE is a flag that may be combined with the mode, so it is masked off first.
    // AVSEEK_SIZE asks for the total length and must leave the position alone.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return size;
    case SEEK_SET: at = offset; break;
    case SEEK_CUR: at = self->m_position + offset; break;
    case SEEK_END: at = size + offset; break;
    default: return AVERROR(EINVAL);
    }
    // The position just past the last byte is allowed; the next read there reports the end. A
    // refused seek leaves m_position unchanged.
    if (at < 0 || at > size) return AVERROR(EINVAL);
    self->m_position = at;
    return at;
}

std::unique_ptr<FfmpegMovieStream> FfmpegMovieStream::Open(const std::string& path, std::vector<uint8_t> bytes,
                                                           Source source, MovieError& error, std::string& message) {
    const bool in_memory = source == Source::Memory;
    // What can be refused without FFmpeg is refused before its libraries are loaded.
    if (in_memory && bytes.empty()) {
        error = MovieError::FormatInvalid;
        message = "empty movie data";
        return nullptr;
    }
    if (!in_memory) {
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
        } else {
            error = MovieError::FileNotFound;
            message = std::strerror(errno);
            return nullptr;
        }
    }
    std::string load_error;
    const FfmpegApi* av = AcquireFfmpeg(load_error);
    if (!av) {
        error = MovieError::DecoderMissing;
        message = load_error;
        return nullptr;
    }
    // Each loading of the libraries starts with FFmpeg's own log callback.
    av->av_log_set_callback(&ForwardAvLog);
    // The stream takes over the use of the libraries acquired above. m_av must be set before
    // anything can return, because the destructor calls through it without a null check.
    std::unique_ptr<FfmpegMovieStream> s(new FfmpegMovieStream);
    s->m_av = av;  // released with the stream, also when the opening fails below
    s->m_name = path;
    AVDictionary* options = nullptr;
    // A container may name further files to open (playlists, references); only local files
    // may ever be reached from a movie.
    av->av_dict_set(&options, "protocol_whitelist", "file", 0);
    int r;
    if (in_memory) {
        s->m_bytes = std::move(bytes);
        // The buffer belongs to the context once avio_alloc_context succeeds; until then it must
        // be freed by hand. The callbacks get the stream's address, so the object must not move.
        auto* buffer = static_cast<uint8_t*>(av->av_malloc(kIoBufferSize));
        s->m_io = av->avio_alloc_context(buffer, kIoBufferSize, 0, s.get(), &ReadMemory, nullptr, &SeekMemory);
        if (!s->m_io) av->av_free(buffer);
        s->m_format = av->avformat_alloc_context();
        if (!s->m_io || !s->m_format) {
            error = MovieError::FormatInvalid;
            message = "out of memory";
            av->av_dict_free(&options);
            return nullptr;
        }
        s->m_format->pb = s->m_io;
        // The flag tells FFmpeg that pb belongs to us, so closing the input leaves m_io for the
        // destructor to free.
        s->m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // On failure avformat_open_input frees the context and nulls m_format, so the destructor
        // does not free it again.
        r = av->avformat_open_input(&s->m_format, nullptr, nullptr, &options);
    } else {
        r = av->avformat_open_input(&s->m_format, path.c_str(), nullptr, &options);
    }
    av->av_dict_free(&options);
    if (r < 0) {
        error = MovieError::FormatInvalid;
        message = "cannot read the container: " + AvError(*av, r);
        return nullptr;
    }
    // Probing decodes a picture or two; a damaged header claiming a giant picture must be
    // refused by the decoders before they allocate it, not after.
    std::vector<AVDictionary*> probe_options(s->m_format->nb_streams, nullptr);
    for (AVDictionary*& o : probe_options) av->av_dict_set_int(&o, "max_pixels", kMaxPixels, 0);
    r = av->avformat_find_stream_info(s->m_format, probe_options.data());
    // The vector keeps the count from before the call, since probing may discover more streams and
    // raise nb_streams.
    for (AVDictionary*& o : probe_options) av->av_dict_free(&o);
    if (r < 0) {
        error = MovieError::FormatInvalid;
        message = "no stream information: " + AvError(*av, r);
        return nullptr;
    }
    // Video is required and sound is not, so only open_video can fail the opening. It runs first
    // because open_audio uses m_video_index to prefer sound that belongs with the picture.
    if (!s->open_video(error, message)) return nullptr;
    s->open_audio();
    s->m_frame = av->av_frame_alloc();
    if (!s->m_frame) {
        error = MovieError::DecoderMissing;
        message = "out of memory";
        return nullptr;
    }
    // FFmpeg counts the duration in microseconds: 12345678 / 1000 gives 12345 ms. An unknown
    // length leaves the 0 that stands for it.
    if (s->m_format->duration != AV_NOPTS_VALUE && s->m_format->duration > 0)
        s->m_duration_ms = s->m_format->duration / (AV_TIME_BASE / 1000);
    return s;
}

bool FfmpegMovieStream::open_video(MovieError& error, std::string& message) {
    const AVCodec* codec = nullptr;
    int index = m_av->av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0) {
        error = index == AVERROR_DECODER_NOT_FOUND ? MovieError::DecoderMissing : MovieError::VideoMissing;
        message = "no video stream: " + AvError(*m_av, index);
        return false;
    }
    AVStream* stream = m_format->streams[index];
    const AVCodecParameters* par = stream->codecpar;
    if (par->width <= 0 || par->height <= 0 || par->width > kMaxDimension || par->height > kMaxDimension ||
        int64_t{par->width} * par->height > kMaxPixels) {
        error = MovieError::VideoMissing;
        message = "video size out of range: " + std::to_string(par->width) + "x" + std::to_string(par->height);
        return false;
    }
    m_video = m_av->avcodec_alloc_context3(codec);
    // The size check above sees only the header; this limit also holds inside the decoder when the
    // stream announces another size later.
    if (m_video) m_video->max_pixels = kMaxPixels;
    if (!m_video || m_av->avcodec_parameters_to_context(m_video, par) < 0 || m_av->avcodec_open2(m_video, codec, nullptr) < 0) {
        error = MovieError::DecoderMissing;
        message = std::string("cannot open the video decoder ") + codec->name;
        return false;
    }
    m_video_index = index;
    m_width = par->width;
    m_height = par->height;
    m_video_start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    // A rate past 1000 per second is a damaged header; the pictures' own times still count.
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 1000.0) rate = AVRational{30, 1};
    m_frame_rate = av_q2d(rate);
    // At 25 pictures per second and a time base of 1/90000 the step is 3600. A coarse base can
    // round it to 0 (60 per second in units of 1/25), and then made-up times would stand still,
    // hence at least 1.
    m_frame_step = std::max<int64_t>(1, m_av->av_rescale_q(1, av_inv_q(rate), stream->time_base));
    return true;
}

void FfmpegMovieStream::open_audio() {
    const AVCodec* codec = nullptr;
    int index = m_av->av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, m_video_index, &codec, 0);
    if (index < 0) return;  // a silent movie
    const AVCodecParameters* par = m_format->streams[index]->codecpar;
    m_audio = m_av->avcodec_alloc_context3(codec);
    if (!m_audio || m_av->avcodec_parameters_to_context(m_audio, par) < 0 || m_av->avcodec_open2(m_audio, codec, nullptr) < 0 ||
        m_audio->sample_rate <= 0 || m_audio->sample_rate > 384000 || m_audio->ch_layout.nb_channels <= 0) {
        LOG_WARN(kChannel, "%s: sound stream unusable, the movie plays silent", m_name.c_str());
        // Freeing also sets m_audio back to null, which read_audio, take_packet and seek_to_start
        // take to mean that there is no sound.
        m_av->avcodec_free_context(&m_audio);
        return;
    }
    // The stream gives a channel count but no speaker order, which mixing needs. The count is
    // saved first because uninit clears it; 2 channels then become plain stereo.
    if (m_audio->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        int n = m_audio->ch_layout.nb_channels;
        m_av->av_channel_layout_uninit(&m_audio->ch_layout);
        m_av->av_channel_layout_default(&m_audio->ch_layout, n);
    }
    const int channels = m_audio->ch_layout.nb_channels == 1 ? 1 : 2;
    AVChannelLayout out_layout;
    m_av->av_channel_layout_default(&out_layout, channels);
    // Input and output rates are equal, so only sample format and channels change: six channels of
    // floats come out as interleaved 16-bit stereo at the same rate.
    int r = m_av->swr_alloc_set_opts2(&m_swr, &out_layout, AV_SAMPLE_FMT_S16, m_audio->sample_rate, &m_audio->ch_layout,
                                m_audio->sample_fmt, m_audio->sample_rate, 0, nullptr);
    if (r < 0 || m_av->swr_init(m_swr) < 0) {
        LOG_WARN(kChannel, "%s: no sound conversion, the movie plays silent", m_name.c_str());
        m_av->swr_free(&m_swr);
        m_av->avcodec_free_context(&m_audio);
        return;
    }
    // These are set only once everything works, so a silent movie keeps rate and channels at 0 and
    // index -1, which matches no packet.
    m_audio_index = index;
    m_audio_rate = m_audio->sample_rate;
    m_audio_channels = channels;
    m_swr_format = m_audio->sample_fmt;
    m_swr_channels = m_audio->ch_layout.nb_channels;
}

// Copes with a stream abandoned partway through Open, since FFmpeg's free functions accept null.
// The container is closed while m_io still exists, and the libraries are released last because the
// calls before that go into them.
FfmpegMovieStream::~FfmpegMovieStream() {
    clear_queues();
    m_av->sws_freeContext(m_sws);
    m_av->swr_free(&m_swr);
    m_av->avcodec_free_context(&m_video);
    m_av->avcodec_free_context(&m_audio);
    m_av->av_frame_free(&m_frame);
    m_av->avformat_close_input(&m_format);
    if (m_io) {
        // The buffer is taken from the context, not remembered from Open, because FFmpeg may have
        // replaced it with another.
        m_av->av_freep(&m_io->buffer);
        m_av->avio_context_free(&m_io);
    }
    ReleaseFfmpeg();
}

void FfmpegMovieStream::clear_queues() {
    FreeQueue(*m_av, m_video_packets);
    FreeQueue(*m_av, m_audio_packets);
}

AVPacket* FfmpegMovieStream::take_packet(int index) {
    std::deque<AVPacket*>& wanted = index == m_video_index ? m_video_packets : m_audio_packets;
    // The caller owns the packet returned. Queued packets go first because they were read earlier
    // than anything still to come.
    if (!wanted.empty()) {
        AVPacket* p = wanted.front();
        wanted.pop_front();
        return p;
    }
    // A read error counts as the end too, so what was read before the damage still plays. Packets
    // already queued are served even afterwards.
    while (!m_demux_ended) {
        AVPacket* p = m_av->av_packet_alloc();
        if (!p) return nullptr;
        int r = m_av->av_read_frame(m_format, p);
        if (r < 0) {
            m_av->av_packet_free(&p);
            m_demux_ended = true;
            if (r != AVERROR_EOF) LOG_DEBUG(kChannel, "%s: reading stopped: %s", m_name.c_str(), AvError(*m_av, r).c_str());
            break;
        }
        if (p->stream_index == index) return p;
        std::deque<AVPacket*>* other = nullptr;
        if (p->stream_index == m_video_index) other = &m_video_packets;
        if (p->stream_index == m_audio_index && m_audio) other = &m_audio_packets;
        if (!other) {
            m_av->av_packet_free(&p);
            continue;
        }
        if (other->size() >= kMaxQueuedPackets) {
            m_av->av_packet_free(&other->front());
            other->pop_front();
        }
        other->push_back(p);
    }
    return nullptr;
}

bool FfmpegMovieStream::decode_video_frame() {
    while (!m_video_ended) {
        // Pictures are fetched before another packet is sent, because one packet can yield several
        // frames and a full decoder takes no more input until it is emptied.
        int r = m_av->avcodec_receive_frame(m_video, m_frame);
        if (r == 0) return true;
        // EAGAIN means that the decoder wants input. After the flush there is none left to give,
        // so that answer ends the video too instead of looping forever.
        if (r != AVERROR(EAGAIN) || m_video_flushed) {
            if (r != AVERROR_EOF)
                LOG_WARN(kChannel, "%s: video decoding stopped: %s", m_name.c_str(), AvError(*m_av, r).c_str());
            m_video_ended = true;
            break;
        }
        AVPacket* p = take_packet(m_video_index);
        if (!p) m_video_flushed = true;
        r = m_av->avcodec_send_packet(m_video, p);
        m_av->av_packet_free(&p);
        // A damaged packet costs its picture only; the decoder picks up at the next one.
        if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_EOF)
            LOG_DEBUG(kChannel, "%s: video packet skipped: %s", m_name.c_str(), AvError(*m_av, r).c_str());
    }
    return false;
}

bool FfmpegMovieStream::write_frame(const FrameTarget& target) {
    const int fw = m_frame->width, fh = m_frame->height;
    if (fw <= 0 || fh <= 0 || fw > kMaxDimension || fh > kMaxDimension || m_frame->format < 0) return false;
    const AVPixelFormat format = ToAv(target.format);
    // A picture whose size differs from the stream's (a damaged header) is scaled to the stream's
    // size, so the caller's buffer is never written past what it was promised.
    m_sws = m_av->sws_getCachedContext(m_sws, fw, fh, static_cast<AVPixelFormat>(m_frame->format), m_width, m_height, format,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_sws) return false;
    const int bpp = BytesPerPixel(target.format);
    if (target.width >= m_width && target.height >= m_height) {
        uint8_t* dst[4] = {target.pixels, nullptr, nullptr, nullptr};
        int pitch[4] = {target.pitch, 0, 0, 0};
        return m_av->sws_scale(m_sws, m_frame->data, m_frame->linesize, 0, fh, dst, pitch) > 0;
    }
    // Smaller targets get the top left part, not a shrunken picture. For 640 x 480 video on a 320
    // x 240 target in 565, a scratch row is 1280 bytes, and 240 rows of 640 bytes are copied out.
    const size_t row = static_cast<size_t>(m_width) * bpp;
    m_scratch.resize(row * m_height + 16);  // swscale may write a few bytes past the last pixel
    uint8_t* dst[4] = {m_scratch.data(), nullptr, nullptr, nullptr};
    int pitch[4] = {static_cast<int>(row), 0, 0, 0};
    if (m_av->sws_scale(m_sws, m_frame->data, m_frame->linesize, 0, fh, dst, pitch) <= 0) return false;
    const int rows = std::min(target.height, m_height);
    const size_t bytes = static_cast<size_t>(std::min(target.width, m_width)) * bpp;
    for (int y = 0; y < rows; ++y)
        std::memcpy(target.pixels + static_cast<size_t>(y) * target.pitch, m_scratch.data() + y * row, bytes);
    return true;
}

FrameResult FfmpegMovieStream::next_frame(const FrameTarget& target) {
    // Checked before decoding, so a refused call does not use up a picture.
    if (!target.pixels || target.width <= 0 || target.height <= 0 ||
        target.pitch < target.width * BytesPerPixel(target.format)) {
        LOG_WARN(kChannel, "%s: frame target refused (%dx%d, pitch %d)", m_name.c_str(), target.width, target.height,
                 target.pitch);
        return FrameResult::Refused;
    }
    while (decode_video_frame()) {
        const bool ok = write_frame(target);
        int64_t pts = m_frame->best_effort_timestamp;
        m_av->av_frame_unref(m_frame);
        if (!ok) continue;  // a picture that cannot be converted is dropped
        // The last picture a decoder gives up when flushed may carry no time of its own (or a
        // copy of the one before); it then follows its predecessor by one frame.
        // A stream without any times (some elementary streams) is timed by its frame rate.
        if (m_last_pts != AV_NOPTS_VALUE && (pts == AV_NOPTS_VALUE || pts <= m_last_pts))
            pts = m_last_pts + m_frame_step;
        if (pts == AV_NOPTS_VALUE) pts = m_video_start;
        m_last_pts = pts;
        const AVRational base = m_format->streams[m_video_index]->time_base;
        // With a start of 0 and a base of 1/90000, a pts of 10800 is 120 ms. Pictures timed before
        // the start count as 0.
        m_time_ms = std::max<int64_t>(0, m_av->av_rescale_q(pts - m_video_start, base, AVRational{1, 1000}));
        return FrameResult::Delivered;
    }
    return FrameResult::End;
}

bool FfmpegMovieStream::decode_audio_frame() {
    while (!m_audio_ended) {
        int r = m_av->avcodec_receive_frame(m_audio, m_frame);
        if (r == 0) {
            // A frame in another format than the converter's (a stream that turns mono midway)
            // would make it read planes the frame does not have.
            const bool matches = m_frame->format == m_swr_format && m_frame->sample_rate == m_audio_rate &&
                                 m_frame->ch_layout.nb_channels == m_swr_channels;
            int produced = 0;
            if (matches && m_frame->nb_samples > 0) {
                // This is an upper bound. If room is 1200 stereo frames and 1152 come out, m_pcm
                // grows by 2400 values and is then cut back to 2304 new ones; an error cuts it
                // back to none.
                const int room = m_av->swr_get_out_samples(m_swr, m_frame->nb_samples);
                if (room > 0) {
                    const size_t at = m_pcm.size();
                    m_pcm.resize(at + static_cast<size_t>(room) * m_audio_channels);
                    auto* out = reinterpret_cast<uint8_t*>(m_pcm.data() + at);
                    produced = m_av->swr_convert(m_swr, &out, room, const_cast<const uint8_t**>(m_frame->extended_data),
                                           m_frame->nb_samples);
                    m_pcm.resize(at + static_cast<size_t>(std::max(produced, 0)) * m_audio_channels);
                }
            } else if (!matches) {
                LOG_DEBUG(kChannel, "%s: sound frame of another format skipped", m_name.c_str());
            }
            m_av->av_frame_unref(m_frame);
            // True promises new samples in m_pcm, and read_audio's loop depends on it. A frame
            // that gave none leads on to the next.
            if (produced > 0) return true;
            continue;
        }
        if (r != AVERROR(EAGAIN) || m_audio_flushed) {
            if (r != AVERROR_EOF)
                LOG_WARN(kChannel, "%s: sound decoding stopped: %s", m_name.c_str(), AvError(*m_av, r).c_str());
            m_audio_ended = true;
            break;
        }
        AVPacket* p = take_packet(m_audio_index);
        if (!p) m_audio_flushed = true;
        r = m_av->avcodec_send_packet(m_audio, p);
        m_av->av_packet_free(&p);
        if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_EOF)
            LOG_DEBUG(kChannel, "%s: sound packet skipped: %s", m_name.c_str(), AvError(*m_av, r).c_str());
    }
    return false;
}

size_t FfmpegMovieStream::read_audio(int16_t* out, size_t max_frames) {
    if (!m_audio || !out) return 0;
    const size_t ch = static_cast<size_t>(m_audio_channels);
    size_t done = 0;
    while (done < max_frames) {
        // m_pcm_read counts single values, while available counts sample frames: 2304 values with
        // 2000 used leave 304, or 152 stereo frames.
        const size_t available = (m_pcm.size() - m_pcm_read) / ch;
        if (available == 0) {
            m_pcm.clear();
            m_pcm_read = 0;
            if (!decode_audio_frame()) break;
            continue;
        }
        const size_t n = std::min(available, max_frames - done);
        std::memcpy(out + done * ch, m_pcm.data() + m_pcm_read, n * ch * sizeof(int16_t));
        m_pcm_read += n * ch;
        done += n;
    }
    return done;
}

bool FfmpegMovieStream::seek_to_start() {
    // Seeking by time comes first; if that fails, byte 0 is tried. None of the stream's own state
    // is reset until one of them works.
    int r = m_av->av_seek_frame(m_format, m_video_index, m_video_start, AVSEEK_FLAG_BACKWARD);
    if (r < 0) r = m_av->av_seek_frame(m_format, -1, 0, AVSEEK_FLAG_BYTE);
    if (r < 0) {
        LOG_WARN(kChannel, "%s: cannot seek to the start: %s", m_name.c_str(), AvError(*m_av, r).c_str());
        return false;
    }
    // Queued packets, decoder contents and samples held in the converter come from the old
    // position and would mix with what follows the seek. The converter must be initialised again
    // after closing.
    clear_queues();
    m_av->avcodec_flush_buffers(m_video);
    m_demux_ended = m_video_flushed = m_video_ended = false;
    if (m_audio) {
        m_av->avcodec_flush_buffers(m_audio);
        m_av->swr_close(m_swr);
        m_av->swr_init(m_swr);
        m_audio_flushed = m_audio_ended = false;
    }
    m_pcm.clear();
    m_pcm_read = 0;
    m_time_ms = 0;
    // Otherwise next_frame would take the first picture for a late one: after 900000 with a step
    // of 3600, its pts of 0 would become 903600.
    m_last_pts = AV_NOPTS_VALUE;
    return true;
}

MovieOpenResult OpenMovieFile(const std::string& path) {
    MovieOpenResult result;
    result.stream = FfmpegMovieStream::Open(path, {}, FfmpegMovieStream::Source::File, result.error, result.message);
    if (!result.stream) LOG_WARN(kChannel, "%s: %s", path.c_str(), result.message.c_str());
    return result;
}

MovieOpenResult OpenMovieMemory(std::vector<uint8_t> bytes) {
    MovieOpenResult result;
    result.stream = FfmpegMovieStream::Open("movie in memory", std::move(bytes), FfmpegMovieStream::Source::Memory,
                                            result.error, result.message);
    if (!result.stream) LOG_WARN(kChannel, "movie in memory: %s", result.message.c_str());
    return result;
}

bool KeepMovieLibrariesLoaded() {
    // The static's initialiser runs once, so one use of the libraries is taken and not given back.
    // A failure is remembered as well: later calls return false without trying again.
    static const bool kept = [] {
        std::string error;
        if (AcquireFfmpeg(error)) return true;
        LOG_WARN(kChannel, "%s", error.c_str());
        return false;
    }();
    return kept;
}

}  // namespace platform
