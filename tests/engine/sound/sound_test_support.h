// Helpers for the sound engine tests: a manual clock with one-shot timers, an Ogg Vorbis
// encoder for fixtures, and reading a device buffer back.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/audio_buffer.h"
#include "engine/platform/clock.h"

namespace sound_test {

/// Time that moves only when told; timers fire on the calling thread at their due time.
class ManualTime final : public platform::Clock, public platform::Timers {
public:
    uint32_t now_ms() const override { return m_now; }
    void sleep_ms(uint32_t ms) override;
    uint32_t set_timer(uint32_t delay_ms, std::function<void()> callback) override;
    bool cancel_timer(uint32_t id) override;
    size_t pending() const { return m_due.size(); }

private:
    uint32_t m_now = 50000;
    uint64_t m_virtual = 50000;
    uint32_t m_next = 1;
    std::multimap<uint64_t, std::pair<uint32_t, std::function<void()>>> m_due;
};

/// Encodes interleaved float samples (-1..1) as Ogg Vorbis at a middling quality.
std::vector<uint8_t> EncodeOgg(const std::vector<float>& samples, int channels, int rate);
/// A test signal: a few sines whose mix changes over time, so that any shift or repeat in
/// the decoded samples shows.
std::vector<float> Signal(int channels, int rate, double seconds);

/// The whole content of a device buffer.
std::vector<uint8_t> ReadBuffer(platform::AudioBuffer& buffer);
std::vector<int16_t> ReadBufferSamples(platform::AudioBuffer& buffer);

/// Builds a RIFF WAVE image from a 'fmt ' body and data.
std::vector<uint8_t> MakeWave(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                              const std::vector<uint8_t>& data, bool with_fmt = true, bool with_data = true);

}  // namespace sound_test
