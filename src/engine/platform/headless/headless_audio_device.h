// The audio device of headless runs and of machines without sound: no thread; the mixer
// moves on only as far as a clock says, so the output is the same on every run.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/platform/audio/mixer.h"
#include "engine/platform/audio_device.h"
#include "engine/platform/clock.h"
#include "engine/platform/headless/wav_writer.h"

namespace platform {

class HeadlessAudioDevice final : public AudioDevice {
public:
    /// `clock` (may be null) is read before every buffer operation, and the mixer is first
    /// advanced to its time, so play cursors follow the clock without anyone calling
    /// `advance_to`. With a `wav_path` everything mixed is written there.
    explicit HeadlessAudioDevice(const Clock* clock, std::filesystem::path wav_path = {},
                                 std::string_view name = "headless");
    ~HeadlessAudioDevice() override;

    std::unique_ptr<AudioBuffer> create_buffer(const WaveFormat& format, uint32_t bytes, uint32_t flags) override;
    std::string_view name() const override;

    /// Mixes `frames` stereo frames now (and writes them to the file, if any).
    void render(uint32_t frames);
    /// Mixes the frames due between the last call (or construction) and `now_ms` on the
    /// clock's scale: 44.1 per millisecond, with the fraction carried over. Wraps of the
    /// 32-bit clock are followed.
    void advance_to(uint32_t now_ms);
    /// Every frame rendered so far, when `keep_output` was switched on (tests look at it).
    const std::vector<int16_t>& output() const { return m_output; }
    void keep_output(bool on) { m_keep = on; }
    uint64_t frames_rendered() const { return m_frames; }
    Mixer& mixer() { return m_mixer; }
    /// Closes the WAV file (its header gets the final sizes).
    void finish();

private:
    Mixer m_mixer;
    const Clock* m_clock;
    std::string_view m_name;
    std::recursive_mutex m_mutex;
    WavWriter m_wav;
    bool m_has_file = false;
    bool m_keep = false;
    uint32_t m_last_ms = 0;
    uint64_t m_elapsed_ms = 0;
    uint64_t m_frames = 0;
    std::vector<int16_t> m_chunk;
    std::vector<int16_t> m_output;
};

/// The device for a machine without sound: buffers play (their cursors follow `clock`)
/// but nothing is heard.
std::unique_ptr<AudioDevice> MakeSilentAudioDevice(const Clock& clock);

}  // namespace platform
