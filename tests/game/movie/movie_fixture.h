// A fixture for the movie player tests: the headless sound device mixing on the virtual clock,
// a task list and listener list, an 800 x 600 back buffer, the key picture served as the image
// archive would, and small movies made with the ffmpeg tool in a game folder of the test's own.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/image_source.h"
#include "engine/graphics/surface_registry.h"
#include "engine/input/clock.h"
#include "engine/platform/headless/headless_audio_device.h"
#include "engine/platform/headless/virtual_clock.h"
#include "engine/task/listener_list.h"
#include "engine/task/task_manager.h"
#include "game/movie/movie_dx_show.h"
#include "game/task/game_task.h"
#include "support/test_support.h"

namespace movie_test {

inline constexpr uint32_t kPassMs = 33;

inline bool HaveFfmpeg() { return std::system("ffmpeg -version >/dev/null 2>&1") == 0; }

inline std::vector<uint8_t> Bytes(const std::filesystem::path& p) {
    const std::string s = testing_support::ReadFile(p);
    return {s.begin(), s.end()};
}
inline void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Makes `seconds` of 160 x 120 video at 30 pictures per second, the left half red and the
/// right half blue, with a 440 Hz tone at 44.1 kHz unless `silent`. False when ffmpeg fails.
inline bool MakeMovie(const std::filesystem::path& out, double seconds, bool silent = false) {
    std::string cmd =
        "ffmpeg -nostdin -v error -y -f lavfi -i 'color=c=red:s=160x120:r=30,"
        "drawbox=x=80:y=0:w=80:h=120:color=blue:t=fill' ";
    if (!silent) cmd += "-f lavfi -i sine=frequency=440:sample_rate=44100 ";
    cmd += "-t " + std::to_string(seconds) + " -c:v mpeg1video -q:v 2 ";
    cmd += silent ? "-an " : "-c:a mp2 -b:a 128k ";
    cmd += "-f mpeg '" + out.string() + "'";
    return std::system(cmd.c_str()) == 0;
}

/// RMS of interleaved stereo samples [from, to) in frames.
inline double Rms(const std::vector<int16_t>& pcm, size_t from, size_t to) {
    from = std::min(from * 2, pcm.size());
    to = std::min(to * 2, pcm.size());
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(pcm[i]) * pcm[i];
    return std::sqrt(sum / double(to - from));
}

struct Box {
    std::string text, caption;
    uint32_t flags;
};

class MovieTest : public ::testing::Test {
protected:
    static constexpr engine::PixelFormatCode kFormat = engine::PixelFormatCode::Argb8888;

    void SetUp() override {
        engine::SetClock(&m_clock);
        game::SetTaskContext({&m_tasks, &m_listeners});
        engine::SurfaceRegistry::SetPixelFormatCode(kFormat);
        m_device.keep_output(true);
        ASSERT_EQ(m_back.Create(800, 600, engine::kDdsCapsSystemMemory, kFormat), 0);
        m_dir = testing_support::ScratchDir(std::string("game_movie_") +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir / "movie");
        engine::SetResourceReader([this](const std::string& name, int slot) -> std::optional<std::vector<uint8_t>> {
            if (slot == engine::kImageSlot && name == game::CMovieDxShow::kKeyPicture && !m_key.empty()) return m_key;
            return std::nullopt;
        });
        m_player = std::make_unique<game::CMovieDxShow>();
        m_player->SetServices(Services());
    }
    void TearDown() override {
        m_player.reset();
        m_tasks.RemoveAll();
        engine::SetResourceReader({});
        game::SetTaskContext({});
        engine::SetClock(nullptr);
    }

    game::MovieServices Services() {
        game::MovieServices s;
        s.game_folder = m_dir;
        s.movie_enabled = [this] { return m_enabled; };
        s.message_box = [this](std::string_view text, std::string_view caption, uint32_t flags) {
            m_boxes.push_back({std::string(text), std::string(caption), flags});
        };
        s.dialog_open = [this] { return m_dialog_open; };
        s.set_present_suspended = [this](bool on) { m_present_suspended = on; };
        s.set_window_movie_flag = [this](bool on) { m_window_movie_flag = on; };
        s.back_buffer = &m_back;
        s.audio = &m_device;
        s.clock = &m_clock;
        return s;
    }

    /// One frame of the main loop: both passes, then the rest of the frame's time.
    void Pass() {
        m_tasks.RunPass(0);
        m_tasks.RunPass(1);
        m_clock.sleep_ms(kPassMs);
    }
    /// Passes until the player has finished (at most `limit`); the number run.
    int RunToEnd(int limit) {
        int n = 0;
        while (!m_player->IsFinished() && n < limit) {
            Pass();
            ++n;
        }
        return n;
    }
    bool Linked() const { return m_tasks.IsLinked(m_player.get()); }
    /// Sends a window message through the listener list; its consuming result.
    int Send(uint32_t message, platform::WPARAM w = 0) { return m_listeners.Dispatch(message, w, 0); }
    /// Frames the headless device has mixed.
    size_t Mixed() const { return m_device.output().size() / 2; }

    platform::headless::VirtualClock m_clock;
    platform::HeadlessAudioDevice m_device{&m_clock};
    engine::CTaskManager m_tasks;
    engine::ListenerList m_listeners;
    engine::CDirectDrawSurface m_back;
    std::filesystem::path m_dir;
    std::vector<uint8_t> m_key;
    std::unique_ptr<game::CMovieDxShow> m_player;
    std::vector<Box> m_boxes;
    int m_enabled = 1;
    bool m_dialog_open = false;
    bool m_present_suspended = true;
    bool m_window_movie_flag = false;
};

/// The colour at (x, y) of an 8888 surface as 0xRRGGBB.
inline uint32_t PixelAt(engine::CDirectDrawSurface& s, int x, int y) {
    uint32_t v;
    std::memcpy(&v, s.GetRowAddress(y) + x * 4, 4);
    return v & 0xFFFFFF;
}
inline bool IsRed(uint32_t c) { return (c >> 16) > 200 && ((c >> 8) & 0xFF) < 50 && (c & 0xFF) < 50; }
inline bool IsBlue(uint32_t c) { return (c >> 16) < 50 && ((c >> 8) & 0xFF) < 50 && (c & 0xFF) > 200; }

#define REQUIRE_FFMPEG() \
    if (!movie_test::HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg tool is missing"

}  // namespace movie_test
