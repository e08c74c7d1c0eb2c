// A fixture for the sound channel tests: the headless device mixing on the virtual clock,
// a task list, sound files served from memory, and measurements of what was mixed.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/clock.h"
#include "engine/platform/headless/headless_audio_device.h"
#include "engine/platform/headless/virtual_clock.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_test_support.h"
#include "engine/task/listener_list.h"
#include "engine/task/task_manager.h"
#include "game/sound/sound_channels.h"
#include "game/task/game_task.h"

namespace sound_channel_test {

inline constexpr uint32_t kFrameMs = 33;
inline constexpr int16_t kLevel = 8000;  // the value of every sample of the plain WAVE files

/// 16-bit stereo PCM at 44.1 kHz: the mixer passes it unchanged at full volume.
inline std::vector<uint8_t> ConstantWave(double seconds, int16_t value = kLevel) {
    std::vector<uint8_t> data;
    const size_t frames = static_cast<size_t>(seconds * 44100);
    for (size_t i = 0; i < frames * 2; ++i) {
        data.push_back(static_cast<uint8_t>(value));
        data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
    }
    return sound_test::MakeWave(1, 2, 44100, 16, data);
}

/// A steady 440 Hz tone at 0.4 of full scale, as Ogg Vorbis (44.1 kHz stereo).
inline const std::vector<uint8_t>& ToneOgg(double seconds) {
    static std::map<double, std::vector<uint8_t>> cache;
    auto& ogg = cache[seconds];
    if (ogg.empty()) {
        const size_t frames = static_cast<size_t>(seconds * 44100);
        std::vector<float> s(frames * 2);
        for (size_t i = 0; i < frames; ++i)
            s[2 * i] = s[2 * i + 1] = static_cast<float>(0.4 * std::sin(2 * M_PI * 440.0 * double(i) / 44100));
        ogg = sound_test::EncodeOgg(s, 2, 44100);
    }
    return ogg;
}
/// RMS of the tone at full volume: 0.4 x 32767 / sqrt(2).
inline constexpr double kToneRms = 0.4 * 32767 / 1.41421356;

class SoundChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetClock(&m_clock);
        game::SetTaskContext({&m_tasks, &m_listeners});
        m_device.keep_output(true);
        ASSERT_EQ(engine::CSoundManager::Initialize(&m_device, &m_clock), 0);
        m_start = m_clock.now_ms();
        game::SoundChannelHooks hooks;
        hooks.read = [this](const char* name, int slot, std::vector<uint8_t>& out) {
            m_reads.push_back(std::string(name) + "@" + std::to_string(slot));
            auto it = m_files.find(name);
            if (it == m_files.end()) return false;
            out = it->second;
            return true;
        };
        hooks.options = [this] { return m_options; };
        hooks.set_voice_name = [this](int slot, const char* file) { m_voice_names[slot] = file; };
        hooks.get_voice_name = [this](int slot) {
            return m_voice_names.count(slot) ? m_voice_names[slot] : std::string();
        };
        hooks.movie_volume = [this](int v) { m_movie_volumes.push_back(v); };
        m_channels = std::make_unique<game::SoundChannels>(hooks);
        m_channels->StartNewGame();
    }
    void TearDown() override {
        m_channels.reset();  // every buffer goes before the device
        m_tasks.RemoveAll();
        engine::CSoundManager::Shutdown();
        game::SetTaskContext({});
        engine::SetClock(nullptr);
    }

    /// One frame of the main loop: both passes, then the frame's time passes.
    void Frame() {
        m_tasks.RunPass(0);
        m_tasks.RunPass(1);
        m_clock.sleep_ms(kFrameMs);
    }
    /// Frames until at least `ms` have passed.
    void RunFor(uint32_t ms) {
        const uint32_t until = m_clock.now_ms() + ms;
        while (static_cast<int32_t>(m_clock.now_ms() - until) < 0) Frame();
    }
    uint32_t Now() const { return m_clock.now_ms(); }
    bool Linked(const game::CSoundProcess* c) const { return m_tasks.IsLinked(c); }

    /// RMS of the left (side 0) or right (side 1) output between two clock times.
    double Rms(uint32_t from, uint32_t to, int side = 0) {
        if (static_cast<int32_t>(m_clock.now_ms() - to) < 0) ADD_FAILURE() << "measuring beyond the clock";
        m_device.advance_to(m_clock.now_ms());
        const auto& out = m_device.output();
        const size_t a = static_cast<size_t>((from - m_start) * 44.1), b = static_cast<size_t>((to - m_start) * 44.1);
        double sum = 0;
        size_t n = 0;
        for (size_t f = a; f < b && 2 * f + 1 < out.size(); ++f, ++n)
            sum += double(out[2 * f + side]) * out[2 * f + side];
        return n ? std::sqrt(sum / n) : 0.0;
    }
    /// Largest absolute sample (both sides) between two clock times.
    int Peak(uint32_t from, uint32_t to) {
        if (static_cast<int32_t>(m_clock.now_ms() - to) < 0) ADD_FAILURE() << "measuring beyond the clock";
        m_device.advance_to(m_clock.now_ms());
        const auto& out = m_device.output();
        const size_t a = static_cast<size_t>((from - m_start) * 44.1) * 2,
                     b = static_cast<size_t>((to - m_start) * 44.1) * 2;
        int peak = 0;
        for (size_t i = a; i < b && i < out.size(); ++i) peak = std::max(peak, std::abs(int(out[i])));
        return peak;
    }

    platform::headless::VirtualClock m_clock;
    platform::HeadlessAudioDevice m_device{&m_clock};
    engine::CTaskManager m_tasks;
    engine::ListenerList m_listeners;
    uint32_t m_start = 0;
    std::map<std::string, std::vector<uint8_t>> m_files;
    std::vector<std::string> m_reads;
    game::SoundOptions m_options = FullVolume();
    std::map<int, std::string> m_voice_names;
    std::vector<int> m_movie_volumes;
    std::unique_ptr<game::SoundChannels> m_channels;

    /// Every level at 9: each kind volume 0, so only the script's factors are heard.
    static game::SoundOptions FullVolume() {
        game::SoundOptions o;
        o.bgm_level = o.se_level = 9;
        for (int& v : o.voice_level) v = 9;
        return o;
    }
};

}  // namespace sound_channel_test
