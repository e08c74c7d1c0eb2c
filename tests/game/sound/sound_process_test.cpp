// The channel's volume arithmetic, the option mapping, fades and the timed volume change on
// the virtual clock, and the saved record's byte layout.
#include <cstring>

#include "engine/platform/cp932.h"
#include "sound_channel_fixture.h"

namespace {

using namespace game;
using sound_channel_test::kToneRms;
using sound_channel_test::SoundChannelTest;

// The factors are multiplied as shares of full volume, and 10000 is then taken off the product.
// Master, fade and script are first cut to whole percents, while kind keeps its hundredths. With
// master and kind at -5000, 50 x 5000 / 100 = 2500, which gives -7500.
TEST(CombineVolume, MultipliesTheFourFactorsAsPercentages) {
    struct Case {
        const char* name;
        int master, kind, fade, script, want;
    };
    const Case cases[] = {
        {"everything full", 0, 0, 0, 0, 0},
        {"kind alone", 0, -5000, 0, 0, -5000},
        {"master silent", -10000, 0, 0, 0, -10000},
        {"master silent wins over the rest", -10000, -3000, -200, -7000, -10000},
        {"master and kind at half", -5000, -5000, 0, 0, -7500},       // 50 x 5000 / 100
        {"fade and script at a quarter", 0, 0, -2500, -2500, -4375},  // 10000 x 75 / 100 x 75 / 100
        {"a script step below 1 percent is lost", 0, 0, 0, -99, 0},   // p = 100
        {"one percent of script", 0, 0, 0, -100, -100},               // p = 99
        {"kind keeps its unit", 0, -1, 0, 0, -1},                     // 100 x 9999 / 100
        {"truncation after the product", -150, -250, 0, 0, -348},     // 99 x 9750 / 100 = 9652
        {"fade silent", 0, 0, -10000, 0, -10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CombineVolume(c.master, c.kind, c.fade, c.script), c.want);
    }
}

TEST(SoundLevels, KindAndMasterTables) {
    // The steps are uneven, so the levels come from a table and not from a formula. Levels outside
    // 0 to 9 take the nearest end.
    const int kind[] = {-10000, -5000, -4000, -3000, -2000, -1250, -750, -500, -250, 0};
    for (int level = 0; level <= 9; ++level) EXPECT_EQ(LevelToKindVolume(level), kind[level]) << level;
    EXPECT_EQ(LevelToKindVolume(12), 0);
    EXPECT_EQ(LevelToKindVolume(-3), -10000);
    struct Case {
        int level, want;
    };
    // These values fit (level - 9) x 10000 / 9 cut toward zero: level 1 gives -80000 / 9 = -8888.
    // Nothing limits the top, so level 12 gives 3333, unlike the kind volume.
    const Case master[] = {{0, -10000}, {1, -8888}, {3, -6666}, {8, -1111}, {9, 0}, {12, 3333}};
    for (const auto& c : master) EXPECT_EQ(LevelToMasterVolume(c.level), c.want) << c.level;
}

TEST(SoundOptionsTest, ReadsTheOptionBlock) {
    int32_t block[40] = {};
    // The values differ from one another so that a field read from the wrong place shows up. Voice
    // levels start at entry 27 and voice mutes at 32, five of each.
    block[9] = 1, block[10] = 2, block[12] = 3, block[15] = 4, block[16] = 5, block[18] = 6;
    for (int k = 0; k < 5; ++k) block[27 + k] = 10 + k, block[32 + k] = 20 + k;
    const SoundOptions o = SoundOptions::FromOptionBlock(block, true);
    EXPECT_EQ(o.master_mute, 1);
    EXPECT_EQ(o.bgm_mute, 2);
    EXPECT_EQ(o.se_mute, 3);
    EXPECT_EQ(o.master_level, 4);
    EXPECT_EQ(o.bgm_level, 5);
    EXPECT_EQ(o.se_level, 6);
    EXPECT_EQ(o.voice_level[3], 13);
    EXPECT_EQ(o.voice_mute[4], 24);
    // Panic is not part of the block; it comes from the second argument.
    EXPECT_TRUE(o.panic);
}

// A channel's number decides which option it follows, for script and system channels alike. Muting
// is kept apart from volume: the muted channels still report their full combined volume.
TEST_F(SoundChannelTest, OptionVolumesFollowEachChannelsKind) {
    m_options = {};
    m_options.master_level = 8;  // -1111: percentage 89
    m_options.bgm_level = 6;     // -750
    m_options.bgm_mute = 1;
    m_options.se_level = 4;                 // -2000
    const int voices[5] = {7, 3, 5, 2, 1};  // -500 -3000 -1250 -4000 -5000
    for (int k = 0; k < 5; ++k) m_options.voice_level[k] = voices[k];
    m_options.voice_mute[2] = 1;
    m_channels->ApplyOptionVolumes();

    struct Case {
        const char* name;
        CSoundProcess* channel;
        int kind, kind_mute, combined;
    };
    const Case cases[] = {
        {"script music", m_channels->ScriptChannel(0), -750, 1, -1768},    // 89 x 9250 / 100 = 8232
        {"script effect", m_channels->ScriptChannel(3), -2000, 0, -2880},  // 89 x 8000 / 100
        {"voice 1 on channel 5", m_channels->ScriptChannel(5), -3000, 0, -3770},
        {"voice 2 is muted", m_channels->ScriptChannel(6), -1250, 1, -2213},  // 89 x 8750 / 100 = 7787
        {"channel 9 follows voice 0", m_channels->ScriptChannel(9), -500, 0, -1545},
        {"system music", m_channels->SystemChannel(1), -750, 1, -1768},
        {"system voice 4 on channel 8", m_channels->SystemChannel(8), -5000, 0, -5550},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.channel->GetMasterVolume(), -1111);
        EXPECT_EQ(c.channel->GetKindVolume(), c.kind);
        EXPECT_EQ(c.channel->GetKindMute(), c.kind_mute);
        EXPECT_EQ(c.channel->ComputeVolume(), c.combined);
    }
    // The movie's sound follows the two music system channels.
    EXPECT_EQ(m_movie_volumes, (std::vector<int>{-1768, -1768}));

    // What is heard: an effect at -2880 plays at 10^(-2880 / 2000) of its level.
    m_files["se.wav"] = sound_channel_test::ConstantWave(1.0);
    m_channels->SoundPlay(3, "se.wav", "", 0);
    const uint32_t t = Now();
    RunFor(200);
    // 10^(-1.44) is about 0.0363, so the peak of 8000 comes down to about 290.
    EXPECT_NEAR(Peak(t + 10, Now()), 8000 * std::pow(10.0, -2880 / 2000.0), 8);

    m_options.master_mute = 1;
    m_options.panic = true;
    m_channels->ApplyOptionVolumes();
    // With both options set, both mutes read 1 on each script channel, including those such as
    // channel 3 whose own mute option is 0.
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(m_channels->ScriptChannel(n)->GetMasterMute(), 1) << n;
        EXPECT_EQ(m_channels->ScriptChannel(n)->GetKindMute(), 1) << n;
    }
    const uint32_t muted = Now();
    RunFor(200);
    // 800 ms of the effect were left when the mutes were set, so the silence is not the sound's
    // own end.
    EXPECT_EQ(Peak(muted + 1, Now()), 0);
}

TEST_F(SoundChannelTest, FadeInFromSilenceReachesFullVolumeAndLeavesTheTaskList) {
    m_files["bgm.ogg"] = sound_channel_test::ToneOgg(4.0);
    m_channels->SoundPlay(0, "bgm.ogg", "on", 2000);
    CSoundProcess* c = m_channels->ScriptChannel(0);
    const uint32_t t = Now();
    ASSERT_TRUE(c->IsPlaying());
    // Fades advance through the task list, so the channel is in it only while there is something
    // to change. It has to leave when the fade ends.
    EXPECT_TRUE(Linked(c));
    // The task name is held in CP932 while this source is UTF-8, so the expected text has to be
    // converted first.
    EXPECT_EQ(c->GetTaskName(), platform::Utf8ToCp932("CSoundProcess::【♪】bgm.ogg"));
    EXPECT_EQ(c->GetFadeVolume(), -10000);

    RunFor(1000);
    // Half of the 2 s has passed, so the fade should be near -5000. The band allows for updates
    // coming once a frame.
    EXPECT_LT(c->GetFadeVolume(), -4000);
    EXPECT_GT(c->GetFadeVolume(), -6000);
    RunFor(1000);
    Frame();  // the first update at or after 2 s ends the fade
    EXPECT_EQ(c->GetFadeVolume(), 0);
    EXPECT_FALSE(c->IsFading());
    EXPECT_FALSE(Linked(c));
    RunFor(600);

    EXPECT_LT(Rms(t, t + 200), kToneRms * 0.01);                  // -100 dB .. -90 dB
    EXPECT_LT(Rms(t + 1000, t + 1200), Rms(t + 1800, t + 1990));  // rising
    EXPECT_NEAR(Rms(t + 2100, t + 2600), kToneRms, kToneRms * 0.05);
}

TEST_F(SoundChannelTest, StopWithFadeLeavesThePausedSoundThatPlayResumesAtFullVolume) {
    m_files["bgm.ogg"] = sound_channel_test::ToneOgg(4.0);
    m_channels->SoundPlay(0, "bgm.ogg", "", 0);
    CSoundProcess* c = m_channels->ScriptChannel(0);
    RunFor(300);
    m_channels->SoundRun(0, "Stop", "ON", 1000);
    const uint32_t t = Now();
    // The record changes as soon as the command is given, while the sound can still be heard
    // fading. A save made during the fade therefore already says stopped.
    EXPECT_EQ(m_channels->Records()[0].faded_out, 1);
    EXPECT_EQ(m_channels->Records()[0].playing, 0);
    RunFor(1000);
    Frame();
    EXPECT_TRUE(c->HasSound());
    EXPECT_TRUE(c->IsPaused());
    EXPECT_FALSE(Linked(c));
    // The fade is linear in hundredths of a decibel. After 700 ms of 1000 it is near -7000, far
    // below the tenth of the level asked for here.
    EXPECT_GT(Rms(t, t + 100), Rms(t + 700, t + 800) * 10);  // falling
    const uint32_t quiet = Now();
    RunFor(300);
    EXPECT_EQ(Peak(quiet, Now()), 0);

    // Play has to undo the fade as well as the pause. If the fade volume stayed at -10000, the
    // sound would run on unheard.
    m_channels->SoundRun(0, "play", "", 0);
    const uint32_t resumed = Now();
    EXPECT_TRUE(c->IsPlaying());
    EXPECT_EQ(m_channels->Records()[0].playing, 1);
    EXPECT_EQ(m_channels->Records()[0].faded_out, 0);
    RunFor(400);
    EXPECT_NEAR(Rms(resumed + 20, Now()), kToneRms, kToneRms * 0.05);
}

TEST_F(SoundChannelTest, VolumeChangeMovesTheScriptVolumeLinearly) {
    m_files["bgm.ogg"] = sound_channel_test::ToneOgg(2.0);
    m_channels->SoundPlay(0, "bgm.ogg", "", 0);
    CSoundProcess* c = m_channels->ScriptChannel(0);
    m_channels->SoundVolume(0, -1000, std::nullopt);
    EXPECT_EQ(c->GetScriptVolume(), -1000);
    EXPECT_FALSE(Linked(c));

    m_channels->SoundVolume(0, -3000, 500);
    EXPECT_TRUE(Linked(c));
    // The record takes the target at once, while the channel's own volume is still on its way
    // there.
    EXPECT_EQ(m_channels->Records()[0].volume, -3000);
    struct Step {
        uint32_t sleep;
        int want;
    };
    // The progress is cut to whole percents. After 250 + 125 + 124 = 499 of 500 ms it is 99, so
    // the volume is -1000 - 2000 x 99 / 100 = -2980. Only the last millisecond gives -3000 and
    // takes the channel off the list.
    const Step steps[] = {{0, -1000}, {250, -2000}, {125, -2500}, {124, -2980}, {1, -3000}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.want);
        // The clock and the task pass are driven by hand, as the expected values depend on the
        // exact millisecond.
        m_clock.sleep_ms(s.sleep);
        m_tasks.RunPass(1);
        EXPECT_EQ(c->GetScriptVolume(), s.want);
    }
    EXPECT_FALSE(Linked(c));

    // Without a sound, a timed change is not started, but the record follows the script.
    m_channels->SoundVolume(7, -4000, 300);
    EXPECT_EQ(m_channels->ScriptChannel(7)->GetScriptVolume(), 0);
    EXPECT_EQ(m_channels->Records()[7].volume, -4000);
    EXPECT_FALSE(Linked(m_channels->ScriptChannel(7)));
}

TEST_F(SoundChannelTest, FadeFromTheCurrentFadeVolume) {
    m_files["bgm.ogg"] = sound_channel_test::ToneOgg(2.0);
    m_channels->SoundPlay(0, "bgm.ogg", "", 0);
    CSoundProcess* c = m_channels->ScriptChannel(0);
    // A fade-in at full volume has nothing to do.
    m_channels->SoundFade(0, "In", 400);
    m_clock.sleep_ms(200);
    m_tasks.RunPass(1);
    EXPECT_EQ(c->GetFadeVolume(), 0);
    // Fade out to half way, then back in from there.
    m_channels->SoundFade(0, "Out", 400);
    EXPECT_EQ(m_channels->Records()[0].faded_out, 1);
    m_clock.sleep_ms(200);
    m_tasks.RunPass(1);
    EXPECT_EQ(c->GetFadeVolume(), -5000);
    // The new fade replaces the one under way and goes on from -5000, so the level does not jump.
    m_channels->SoundFade(0, "in", 1000);
    EXPECT_EQ(m_channels->Records()[0].faded_out, 0);
    m_clock.sleep_ms(250);
    m_tasks.RunPass(1);
    EXPECT_EQ(c->GetFadeVolume(), -3750);  // -5000 - 25 x -5000 / 100
    m_clock.sleep_ms(750);
    m_tasks.RunPass(1);
    EXPECT_EQ(c->GetFadeVolume(), 0);
    EXPECT_TRUE(c->IsPlaying());  // a plain fade-out does not stop the sound
}

// Fixes the saved form: 32 bytes of name, then eight 32-bit numbers, low byte first. Changing the
// order or size of a field would make existing saves unreadable.
TEST(SoundChannelRecordTest, ByteLayout) {
    SoundChannelRecord r;
    r.SetName("bgm01.ogg");
    r.playing = 1;
    r.paused = 0;
    r.loop = 1;
    r.mute = 0;
    r.faded_out = 1;
    r.loop_position = 12000;  // 0x2EE0
    r.volume = -3000;         // 0xFFFFF448
    r.pan = -10000;           // 0xFFFFD8F0
    uint8_t bytes[64];
    r.WriteTo(bytes);
    uint8_t want[64] = {'b', 'g', 'm', '0', '1', '.', 'o', 'g', 'g'};  // name, zero-filled to 32
    const uint8_t fields[32] = {
        1,    0,    0,    0,     // playing
        0,    0,    0,    0,     // paused
        1,    0,    0,    0,     // loop
        0,    0,    0,    0,     // mute
        1,    0,    0,    0,     // faded out
        0xE0, 0x2E, 0,    0,     // loop position
        0x48, 0xF4, 0xFF, 0xFF,  // volume
        0xF0, 0xD8, 0xFF, 0xFF,  // pan
    };
    std::memcpy(want + 32, fields, 32);
    EXPECT_EQ(std::memcmp(bytes, want, 64), 0);
    const SoundChannelRecord back = SoundChannelRecord::ReadFrom(want);
    // The comparison covers the whole record, so the bytes behind the end of the name have to
    // agree too and must be zero-filled on both sides.
    EXPECT_EQ(std::memcmp(&back, &r, 64), 0);

    // A name without its end inside the field is cut there; a two-byte character is never split.
    uint8_t unterminated[64];
    // The name field holds 32 bytes and the last is needed for the terminator, so 31 characters
    // remain.
    std::memset(unterminated, 'A', 64);
    EXPECT_EQ(std::strlen(SoundChannelRecord::ReadFrom(unterminated).name), 31u);
    std::string long_name(30, 'x');
    long_name += "\x83\x41";  // a two-byte character at bytes 30 and 31
    // The name is 32 bytes long and only 31 fit. A plain cut would keep the first half of the last
    // character, so the whole character is dropped and 30 bytes are left.
    r.SetName(long_name.c_str());
    EXPECT_EQ(std::string(r.name), std::string(30, 'x'));
}

}  // namespace
