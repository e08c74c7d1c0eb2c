// Headless and silent sound output: the mixer advanced by a clock, into a WAV file or nowhere.
#include "engine/platform/headless/headless_audio_device.h"

#include "base/log.h"

namespace platform {

HeadlessAudioDevice::HeadlessAudioDevice(const Clock* clock, std::filesystem::path wav_path, std::string_view name)
    : m_clock(clock), m_name(name) {
    if (m_clock) m_last_ms = m_clock->now_ms();
    if (!wav_path.empty()) m_has_file = m_wav.open(wav_path, kDeviceRate, kDeviceChannels);
    if (m_clock) m_mixer.set_access_hook([this] { advance_to(m_clock->now_ms()); });
}

HeadlessAudioDevice::~HeadlessAudioDevice() {
    m_mixer.set_access_hook({});
    finish();
}

std::unique_ptr<AudioBuffer> HeadlessAudioDevice::create_buffer(const WaveFormat& format, uint32_t bytes,
                                                                uint32_t flags) {
    return m_mixer.create_buffer(format, bytes, flags);
}

std::string_view HeadlessAudioDevice::name() const { return m_name; }

void HeadlessAudioDevice::render(uint32_t frames) {
    std::lock_guard lock(m_mutex);
    constexpr uint32_t kChunk = 4096;
    while (frames > 0) {
        const uint32_t n = frames < kChunk ? frames : kChunk;
        m_chunk.resize(size_t{n} * 2);
        m_mixer.mix(m_chunk.data(), n);
        if (m_has_file) m_wav.write(m_chunk.data(), m_chunk.size());
        if (m_keep) m_output.insert(m_output.end(), m_chunk.begin(), m_chunk.end());
        m_frames += n;
        frames -= n;
    }
}

void HeadlessAudioDevice::advance_to(uint32_t now_ms) {
    std::lock_guard lock(m_mutex);
    m_elapsed_ms += static_cast<uint32_t>(now_ms - m_last_ms);
    m_last_ms = now_ms;
    const uint64_t due = m_elapsed_ms * kDeviceRate / 1000;
    // Of a jump of more than a minute with nobody listening (a machine without sound that
    // slept, a debugger pause) only the last minute is mixed: before it every cursor would
    // only spin round its buffer.
    if (due - m_frames > uint64_t{kDeviceRate} * 60 && !m_has_file && !m_keep) {
        m_frames = due - uint64_t{kDeviceRate} * 60;
    }
    if (due > m_frames) render(static_cast<uint32_t>(due - m_frames));
}

void HeadlessAudioDevice::finish() {
    std::lock_guard lock(m_mutex);
    m_wav.close();
    m_has_file = false;
}

std::unique_ptr<AudioDevice> MakeSilentAudioDevice(const Clock& clock) {
    return std::make_unique<HeadlessAudioDevice>(&clock, std::filesystem::path(), "silent");
}

}  // namespace platform
