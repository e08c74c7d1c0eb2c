// MPEG audio to 16-bit PCM through mpg123 in feed mode.
#include <mpg123.h>

#include <mutex>

#include "base/log.h"
#include "engine/platform/audio/converters.h"
#include "engine/platform/audio/mpeg_audio_header.h"

namespace platform {
namespace {

class MpegConverter final : public QueuedConverter {
public:
    MpegConverter(const WaveFormat& source, const WaveFormat& output, mpg123_handle* handle)
        : QueuedConverter(source, output), m_handle(handle) {}
    ~MpegConverter() override { mpg123_delete(m_handle); }

    uint32_t estimate_output(const uint8_t* src, uint32_t bytes) const override {
        uint32_t spf = 0;
        const uint32_t frames = src ? CountMpegFrames(src, bytes, spf) : 0;
        if (spf == 0) spf = source_format().samples_per_sec >= 32000 ? 1152 : 576;
        // One frame more than starts here: a frame cut at the start of the span comes out
        // when the rest of it arrives.
        return static_cast<uint32_t>(
            std::min<uint64_t>(uint64_t{frames + 1} * spf * output_format().block_align, 0xFFFFFFFFu));
    }

private:
    bool decode(std::vector<uint8_t>& in, std::vector<uint8_t>& out, bool) override {
        if (!in.empty()) {
            if (mpg123_feed(m_handle, in.data(), in.size()) != MPG123_OK) {
                in.clear();
                return false;
            }
            in.clear();
        }
        unsigned char buffer[16384];
        int idle = 0;
        for (;;) {
            size_t done = 0;
            const int r = mpg123_read(m_handle, buffer, sizeof buffer, &done);
            out.insert(out.end(), buffer, buffer + done);
            if (r == MPG123_NEED_MORE || r == MPG123_DONE) return true;
            if (r == MPG123_NEW_FORMAT) continue;
            if (r != MPG123_OK) {
                LOG_DEBUG("audio", "MPEG audio: %s", mpg123_strerror(m_handle));
                return false;
            }
            if (done == 0 && ++idle > 16) return true;
        }
    }

    mpg123_handle* m_handle;
};

}  // namespace

uint32_t CountMpegFrames(const uint8_t* src, uint32_t bytes, uint32_t& samples_per_frame) {
    samples_per_frame = 0;
    uint32_t frames = 0;
    uint32_t pos = 0;
    bool synced = false;
    while (pos + 4 <= bytes) {
        MpegFrameHeader h;
        if (ParseMpegHeader(src + pos, h)) {
            // Out of sync, a header counts only when the next frame starts where it says
            // (or the data ends first), so junk that happens to look like a header is skipped.
            const uint64_t next = uint64_t{pos} + h.frame_bytes;
            MpegFrameHeader n;
            if (synced || next + 4 > bytes || ParseMpegHeader(src + next, n)) {
                if (samples_per_frame == 0) samples_per_frame = h.samples_per_frame;
                ++frames;
                pos = static_cast<uint32_t>(next > bytes ? bytes : next);
                synced = true;
                continue;
            }
        }
        synced = false;
        ++pos;
    }
    return frames;
}

std::unique_ptr<AudioConverter> OpenMpegConverter(const WaveFormat& source, const WaveFormat& output) {
    static std::once_flag init;
    std::call_once(init, [] { mpg123_init(); });
    int error = 0;
    mpg123_handle* h = mpg123_new(nullptr, &error);
    if (!h) {
        LOG_WARN("audio", "MPEG audio decoder unavailable: %s", mpg123_plain_strerror(error));
        return nullptr;
    }
    // Every frame is decoded as it stands (no gapless trimming), in the channels and rate of
    // the first header, as 16-bit samples.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | (output.channels == 1 ? MPG123_FORCE_MONO : MPG123_FORCE_STEREO),
                 0);
    mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_format_none(h);
    if (mpg123_format(h, static_cast<long>(output.samples_per_sec), output.channels == 1 ? MPG123_MONO : MPG123_STEREO,
                      MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open_feed(h) != MPG123_OK) {
        LOG_DEBUG("audio", "MPEG audio decoder refused %u Hz: %s", output.samples_per_sec, mpg123_strerror(h));
        mpg123_delete(h);
        return nullptr;
    }
    return std::make_unique<MpegConverter>(source, output, h);
}

}  // namespace platform
