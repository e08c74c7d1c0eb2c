// Sound channels and a transition end to end: a small game built here cross-fades between two
// known pictures, then starts its music with a fade-in beside a voice that the player's click
// silences, and stops the music. The run is headless; the test reads the captured frames and
// the mixed sound the program wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/cp932.h"
#include "engine/platform/png_writer.h"
#include "support/archive_builder.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// The small game has none of a full game's tables and window pictures; a headless run says
// that it logged their absence with its exit code.
constexpr int kGameErrors = 5;

constexpr const char* kContentKey = "t9W";
constexpr const char* kSystemKey = "p4Xm2";
constexpr int kW = 800, kH = 600;

// The two pictures: their red channels run in opposite directions across the screen, so the
// blend level and the order of the two pictures both show in every pixel.
struct Rgb {
    int r, g, b;
};
Rgb PictureA(int x, int y) { return {x * 255 / 799, 40, y * 255 / 599}; }
Rgb PictureB(int x, int y) { return {255 - x * 255 / 799, 220, (x + y) & 255}; }

template <class F>
std::vector<uint8_t> Bmp24(F pixel) {
    // BITMAPFILEHEADER, BITMAPINFOHEADER, then bottom-up BGR rows (2400 bytes: no padding).
    const uint32_t image = kW * kH * 3;
    std::vector<uint8_t> b;
    b.reserve(54 + image);
    auto u16 = [&b](uint32_t v) {
        for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    b.push_back('B');
    b.push_back('M');
    u32(54 + image);
    u32(0);
    u32(54);
    u32(40);
    u32(kW);
    u32(kH);
    u16(1);
    u16(24);
    u32(0);
    u32(image);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = kH - 1; y >= 0; --y)
        for (int x = 0; x < kW; ++x) {
            const Rgb p = pixel(x, y);
            b.push_back(static_cast<uint8_t>(p.b));
            b.push_back(static_cast<uint8_t>(p.g));
            b.push_back(static_cast<uint8_t>(p.r));
        }
    return b;
}

// 16-bit stereo PCM at 44.1 kHz, every sample `value`.
std::vector<uint8_t> ConstantWave(double seconds, int16_t value) {
    const uint32_t frames = static_cast<uint32_t>(seconds * 44100), data = frames * 4;
    std::vector<uint8_t> w;
    w.reserve(44 + data);
    auto u16 = [&w](uint32_t v) {
        for (int i = 0; i < 2; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u32 = [&w](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&w](const char* t) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    tag("data");
    u32(data);
    for (uint32_t i = 0; i < frames * 2; ++i) u16(static_cast<uint16_t>(value));
    return w;
}

// The key bindings: slot 2 (the left button) confirms. Stored with every byte raised by 0x83.
std::vector<uint8_t> KeyBindings() {
    const std::string text = platform::Utf8ToCp932("キー設定\r\nホイール奥,\r\n未使用,\r\n左クリック,決定\r\n");
    std::vector<uint8_t> out;
    for (char c : text) out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(c) + 0x83));
    return out;
}

constexpr int kClickFrame = 90;
constexpr int kCaptures[] = {6, 12, 18};
constexpr int kFinalCapture = 40;

fs::path BuildGame(const std::string& name) {
    const fs::path dir = ScratchDir(name);
    // From black to A at once, then A to B over a second; then the music fades in over a
    // second while a voice speaks on the left only, until the click; a second later the
    // music stops.
    const std::string main_txt =
        "<ImageLoad 0, a.bmp><Update Cross, 0>\r\n"
        "<ImageLoad 0, b.bmp><Update Cross, 1000>\r\n"
        "<SoundPlay 0, bgm.wav, ON, 1000><SoundPlay 4, voice.wav><SoundDir 4, Left><KW>\r\n"
        "<TW 1000><SoundRun 0, Stop><TW 60000>\r\n";
    const std::string variables = "type,name,init,min,max\r\nINT,g_scene_mode,0,0,1\r\n";
    ArchiveBuilder(kContentKey).add("main.txt", main_txt).write(dir / "msg.arc");
    ArchiveBuilder(kContentKey).add("a.bmp", Bmp24(PictureA)).add("b.bmp", Bmp24(PictureB)).write(dir / "gra.arc");
    // The music is shorter than its play, so it loops; the voice does not.
    ArchiveBuilder(kContentKey)
        .add("bgm.wav", ConstantWave(0.5, 6000))
        .add("voice.wav", ConstantWave(6.0, 5000))
        .write(dir / "snd.arc");
    ArchiveBuilder(kContentKey).add("variable.csv", variables).write(dir / "dat.arc");
    ArchiveBuilder(kSystemKey).add("system2.lib", KeyBindings()).write(dir / "system.arc");
    std::ofstream(dir / "input.txt") << kClickFrame << " click left 400 300\n";
    fs::create_directories(dir / "run");
    return dir;
}

struct GameRun {
    fs::path dir;
    ProgramResult result;
};

// Every test runs the game in a folder of its own (the tests may run side by side).
GameRun RunGame(const std::string& name) {
    GameRun r;
    r.dir = BuildGame(name);
    ProgramRun p;
    p.args = {LumoProgram().string(),
              "--headless",
              "--new-game",
              "--frames",
              "160",
              "--input",
              (r.dir / "input.txt").string(),
              "--audio-out",
              (r.dir / "out.wav").string()};
    for (int f : kCaptures) {
        p.args.push_back("--capture");
        p.args.push_back(std::to_string(f) + ":" + (r.dir / ("f" + std::to_string(f) + ".png")).string());
    }
    p.args.push_back("--capture");
    p.args.push_back(std::to_string(kFinalCapture) + ":" + (r.dir / "final.png").string());
    p.args.push_back(r.dir.string());
    p.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEO_DRIVER"};
    p.set_env = {{"XDG_RUNTIME_DIR", (r.dir / "run").string()}};
    r.result = RunProgram(p);
    return r;
}

// The cross-fade of one 8-bit channel at level g: (to x g + from x (255 - g)) >> 8 on the
// vector path; the table path rounds instead, at most 2 away.
int Mix(int from, int to, int g) { return (to * g + from * (255 - g)) >> 8; }

// The level whose mix of A and B is nearest to the captured picture (on a coarse grid).
int FitLevel(const std::vector<uint8_t>& rgb) {
    int best = -1;
    long best_error = -1;
    for (int g = 1; g < 255; ++g) {
        long error = 0;
        for (int y = 0; y < kH; y += 37)
            for (int x = 0; x < kW; x += 29) {
                const int d = rgb[(static_cast<size_t>(y) * kW + x) * 3] - Mix(PictureA(x, y).r, PictureB(x, y).r, g);
                error += long{d} * d;
            }
        if (best < 0 || error < best_error) best = g, best_error = error;
    }
    return best;
}

// Largest channel difference between the picture and the mix of A and B at level g.
int WorstDifference(const std::vector<uint8_t>& rgb, int g) {
    int worst = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb a = PictureA(x, y), b = PictureB(x, y);
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * kW + x) * 3];
            worst = std::max({worst, std::abs(p[0] - Mix(a.r, b.r, g)), std::abs(p[1] - Mix(a.g, b.g, g)),
                              std::abs(p[2] - Mix(a.b, b.b, g))});
        }
    return worst;
}

TEST(SoundEffects, ATransitionShowsTheMixOfTheTwoPicturesAtItsLevel) {
    const GameRun run = RunGame("e2e_sound_effects_picture");
    ASSERT_EQ(run.result.exit_code, kGameErrors) << run.result.err;
    int previous = -1;
    for (int f : kCaptures) {
        SCOPED_TRACE(f);
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        ASSERT_TRUE(platform::ReadPngRgb(run.dir / ("f" + std::to_string(f) + ".png"), rgb, w, h));
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
        const int level = FitLevel(rgb);
        // Every pixel is the mix of the old picture and the new one at that one level.
        EXPECT_LE(WorstDifference(rgb, level), 2) << "level " << level;
        // Over 1000 ms a level lasts 3 ms (1000 >> 8), so 6 frames of 33.3 ms are 66 levels.
        if (previous >= 0) {
            EXPECT_NEAR(level - previous, 6 * 100 / 9, 3);
        }
        previous = level;
    }
    // Long after the transition the new picture stands alone.
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(platform::ReadPngRgb(run.dir / "final.png", rgb, w, h));
    ASSERT_EQ(rgb.size(), static_cast<size_t>(kW) * kH * 3);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb want = PictureB(x, y);
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * kW + x) * 3];
            wrong += p[0] != want.r || p[1] != want.g || p[2] != want.b;
        }
    EXPECT_EQ(wrong, 0);
}

// The mixed sound as stereo frames: {left, right} per frame.
std::vector<std::pair<int, int>> ReadStereoWave(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::pair<int, int>> out;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF") return out;
    auto u32 = [&b](size_t at) {
        return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
    };
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        if (std::string(b.begin() + at, b.begin() + at + 4) == "data") {
            const size_t end = std::min(b.size(), at + 8 + size);
            for (size_t i = at + 8; i + 4 <= end; i += 4)
                out.push_back({int16_t(b[i] | b[i + 1] << 8), int16_t(b[i + 2] | b[i + 3] << 8)});
            break;
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

TEST(SoundEffects, MusicFadesInTheVoiceStopsAtTheClickAndTheMusicStops) {
    const GameRun run = RunGame("e2e_sound_effects_sound");
    ASSERT_EQ(run.result.exit_code, kGameErrors) << run.result.err;
    const auto wav = ReadStereoWave(run.dir / "out.wav");
    ASSERT_GT(wav.size(), 44100u * 4) << run.result.err;
    auto ms = [](size_t frame) { return static_cast<int>(frame / 44.1); };
    auto at = [](int t_ms) { return static_cast<size_t>(t_ms * 44.1); };
    // Music and voice start in the same frame. The voice plays on the left only and at once
    // at its level, so it marks the start; the right side carries the music alone.
    size_t start = 0;
    while (start < wav.size() && wav[start].first == 0) ++start;
    ASSERT_LT(start, wav.size());
    // The music starts after the transition (765 ms of levels and a few frames of script).
    EXPECT_GT(ms(start), 700);
    EXPECT_LT(ms(start), 1300);
    const int t0 = ms(start);
    auto right_max = [&](int from, int to) {
        int m = 0;
        for (size_t i = at(from); i < at(to) && i < wav.size(); ++i) m = std::max(m, std::abs(wav[i].second));
        return m;
    };
    auto right_min = [&](int from, int to) {
        int m = 1 << 20;
        for (size_t i = at(from); i < at(to) && i < wav.size(); ++i) m = std::min(m, std::abs(wav[i].second));
        return m;
    };
    // Full level once the second of the fade has passed (the fade steps once per frame).
    const int full = right_max(t0 + 1100, t0 + 1400);
    EXPECT_GT(full, 1000);
    EXPECT_EQ(right_min(t0 + 1040, t0 + 1600), full);
    // The fade starts from silence and is still below full level shortly before its end.
    EXPECT_LT(right_max(t0, t0 + 100), full / 20);
    EXPECT_LT(right_max(t0 + 850, t0 + 950), full);

    // The voice: the left side minus the right, until the click of frame 90 (3000 ms).
    size_t voice_end = 0;
    for (size_t i = start; i < wav.size(); ++i)
        if (std::abs(wav[i].first - wav[i].second) > 2) voice_end = i;
    EXPECT_GT(std::abs(wav[at(t0 + 200)].first - wav[at(t0 + 200)].second), 1000);
    EXPECT_NEAR(ms(voice_end), kClickFrame * 100 / 3, 150);

    // The music stops a second after the page advance, and silence follows to the end.
    size_t last = 0;
    for (size_t i = 0; i < wav.size(); ++i)
        if (wav[i].first != 0 || wav[i].second != 0) last = i;
    EXPECT_NEAR(ms(last) - ms(voice_end), 1000, 120);
    EXPECT_GT(ms(wav.size()) - ms(last), 500);
    EXPECT_EQ(right_min(ms(voice_end) + 100, ms(last) - 100), full);
}

}  // namespace
