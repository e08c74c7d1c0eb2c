// The interpreter's sound, update and weather commands on the real channels, transitions and
// effects: the hand-over to a transition and the return through its completion, updates that
// start nothing, weather switched on, tuned and off, and sound commands heard on the headless
// mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/input/clock.h"
#include "engine/platform/cp932.h"
#include "engine/platform/headless/headless_audio_device.h"
#include "engine/platform/headless/virtual_clock.h"
#include "engine/sound/sound_manager.h"
#include "game/effects/transition_tables.h"
#include "game/script/game_main.h"
#include "scene_fixture.h"
#include "support/fake_play.h"

namespace {

using namespace game;
using scene_test::kBlack;
using scene_test::kRed;

const char kVariables[] = "type,name,init,min,max\r\nINT,flag,0,0,9\r\nINT,g_scene_mode,0,0,1\r\n";
constexpr int16_t kLevel = 8000;  // every sample of the test sounds

// A RIFF WAVE file of 16-bit stereo PCM at 44.1 kHz whose samples are all `value`: the mixer
// passes it unchanged at full volume, so the output level is the channel's gain.
std::vector<uint8_t> ConstantWave(double seconds, int16_t value = kLevel) {
    const uint32_t frames = static_cast<uint32_t>(seconds * 44100), data = frames * 4;
    std::vector<uint8_t> w;
    w.reserve(44 + data);
    auto u32 = [&w](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&w](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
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

std::vector<uint32_t> Solid(uint32_t rgb) { return std::vector<uint32_t>(800 * 600, rgb); }

class SoundEffectCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetClock(&clock);
        SetTaskContext({&tasks, &listeners});
        device.keep_output(true);
        ASSERT_EQ(engine::CSoundManager::Initialize(&device, &clock), 0);
        start_ms = clock.now_ms();
        BuildTransitionTables();
        resources.AddImage("red.bmp", scene_test::Bmp24(800, 600, Solid(kRed)));
        resources.AddImage("mask.bmp", scene_test::Bmp24(800, 600, Solid(0x808080)));
        resources.AddImage("leaf.bmp", scene_test::Bmp24(16, 8, std::vector<uint32_t>(16 * 8, 0x00FF00)));
        play.files["variable.csv"] = kVariables;
        play.files["bgm.wav"] = Text(ConstantWave(3.0));
        play.files["voice.wav"] = Text(ConstantWave(3.0));
    }
    void TearDown() override {
        tasks.RemoveAll();
        gm.GetSoundChannels().StopScriptChannels();  // every buffer goes before the device
        engine::CSoundManager::Shutdown();
        SetTaskContext({});
        engine::SetClock(nullptr);
    }
    static std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

    void Start(const std::string& main) {
        play.files["main.txt"] = main;
        play.page_read = true;
        play.back_buffer = back.get();
        gm.StartGame("main.txt", nullptr);
        // Every level at 9: the script's own factors alone decide what is heard.
        OptionBlock& o = gm.GetOptions();
        o[kOptMasterLevel] = o[kOptBgmLevel] = o[kOptSeLevel] = 9;
        for (int k = 0; k < 5; ++k) o[kOptVoiceLevel0 + k] = 9;
        gm.GetSoundChannels().ApplyOptionVolumes();
    }
    void Frame() {
        tasks.RunPass(0);
        tasks.RunPass(1);
        clock.sleep_ms(33);
    }
    uint32_t Pixel(int x, int y) { return scene_test::Get(*back, x, y) & 0xFFFFFF; }
    int NonBlack() {
        int n = 0;
        for (int y = 0; y < 600; y += 3)
            for (int x = 0; x < 800; x += 3) n += Pixel(x, y) != 0;
        return n;
    }
    // Largest absolute sample mixed between two clock times.
    int Peak(uint32_t from, uint32_t to) {
        device.advance_to(clock.now_ms());
        const auto& out = device.output();
        const size_t a = static_cast<size_t>((from - start_ms) * 44.1) * 2;
        const size_t b = static_cast<size_t>((to - start_ms) * 44.1) * 2;
        int peak = 0;
        for (size_t i = a; i < b && i < out.size(); ++i) peak = std::max(peak, std::abs(int(out[i])));
        return peak;
    }

    platform::headless::VirtualClock clock;
    platform::HeadlessAudioDevice device{&clock};
    engine::CTaskManager tasks;
    engine::ListenerList listeners;
    uint32_t start_ms = 0;
    scene_test::Resources resources{engine::PixelFormatCode::Argb8888};
    std::unique_ptr<engine::CDirectDrawSurface> back =
        scene_test::MakeTarget(800, 600, engine::PixelFormatCode::Argb8888, kBlack);
    // The voices as the application hears them: on the interpreter's own channels.
    struct Play final : testing_support::FakePlay {
        explicit Play(SoundEffectCommandsTest& t) : test(t) {}
        bool AnyPlaying() override { return test.gm.GetSoundChannels().IsVoicePlaying() != 0; }
        void StopAll() override { test.gm.GetSoundChannels().StopVoices(); }
        SoundEffectCommandsTest& test;
    } play{*this};
    CVariableStore vars;
    CGameMain gm{vars, play.Links()};
};

TEST_F(SoundEffectCommandsTest, ATransitionTakesTheScreenAndTheScriptGoesOnAfterIt) {
    struct Case {
        uint32_t ms;
        int frames;  // frames the interpreter is away: the start, then every 33 ms to the end
    };
    // 0 ms counts as 1: the frame after the start shows the end. Over 330 ms the level is the
    // elapsed ms (330 >> 8 = 1 ms per level, 256 / 330 rounds up to 1 level per ms), so level
    // 255 comes at 255 ms, in the eighth frame after the start (264 ms).
    for (const Case c : {Case{0, 1}, Case{330, 8}}) {
        SCOPED_TRACE(c.ms);
        Start("<ImageLoad 0, red.bmp><Update Cross, " + std::to_string(c.ms) + "><Inc flag><KW>");
        vars.SetInt("flag", 0, false);
        Frame();
        // The old picture (the black scene of the start) is on the screen, the interpreter
        // waits outside the task list and the script stands still.
        EXPECT_FALSE(gm.IsRunning());
        EXPECT_NE(gm.GetTransitions().Running(), nullptr);
        EXPECT_EQ(Pixel(400, 300), kBlack);
        int away = 1;
        bool blended = false;
        while (!gm.IsRunning() && away < 100) {
            EXPECT_EQ(vars.GetInt("flag"), 0);
            Frame();
            const uint32_t red = Pixel(400, 300) >> 16;
            if (!gm.IsRunning() && red > 0 && red < 255) blended = true;
            ++away;
        }
        EXPECT_EQ(away, c.frames + 1);
        EXPECT_EQ(blended, c.ms > 0);
        EXPECT_EQ(Pixel(400, 300), kRed);  // the last frame of the transition is the new scene
        EXPECT_EQ(gm.GetTransitions().Running(), nullptr);
        Frame();
        EXPECT_EQ(vars.GetInt("flag"), 1);
        EXPECT_EQ(Pixel(400, 300), kRed);  // and the interpreter draws it from then on
        gm.EndGame();
        Frame();  // the sweep takes the ended game out before the next starts
    }
}

TEST_F(SoundEffectCommandsTest, AnUpdateThatStartsNothingShowsTheNewSceneAndGoesOn) {
    const char* const cases[] = {
        "MaskCross, 500, missing.bmp",
        "ImageCross, 500, missing.bmp, left",
        "ImageBlind, 500, missing.bmp",
        "NoSuchKind, 500",
    };
    for (const char* update : cases) {
        SCOPED_TRACE(update);
        Start(std::string("<ImageLoad 0, red.bmp><Update ") + update + "><Inc flag><KW>");
        vars.SetInt("flag", 0, false);
        Frame();
        EXPECT_TRUE(gm.IsRunning());
        EXPECT_EQ(gm.GetTransitions().Running(), nullptr);
        EXPECT_EQ(Pixel(400, 300), kRed);
        EXPECT_EQ(vars.GetInt("flag"), 0);  // code 2 still ends the frame's stepping
        Frame();
        EXPECT_EQ(vars.GetInt("flag"), 1);
        gm.EndGame();
        Frame();  // the sweep takes the ended game out before the next starts
    }
    // The cut-effects setting shows the new scene at once too, also with a mask that loads.
    Start("<ImageLoad 0, red.bmp><Update MaskCross, 500, mask.bmp><Inc flag><KW>");
    gm.GetOptions()[kOptCutEffects] = 1;
    Frame();
    EXPECT_TRUE(gm.IsRunning());
    EXPECT_EQ(Pixel(400, 300), kRed);
}

TEST_F(SoundEffectCommandsTest, AGameThatEndsDuringATransitionStaysEnded) {
    Start("<ImageLoad 0, red.bmp><Update Cross, 1000><KW>");
    Frame();
    ASSERT_NE(gm.GetTransitions().Running(), nullptr);
    gm.EndGame();
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(gm.IsRunning());
    EXPECT_EQ(gm.GetTransitions().Running(), nullptr);
}

TEST_F(SoundEffectCommandsTest, WeatherFallsOverTheSceneAndStops) {
    Start("<KW>");
    Frame();
    EXPECT_EQ(NonBlack(), 0);
    EXPECT_EQ(gm.ExecuteTag("<EasyRainPow 5000>"), StepCode::GoOn);
    EXPECT_EQ(gm.ExecuteTag("<EasyRain ON, Now>"), StepCode::GoOn);
    EXPECT_TRUE(gm.GetRainEffect().IsRunning());
    EXPECT_EQ(gm.GetRainEffect().GetCount(), 1999);
    Frame();
    EXPECT_GT(NonBlack(), 0);  // "Now": the drops fill the screen at once
    // A setting reaches the running effect; the other effects keep theirs.
    gm.ExecuteTag("<EasyRainAngle 90>");
    EXPECT_EQ(gm.GetRainEffect().GetAngle(), 90);
    EXPECT_EQ(gm.GetSnowEffect().GetAngle(), 0);
    gm.ExecuteTag("<EasyRain OFF>");
    EXPECT_FALSE(gm.GetRainEffect().IsRunning());
    Frame();
    Frame();
    EXPECT_EQ(NonBlack(), 0);

    // Snow starts with the stored settings, also when its pictures are missing.
    gm.ExecuteTag("<EasySnowRand 0>");
    gm.ExecuteTag("<EasySnow on>");
    EXPECT_TRUE(gm.GetSnowEffect().IsRunning());
    EXPECT_EQ(gm.GetSnowEffect().GetCount(), 1000);
    EXPECT_EQ(gm.GetSnowEffect().GetSpread(), 1);

    // Custom leaves fall with the script's set; the game's own leaves need their pictures,
    // and when none loads the leaves stop.
    gm.ExecuteTag("<EasyLeafInit>");
    gm.ExecuteTag("<EasyLeafSet 0, leaf.bmp, 8, 8, 2, 3>");
    gm.ExecuteTag("<EasyLeafCustom ON>");
    EXPECT_TRUE(gm.GetLeafEffect().IsRunning());
    EXPECT_EQ(gm.GetLeafEffect().GetKindCount(), 1);
    Frame();
    gm.ExecuteTag("<EasyLeaf ON>");
    EXPECT_FALSE(gm.GetLeafEffect().IsRunning());
    Frame();

    // The end of a game stops every effect. (EasyLeaf replaced the set by the game's own.)
    gm.ExecuteTag("<EasyLeafSet 1, leaf.bmp, 8, 8, 2, 3>");
    gm.ExecuteTag("<EasyLeafCustom ON>");
    EXPECT_TRUE(gm.GetLeafEffect().IsRunning());
    gm.EndGame();
    EXPECT_FALSE(gm.GetSnowEffect().IsRunning());
    EXPECT_FALSE(gm.GetLeafEffect().IsRunning());
}

TEST_F(SoundEffectCommandsTest, SoundCommandsAreHeard) {
    Start("<SoundPlay 0, bgm.wav, ON, 1000><SoundPlay 4, voice.wav>x<KW>y<KW>");
    const uint32_t t0 = clock.now_ms();
    Frame();
    CSoundProcess& bgm = *gm.GetSoundChannels().ScriptChannel(0);
    EXPECT_TRUE(bgm.IsPlaying());
    EXPECT_EQ(gm.GetSoundChannels().Records()[0].playing, 1);
    EXPECT_STREQ(gm.GetVoiceName(0), "voice.wav");  // channel 4 is voice slot 0
    EXPECT_TRUE(gm.GetSoundChannels().IsVoicePlaying());
    // The click advances the page, which silences the voice but not the music.
    gm.Click(0);
    Frame();
    EXPECT_FALSE(gm.GetSoundChannels().IsVoicePlaying());
    EXPECT_TRUE(bgm.IsPlaying());
    while (clock.now_ms() - t0 < 1300) Frame();
    // The fade starts from silence (the voice adds its full 8000 until the click) and the
    // music is at full level once its second has passed.
    EXPECT_LE(Peak(t0, t0 + 30), kLevel + 100);
    EXPECT_NEAR(Peak(t0 + 1100, t0 + 1300), kLevel, 2);
    EXPECT_FALSE(bgm.IsFading());

    // A volume with a time changes over it; without one it is set at once.
    gm.ExecuteTag("<SoundVolume 0, -3000, 500>");
    EXPECT_EQ(bgm.GetScriptVolume(), 0);
    EXPECT_TRUE(bgm.IsChangingVolume());
    gm.ExecuteTag("<SoundVolume 0, -2000>");
    EXPECT_EQ(bgm.GetScriptVolume(), -2000);
    EXPECT_EQ(gm.GetSoundChannels().Records()[0].volume, -2000);

    // "Stop" without a fade silences the channel at once and empties it.
    gm.ExecuteTag("<SoundRun 0, Stop>");
    const uint32_t t1 = clock.now_ms();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Peak(t1 + 40, t1 + 160), 0);
    EXPECT_FALSE(bgm.HasSound());
    EXPECT_EQ(gm.GetSoundChannels().Records()[0].playing, 0);
}

TEST_F(SoundEffectCommandsTest, PanicModeMutesEveryChannelAndTheEndOfAGameEmptiesThem) {
    Start("<SoundPlay 0, bgm.wav><KW>");
    Frame();
    CSoundProcess& bgm = *gm.GetSoundChannels().ScriptChannel(0);
    gm.SetPanicMode(true);
    EXPECT_EQ(bgm.GetKindMute(), 1);
    gm.SetPanicMode(false);
    EXPECT_EQ(bgm.GetKindMute(), 0);
    gm.EndGame();
    EXPECT_FALSE(bgm.HasSound());
}

}  // namespace
