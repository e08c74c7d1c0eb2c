// The movie stream over FFmpeg: demuxing, video decoding with conversion into the four pixel
// formats, and sound decoding to 16-bit PCM. Only this folder sees FFmpeg's types.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/platform/movie/movie_stream.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwrContext;
struct SwsContext;

namespace platform {

struct FfmpegApi;

class FfmpegMovieStream final : public MovieStream {
public:
    enum class Source { File, Memory };
    /// Opens the file at `path`, or the `bytes` themselves (`path` is then only a name for the
    /// log). Null with `error` and `message` set when refused.
    static std::unique_ptr<FfmpegMovieStream> Open(const std::string& path, std::vector<uint8_t> bytes, Source source,
                                                   MovieError& error, std::string& message);
    ~FfmpegMovieStream() override;

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    int64_t duration_ms() const override { return m_duration_ms; }
    int64_t time_ms() const override { return m_time_ms; }
    double frame_rate() const override { return m_frame_rate; }
    FrameResult next_frame(const FrameTarget& target) override;
    int audio_rate() const override { return m_audio_rate; }
    int audio_channels() const override { return m_audio_channels; }
    size_t read_audio(int16_t* out, size_t max_frames) override;
    bool seek_to_start() override;

    // Callbacks of the in-memory reader.
    static int ReadMemory(void* opaque, uint8_t* buf, int size);
    static int64_t SeekMemory(void* opaque, int64_t offset, int whence);

private:
    FfmpegMovieStream() = default;
    bool open_video(MovieError& error, std::string& message);
    void open_audio();
    /// The next packet of the stream `index`, reading on and keeping packets of the other
    /// stream for later; null at the end of the data.
    AVPacket* take_packet(int index);
    bool decode_video_frame();
    bool decode_audio_frame();
    bool write_frame(const FrameTarget& target);
    void clear_queues();

    const FfmpegApi* m_av = nullptr;  // FFmpeg's functions, loaded before any stream is made
    std::string m_name;
    std::vector<uint8_t> m_bytes;
    int64_t m_position = 0;  // read position in m_bytes

    AVFormatContext* m_format = nullptr;
    AVIOContext* m_io = nullptr;
    AVCodecContext* m_video = nullptr;
    AVCodecContext* m_audio = nullptr;
    AVFrame* m_frame = nullptr;
    SwsContext* m_sws = nullptr;
    SwrContext* m_swr = nullptr;
    int m_video_index = -1;
    int m_audio_index = -1;
    std::deque<AVPacket*> m_video_packets, m_audio_packets;
    bool m_demux_ended = false;
    bool m_video_flushed = false, m_video_ended = false;
    bool m_audio_flushed = false, m_audio_ended = false;

    int m_width = 0, m_height = 0;
    int64_t m_duration_ms = 0, m_time_ms = 0;
    int64_t m_video_start = 0;
    int64_t m_last_pts = INT64_MIN;  // stream units of the last picture delivered; none yet
    int64_t m_frame_step = 1;        // one frame in stream units
    double m_frame_rate = 30.0;
    int m_audio_rate = 0, m_audio_channels = 0;
    // What the converter was set up for: the decoder's own fields follow a stream that changes
    // its format midway, so frames are checked against these instead.
    int m_swr_format = -1, m_swr_channels = 0;
    std::vector<int16_t> m_pcm;  // decoded sound not yet handed out
    size_t m_pcm_read = 0;
    std::vector<uint8_t> m_scratch;  // a whole frame, for targets smaller than the video
};

}  // namespace platform
