// The scenario's sound commands, the system channels and voices, and restoring channels
// from saved records, checked on what the mixer played.
#include <cstring>

#include "sound_channel_fixture.h"

namespace {

using namespace game;
using sound_channel_test::ConstantWave;
using sound_channel_test::kToneRms;
using sound_channel_test::SoundChannelTest;
using sound_channel_test::ToneOgg;

// Looks at the record in its written form of 64 bytes, so the name and the eight number fields are
// covered at once and a single leftover byte makes the answer false. The buffer has to be as long
// as what WriteTo fills in.
bool AllZero(const SoundChannelRecord& r) {
    uint8_t bytes[64];
    r.WriteTo(bytes);
    for (uint8_t b : bytes)
        if (b) return false;
    return true;
}

// The same command both pauses and resumes, and its keyword is matched without regard to case. The
// channel and its record have to change together: while paused, playing is 0 and paused is 1 in
// the record.
TEST_F(SoundChannelTest, PauseGivenTwicePausesAndResumesWhereItStopped) {
    m_files["se.wav"] = ConstantWave(3.0);
    m_channels->SoundPlay(3, "se.wav", "", 0);
    CSoundProcess* c = m_channels->ScriptChannel(3);
    RunFor(300);
    m_channels->SoundRun(3, "Pause", "", 0);
    EXPECT_TRUE(c->IsPaused());
    EXPECT_FALSE(c->IsPlaying());
    EXPECT_EQ(m_channels->Records()[3].playing, 0);
    EXPECT_EQ(m_channels->Records()[3].paused, 1);
    const uint32_t paused = Now();
    RunFor(300);
    // The range starts one past the command, so sound played up to the pause is not counted
    // against it.
    EXPECT_EQ(Peak(paused + 1, Now()), 0);

    m_channels->SoundRun(3, "PAUSE", "", 0);
    EXPECT_TRUE(c->IsPlaying());
    EXPECT_EQ(m_channels->Records()[3].playing, 1);
    EXPECT_EQ(m_channels->Records()[3].paused, 0);
    const uint32_t resumed = Now();
    RunFor(300);
    EXPECT_EQ(Peak(resumed + 1, Now()), 8000);
    // 2.7 s were left: a sound started again from the beginning would still play at 2.8 s.
    RunFor(2300);
    // 300 + 300 + 2300 = 2900 ms of the 3000 have been played here, the pause not counted, so 100
    // ms remain. The next 200 ms go past the end.
    EXPECT_TRUE(c->IsPlaying());
    RunFor(200);
    EXPECT_FALSE(c->IsPlaying());
}

// A stop without a fade releases the sound and its file name, so a later Play has nothing to
// start. A stop with a fade behaves differently: it keeps the sound, paused.
TEST_F(SoundChannelTest, StopWithoutFadeSilencesAndEmptiesTheChannel) {
    m_files["se.wav"] = ConstantWave(2.0);
    m_channels->SoundPlay(2, "se.wav", "", 0);
    RunFor(100);
    m_channels->SoundRun(2, "stop", "", 0);
    const uint32_t stopped = Now();
    CSoundProcess* c = m_channels->ScriptChannel(2);
    EXPECT_FALSE(c->HasSound());
    EXPECT_EQ(c->GetFileName()[0], 0);
    EXPECT_EQ(m_channels->Records()[2].playing, 0);
    EXPECT_EQ(m_channels->Records()[2].paused, 0);
    RunFor(300);
    // Shows that the channel was audible right up to the stop; without this the silence checked
    // next would prove nothing.
    EXPECT_GT(Peak(stopped - 50, stopped), 0);
    EXPECT_EQ(Peak(stopped + 1, Now()), 0);
    // Nothing is left to play.
    m_channels->SoundRun(2, "Play", "", 0);
    EXPECT_FALSE(c->IsPlaying());
}

// SoundMute and the options write the same kind mute on the channel, so whichever came last
// decides what is heard. The record holds only the script's switch and is not touched by
// ApplyOptionVolumes.
TEST_F(SoundChannelTest, MuteSwitchesAndTheOptionsThatOverrideThem) {
    m_files["v.wav"] = ConstantWave(3.0);
    m_channels->SoundPlay(4, "v.wav", "", 0);
    CSoundProcess* c = m_channels->ScriptChannel(4);
    struct Step {
        const char* name;
        std::function<void()> act;
        bool heard;
    };
    // Each step starts from the state the one before it left, so the order matters. The eight
    // steps take 100 ms each, 800 ms in all, which the 3 s wave has to outlast.
    const Step steps[] = {
        {"playing", [] {}, true},
        {"SoundMute ON", [&] { m_channels->SoundMute(4, "on"); }, false},
        {"the options set the kind mute again", [&] { m_channels->ApplyOptionVolumes(); }, true},
        {"voice setting 0 muted",
         [&] {
             // Channel 4 takes voice setting 0, that is its number less 4. The changed option
             // reaches the channel through the ApplyOptionVolumes call that follows.
             m_options.voice_mute[0] = 1;
             m_channels->ApplyOptionVolumes();
         },
         false},
        {"unmuted",
         [&] {
             m_options.voice_mute[0] = 0;
             m_channels->ApplyOptionVolumes();
         },
         true},
        {"master mute",
         [&] {
             m_options.master_mute = 1;
             m_channels->ApplyOptionVolumes();
         },
         false},
        {"master mute off, panic on",
         [&] {
             // Master mute is lifted in the same step that sets panic, so the silence can only
             // come from panic.
             m_options.master_mute = 0;
             m_options.panic = true;
             m_channels->ApplyOptionVolumes();
         },
         false},
        {"panic off",
         [&] {
             m_options.panic = false;
             m_channels->ApplyOptionVolumes();
         },
         true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        const uint32_t from = Now();
        RunFor(100);
        EXPECT_EQ(Peak(from + 1, Now()), s.heard ? 8000 : 0);
    }
    EXPECT_EQ(m_channels->Records()[4].mute, 1);  // the record keeps the script's switch
    // OFF clears the record's switch and the channel's kind mute together.
    m_channels->SoundMute(4, "OFF");
    EXPECT_EQ(m_channels->Records()[4].mute, 0);
    EXPECT_EQ(c->GetKindMute(), 0);
}

TEST_F(SoundChannelTest, PanAndLoopKeywords) {
    m_files["se.wav"] = ConstantWave(2.0);
    struct Case {
        const char* keyword;
        int pan;
        bool left_heard, right_heard;
    };
    // Pan runs from -10000, left side only, to 10000, right side only; at 0 both sides are heard.
    // The mixed spelling of the keywords shows that case does not matter.
    const Case cases[] = {{"Left", -10000, true, false}, {"RIGHT", 10000, false, true}, {"Centre", 0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        m_channels->SoundPlay(3, "se.wav", "", 0);
        m_channels->SoundDir(3, c.keyword);
        EXPECT_EQ(m_channels->Records()[3].pan, c.pan);
        const uint32_t from = Now();
        RunFor(100);
        // The last argument of Rms picks the side, 0 for left and 1 for right. A side that is
        // heard lies far above 1000, as the wave peaks at 8000.
        EXPECT_EQ(Rms(from + 1, Now(), 0) > 1000, c.left_heard);
        EXPECT_EQ(Rms(from + 1, Now(), 1) > 1000, c.right_heard);
    }
    // The pan holds for the next sound the channel loads.
    m_channels->SoundDir(3, "left");
    // SoundLoad puts a new sound in the channel and no SoundDir follows, so the silent right side
    // below depends on the stored pan being applied to that new sound.
    m_channels->SoundLoad(3, "se.wav");
    m_channels->SoundRun(3, "Play", "", 0);
    const uint32_t from = Now();
    RunFor(100);
    EXPECT_LT(Rms(from + 1, Now(), 1), 10);

    // Channel 2 has no sound in this test: the loop switch is stored in the channel and in the
    // record even when nothing is loaded.
    m_channels->SoundLoop(2, "off");
    EXPECT_EQ(m_channels->Records()[2].loop, 0);
    EXPECT_EQ(m_channels->ScriptChannel(2)->GetLoopFlag(), 0);
    m_channels->SoundLoop(2, "yes");
    EXPECT_EQ(m_channels->Records()[2].loop, 1);
    EXPECT_EQ(m_channels->ScriptChannel(2)->GetLoopFlag(), 1);
}

// A loop position makes a stream repeat even with the loop switch off, whether it was given before
// loading or during play. All the streams last 2 s and the test runs for 5 s, so only those that
// went back can still be playing.
TEST_F(SoundChannelTest, LoopPositionMakesANonLoopingStreamGoOn) {
    m_files["short.ogg"] = ToneOgg(2.0);
    // Given a loop position, loaded, then started without looping.
    m_channels->SoundLoopPos(0, 1000);
    m_channels->SoundLoad(0, "short.ogg");
    m_channels->SoundLoop(0, "OFF");
    m_channels->SoundRun(0, "Play", "", 0);
    EXPECT_EQ(m_channels->Records()[0].loop_position, 1000);
    // IsLooping answers 1 although the switch was set to OFF, because it takes the loop position
    // into account; GetLoopFlag is the call that reports the switch.
    EXPECT_EQ(m_channels->ScriptChannel(0)->IsLooping(), 1);
    // Started without looping, then given a loop position while it plays.
    m_channels->SoundLoop(1, "OFF");
    m_channels->SoundPlay(1, "short.ogg", "", 0);
    m_channels->SoundLoopPos(1, 1000);
    // The same stream without a loop position ends.
    m_channels->PlaySystemSound(0, "short.ogg", 0, 0);
    RunFor(5000);
    EXPECT_TRUE(m_channels->ScriptChannel(0)->IsPlaying());
    EXPECT_TRUE(m_channels->ScriptChannel(1)->IsPlaying());
    EXPECT_FALSE(m_channels->IsSystemSoundPlaying(0));
    // Two channels of the same tone in step: twice the level of one.
    EXPECT_NEAR(Rms(Now() - 500, Now()), 2 * kToneRms, kToneRms * 0.1);

    // Position 0 means no loop position. The mode is cleared, and IsLooping falls back to the
    // switch, which is still OFF.
    m_channels->SoundLoopPos(0, 0);
    EXPECT_EQ(m_channels->ScriptChannel(0)->GetLoopPositionMode(), 0);
    EXPECT_EQ(m_channels->ScriptChannel(0)->IsLooping(), 0);
    EXPECT_EQ(m_channels->Records()[0].loop_position, 0);
}

TEST_F(SoundChannelTest, InitAllEmptiesEveryChannelAndClearsTheRecords) {
    m_files["bgm.ogg"] = ToneOgg(2.0);
    m_files["se.wav"] = ConstantWave(1.0);
    for (int n = 0; n < 10; ++n) {
        // Channels 0 and 1 get the music file and the others the effect. Pan and volume are then
        // set as well, so that clearing has to reach more of the record than its name and playing
        // state.
        m_channels->SoundPlay(n, n <= 1 ? "bgm.ogg" : "se.wav", "", 0);
        m_channels->SoundDir(n, "Left");
        m_channels->SoundVolume(n, -100, std::nullopt);
    }
    // Clearing channel 5 must leave its neighbour alone, so channel 4 is checked for both its
    // sound and its record.
    m_channels->SoundInit("5", 5);
    EXPECT_FALSE(m_channels->ScriptChannel(5)->HasSound());
    EXPECT_TRUE(AllZero(m_channels->Records()[5]));
    EXPECT_TRUE(m_channels->ScriptChannel(4)->HasSound());
    EXPECT_FALSE(AllZero(m_channels->Records()[4]));

    // With "all" the number is not used to pick a channel: 0 is passed, yet all ten are emptied.
    m_channels->SoundInit("all", 0);
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(m_channels->ScriptChannel(n)->HasSound());
        EXPECT_TRUE(AllZero(m_channels->Records()[n]));
    }
    const uint32_t from = Now();
    RunFor(100);
    EXPECT_EQ(Peak(from + 1, Now()), 0);
}

TEST_F(SoundChannelTest, VoicesStopAtThePageAdvanceAndOnlyNonLoopingOnesCount) {
    m_files["v.wav"] = ConstantWave(1.0);
    m_channels->SoundPlay(5, "v.wav", "", 0);
    EXPECT_EQ(m_channels->IsVoicePlaying(), 1);
    EXPECT_EQ(m_voice_names[1], "v.wav");  // the backlog page's voice slot 5 - 4
    RunFor(100);
    // The voice has played only 100 ms of its 1 s, so the silence that follows is due to
    // StopVoices and not to the voice's own end.
    m_channels->StopVoices();
    const uint32_t stopped = Now();
    EXPECT_EQ(m_channels->IsVoicePlaying(), 0);
    RunFor(100);
    EXPECT_EQ(Peak(stopped + 1, Now()), 0);

    m_channels->SoundLoop(6, "ON");  // kept through SoundPlay's reset
    m_channels->SoundPlay(6, "v.wav", "", 0);
    EXPECT_TRUE(m_channels->ScriptChannel(6)->IsPlaying());
    // Channel 6 is playing but loops, so it does not count as a voice in progress. If it did,
    // IsVoicePlaying would stay 1 for as long as the loop runs.
    EXPECT_EQ(m_channels->IsVoicePlaying(), 0);

    m_channels->SoundPlay(9, "v.wav", "", 0);
    EXPECT_EQ(m_channels->IsVoicePlaying(), 1);
    EXPECT_EQ(m_voice_names.count(5), 0u);  // channel 9 has no backlog slot
    RunFor(1100);                           // the voice has ended by itself
    EXPECT_EQ(m_channels->IsVoicePlaying(), 0);
    // More than 1 s has passed, so the looping voice has repeated and still plays after the one on
    // channel 9 has ended.
    EXPECT_TRUE(m_channels->ScriptChannel(6)->IsPlaying());
}

TEST_F(SoundChannelTest, ReplayVoicesPlaysTheBacklogPagesVoicesWithTheOptions) {
    m_files["a.ogg"] = ToneOgg(1.0);
    m_files["c.ogg"] = ToneOgg(1.0);
    m_voice_names = {{0, "a.ogg"}, {2, "c.ogg"}};
    // ApplyOptionVolumes is not called after this change, so the kind mute found on channel 6
    // below has to be set by ReplayVoices itself.
    m_options.voice_mute[2] = 1;
    m_channels->ReplayVoices();
    for (int n = 4; n < 10; ++n) {
        SCOPED_TRACE(n);
        // Backlog slot k plays on channel k + 4, so slots 0 and 2 start channels 4 and 6. A muted
        // voice is still started and runs silently.
        EXPECT_EQ(m_channels->ScriptChannel(n)->IsPlaying(), n == 4 || n == 6);
    }
    EXPECT_EQ(m_channels->ScriptChannel(6)->GetKindMute(), 1);
    const uint32_t from = Now();
    RunFor(300);
    EXPECT_NEAR(Rms(from + 1, Now()), kToneRms, kToneRms * 0.05);  // channel 4 alone is heard
}

TEST_F(SoundChannelTest, RestoringSavedRecords) {
    m_files["bgm.ogg"] = ToneOgg(2.0);
    m_files["v.ogg"] = ToneOgg(1.0);
    // Fills in the name and the state switches only; volume, pan and loop position keep the values
    // a new record starts with.
    auto record = [](const char* name, int playing, int paused, int loop, int faded_out) {
        SoundChannelRecord r;
        r.SetName(name);
        r.playing = playing;
        r.paused = paused;
        r.loop = loop;
        r.faded_out = faded_out;
        return r;
    };
    // Channel 4 plays before the load; an empty record only pauses it.
    m_channels->SoundPlay(4, "v.ogg", "", 0);
    m_channels->RestoreSoundChannel(SoundChannelRecord{}, 4);
    EXPECT_TRUE(m_channels->ScriptChannel(4)->IsPaused());

    SoundChannelRecord music = record("bgm.ogg", 1, 0, 1, 0);
    music.volume = -2000;
    music.pan = -10000;
    music.loop_position = 500;
    // The records differ in what decides the outcome. Channel 1 has both playing and paused set,
    // and paused wins. Channel 2 is an effect that loops and so is started, though faded out,
    // while channel 3 does not loop and is only loaded.
    m_channels->RestoreSoundChannel(music, 0);
    m_channels->RestoreSoundChannel(record("bgm.ogg", 1, 1, 1, 0), 1);
    m_channels->RestoreSoundChannel(record("v.ogg", 1, 0, 1, 1), 2);
    m_channels->RestoreSoundChannel(record("v.ogg", 1, 0, 0, 0), 3);  // an effect: not replayed
    m_channels->RestoreSoundChannel(record("gone.ogg", 1, 0, 1, 0), 7);

    CSoundProcess* c0 = m_channels->ScriptChannel(0);
    EXPECT_TRUE(c0->IsPlaying());
    EXPECT_EQ(c0->GetScriptVolume(), -2000);
    EXPECT_EQ(c0->GetPan(), -10000);
    EXPECT_EQ(c0->GetLoopPositionMode(), 1);
    EXPECT_EQ(c0->GetLoopPosition(), 500);
    // The record is kept byte for byte as it was restored, so restoring does not alter what the
    // channel reports as its saved state.
    EXPECT_EQ(std::memcmp(&m_channels->Records()[0], &music, 64), 0);
    EXPECT_TRUE(m_channels->ScriptChannel(1)->IsPaused());
    EXPECT_TRUE(m_channels->ScriptChannel(2)->IsPlaying());
    // The faded-out state comes back as a silent fade factor, and one silent factor brings the
    // combined volume to -10000 whatever the others are.
    EXPECT_EQ(m_channels->ScriptChannel(2)->ComputeVolume(), -10000);
    CSoundProcess* c3 = m_channels->ScriptChannel(3);
    EXPECT_TRUE(c3->HasSound());
    EXPECT_FALSE(c3->IsPlaying());
    EXPECT_FALSE(m_channels->ScriptChannel(7)->HasSound());
    // The file cannot be loaded and the channel stays empty, yet the record still takes the saved
    // name.
    EXPECT_EQ(std::string(m_channels->Records()[7].name), "gone.ogg");

    Frame();  // the faded-out channel's fade ends at its first update
    EXPECT_FALSE(m_channels->ScriptChannel(2)->IsFading());
    EXPECT_FALSE(Linked(m_channels->ScriptChannel(2)));
    // The other channels add nothing: 1 and 4 are paused, 2 is faded to silence, 3 was loaded but
    // not started, and 7 is empty.
    const uint32_t from = Now();
    RunFor(300);
    // Only channel 0 is heard, at -2000 (a tenth), on the left.
    EXPECT_NEAR(Rms(from + 1, Now(), 0), kToneRms * 0.1, kToneRms * 0.01);
    EXPECT_LT(Rms(from + 1, Now(), 1), 5);
}

TEST_F(SoundChannelTest, SystemChannelServices) {
    m_files["select1.ogg"] = ToneOgg(0.5);
    m_files["title.ogg"] = ToneOgg(4.0);
    // The click sound takes system channel 2 and does not loop, as the checks below show.
    m_channels->PlayClickSound();
    EXPECT_EQ(m_reads.back(), "select1.ogg@2");
    EXPECT_EQ(m_channels->IsSystemSoundPlaying(2), 1);
    EXPECT_EQ(m_channels->SystemChannel(2)->GetLoopFlag(), 0);

    // The last argument is the fade-in time. The fade starts at -10000 and needs the channel in
    // the task list to advance; 1500 ms later it has reached 0.
    EXPECT_EQ(m_channels->PlaySystemSound(0, "title.ogg", 1, 1000), 1);
    CSoundProcess* title = m_channels->SystemChannel(0);
    EXPECT_TRUE(Linked(title));
    EXPECT_EQ(title->GetFadeVolume(), -10000);
    RunFor(1500);
    EXPECT_EQ(title->GetFadeVolume(), 0);
    // The decoder's position: what has been played and the second the ring holds ahead.
    EXPECT_GT(m_channels->GetSystemSoundTime(0), 1500);
    // 1500 ms played and about 1000 ms decoded ahead make 2500, so the limit leaves 100 ms to
    // spare.
    EXPECT_LE(m_channels->GetSystemSoundTime(0), 2600);
    EXPECT_EQ(m_channels->TogglePauseSystemSound(0), 1);
    EXPECT_EQ(m_channels->IsSystemSoundPaused(0), 1);
    // The result is 1 for pausing and for resuming alike: it tells that the call worked, not which
    // state the channel is in now.
    EXPECT_EQ(m_channels->TogglePauseSystemSound(0), 1);
    EXPECT_EQ(m_channels->IsSystemSoundPlaying(0), 1);

    // A stop with a fade ends in a paused channel that still holds its sound. It takes the second
    // stop, with time 0, to release it, after which the reported time is 0.
    EXPECT_EQ(m_channels->StopSystemSound(0, 500), 1);
    RunFor(600);
    EXPECT_EQ(m_channels->IsSystemSoundPaused(0), 1);
    EXPECT_TRUE(title->HasSound());
    EXPECT_EQ(m_channels->StopSystemSound(0, 0), 1);
    EXPECT_FALSE(title->HasSound());
    EXPECT_EQ(m_channels->GetSystemSoundTime(0), 0);

    // System channel numbers end at 8. A number outside the range is answered with 0 and no
    // channel is touched.
    EXPECT_EQ(m_channels->PlaySystemSound(9, "title.ogg", 0, 0), 0);
    EXPECT_EQ(m_channels->StopSystemSound(-1, 0), 0);
    EXPECT_EQ(m_channels->IsSystemSoundPlaying(9), 0);
}

TEST_F(SoundChannelTest, BadFilesAndChannelNumbers) {
    m_files["se.wav"] = ConstantWave(1.0);
    // The data opens like an Ogg stream but nothing valid follows, so the failure comes from the
    // contents and not from the file name.
    m_files["bad.ogg"] = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
    m_files["empty.wav"] = {};
    CSoundProcess* c = m_channels->ScriptChannel(3);
    m_channels->SoundPlay(3, "se.wav", "", 0);
    // A file that cannot be read leaves the sound as it was.
    EXPECT_EQ(c->LoadSound("missing.wav", CSoundProcess::kStatic), 1);
    EXPECT_TRUE(c->IsPlaying());
    EXPECT_STREQ(c->GetFileName(), "se.wav");
    // A file that is no sound leaves the channel empty.
    for (const char* name : {"bad.ogg", "empty.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(c->LoadSound(name, CSoundProcess::kStatic), 0);
        EXPECT_FALSE(c->HasSound());
        // Channel 3 tries the bad data as a static sound and channel 0 as a stream, here with a
        // fade asked for as well. The frames run afterwards cover the updates that follow a failed
        // start.
        m_channels->SoundPlay(0, name, "ON", 100);  // streaming
        EXPECT_FALSE(m_channels->ScriptChannel(0)->HasSound());
        RunFor(200);
    }
    // Commands on an empty channel change only the stored values.
    m_channels->SoundRun(3, "Play", "ON", 100);
    m_channels->SoundRun(3, "Pause", "", 0);
    m_channels->SoundFade(3, "Out", 100);
    m_channels->SoundVolume(3, -20000, std::nullopt);
    // The volume asked for, -20000, is held at the lower limit of -10000, and is stored although
    // no sound is loaded.
    EXPECT_EQ(c->GetScriptVolume(), -10000);
    RunFor(200);

    // This has to be a copy, not a reference, or the comparison at the end would set the records
    // against themselves.
    const auto before = m_channels->Records();
    // One below the first channel, one past the last, which is 9, and one far outside. Each
    // command has to ignore such a number by itself, so a new command that takes a channel belongs
    // in this loop.
    for (int n : {-1, 10, 1000}) {
        m_channels->SoundInit("", n);
        m_channels->SoundPlay(n, "se.wav", "", 0);
        m_channels->SoundRun(n, "Play", "", 0);
        m_channels->SoundLoad(n, "se.wav");
        m_channels->SoundLoop(n, "OFF");
        m_channels->SoundDir(n, "Left");
        m_channels->SoundMute(n, "ON");
        m_channels->SoundVolume(n, -100, 10);
        m_channels->SoundLoopPos(n, 100);
        m_channels->SoundFade(n, "In", 10);
        m_channels->RestoreSoundChannel(SoundChannelRecord{}, n);
    }
    EXPECT_EQ(std::memcmp(before.data(), m_channels->Records().data(), sizeof before), 0);
}

}  // namespace
