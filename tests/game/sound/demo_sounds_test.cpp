// The sample game's generated sounds: every one decodes and plays on a channel, the music
// goes on at its loop position, and the build gives the same bytes every time.
#include "sound_art.h"

#include "sound_channel_fixture.h"

namespace {

using namespace game;
using sound_channel_test::SoundChannelTest;

// Runs the generated sounds through the fixture's channels and device. Its set-up puts them into
// the in-memory file table, where the channels find them by name as they would find packed files.
class DemoSoundsTest : public SoundChannelTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as it creates the device and the channels. Its read hook
        // looks into m_files at each call, so files added afterwards are still found.
        SoundChannelTest::SetUp();
        // Generated once and shared by the tests of this process. Each test fills its own table
        // with copies, as the fixture is built anew for every test.
        static const std::vector<demo_builder::GeneratedAsset> sounds = [] {
            std::vector<demo_builder::GeneratedAsset> a;
            demo_builder::AddDemoSounds(a);
            return a;
        }();
        for (const auto& s : sounds) {
            EXPECT_EQ(s.slot, 2) << s.cp932_name;
            m_files[s.cp932_name] = s.bytes;
        }
    }
};

TEST_F(DemoSoundsTest, EverySoundPlaysWhole) {
    const char* names[] = {"bgm01.ogg",    "title.ogg",    "select1.ogg",  "se_chime.wav",   "se_knock.wav",
                           "bgm02.ogg",    "bgm03.ogg",    "se_rain.ogg",  "se_thunder.wav", "haru_001.ogg",
                           "haru_002.ogg", "haru_003.ogg", "haru_101.ogg", "haru_102.ogg",   "haru_103.ogg",
                           "haru_104.ogg", "haru_105.ogg", "haru_106.ogg", "haru_107.ogg",   "haru_108.ogg",
                           "haru_109.ogg", "aki_001.mp3",  "aki_002.mp3",  "aki_101.mp3",    "aki_102.mp3",
                           "aki_103.mp3",  "aki_104.mp3",  "aki_105.mp3",  "aki_106.mp3",    "aki_107.mp3",
                           "aki_108.mp3",  "aki_109.mp3",  "haru_110.ogg", "haru_111.ogg",   "haru_112.ogg",
                           "haru_113.ogg", "haru_114.ogg", "aki_110.mp3",  "aki_111.mp3",    "aki_112.mp3",
                           "aki_113.mp3",  "aki_114.mp3",  "aki_115.mp3"};
    // Equal counts, together with the lookup of each name below, also show that no sound was
    // generated that the list does not name.
    ASSERT_EQ(m_files.size(), std::size(names));
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // This has to stop the test before the indexing below, which would insert an empty file
        // for an unknown name.
        ASSERT_EQ(m_files.count(name), 1u);
        engine::CSoundBuffer buffer;
        const auto& bytes = m_files[name];
        ASSERT_EQ(buffer.CreateStaticSoundBuffer(engine::CSoundManager::GetDevice(), bytes.data(),
                                                 static_cast<uint32_t>(bytes.size())),
                  0);
        const auto pcm = sound_test::ReadBufferSamples(*buffer.GetDirectSoundBuffer());
        const auto& f = buffer.GetDirectSoundBuffer()->format();
        // The samples of all channels are counted together, so 88200 samples of stereo at 44100 Hz
        // last one second.
        const double seconds = double(pcm.size()) / f.channels / f.samples_per_sec;
        EXPECT_GT(seconds, 0.1);
        EXPECT_LT(seconds, 13.0);
        int peak = 0;
        for (int16_t s : pcm) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 3000);  // clearly audible
    }
}

TEST_F(DemoSoundsTest, TheMusicGoesOnAtItsLoopPositionAndTheVoicesEnd) {
    for (const char* music : {"bgm01.ogg", "bgm02.ogg", "bgm03.ogg"}) {
        SCOPED_TRACE(music);
        m_channels->SoundLoad(0, music);
        m_channels->SoundLoopPos(0, 4000);
        m_channels->SoundRun(0, "Play", "", 0);
        m_channels->SoundPlay(5, "aki_001.mp3", "", 0);
        EXPECT_EQ(m_channels->IsVoicePlaying(), 1);
        // Voices are not looped, so 12 seconds must be enough for this one to end while the music
        // goes on.
        RunFor(12000);
        EXPECT_EQ(m_channels->IsVoicePlaying(), 0);
        RunFor(3000);
        EXPECT_TRUE(m_channels->ScriptChannel(0)->IsPlaying());
        // The window covers about seconds 13 to 15 after the start. The voice has ended, and no
        // sound lasts 13 seconds, so what is heard here is music that has already looped.
        EXPECT_GT(Rms(Now() - 2000, Now()), 500);
        // All three tracks use one fixture, so channel 0 is initialised again before the next one
        // is loaded.
        m_channels->SoundInit("0", 0);
    }
}

TEST(DemoSounds, TheSameBytesEveryBuild) {
    std::vector<demo_builder::GeneratedAsset> a, b;
    demo_builder::AddDemoSounds(a);
    demo_builder::AddDemoSounds(b);
    // The loop indexes b with the size of a, so different sizes have to end the test here.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].bytes, b[i].bytes) << a[i].cp932_name;
}

}  // namespace
