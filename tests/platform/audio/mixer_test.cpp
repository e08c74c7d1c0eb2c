// The software mixer: gains, resampling, looping and the end, locks, controls, loss.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/audio/mixer.h"

namespace platform {
namespace {

// Drives a Mixer directly, with no sound device: a test creates buffers, fills them through Write,
// starts them with play and pulls output through Mix. The output is interleaved stereo, so out[2 *
// n] is the left and out[2 * n + 1] the right sample of frame n. Expected values are worked out
// from the buffer contents, the gains and the 44100 Hz output rate. Buffer positions count bytes,
// so frame counts are multiplied by the frame size.
constexpr uint32_t kAll = kBufferCtrlVolume | kBufferCtrlPan | kBufferCtrlFrequency;

// Fills the whole buffer, so bytes must be exactly as long as the buffer. A failed ASSERT leaves
// only this helper, not the test that called it.
void Write(AudioBuffer& b, const std::vector<uint8_t>& bytes) {
    LockedRegion r;
    ASSERT_EQ(b.lock(0, 0, r, LockWhole::Yes), kAudioOk);
    ASSERT_EQ(r.bytes1, bytes.size());
    std::memcpy(r.part1, bytes.data(), bytes.size());
    ASSERT_EQ(b.unlock(r), kAudioOk);
}

std::vector<uint8_t> Constant16(uint32_t frames, int channels, int16_t value) {
    std::vector<uint8_t> v;
    for (uint32_t i = 0; i < frames * channels; ++i) {
        v.push_back(static_cast<uint8_t>(value));
        v.push_back(static_cast<uint8_t>(value >> 8));
    }
    return v;
}

// Consecutive calls on one mixer continue from where the buffers stopped, since mixing is what
// moves their positions here.
std::vector<int16_t> Mix(Mixer& m, uint32_t frames) {
    std::vector<int16_t> out(frames * 2);
    m.mix(out.data(), frames);
    return out;
}

struct GainCase {
    const char* name;
    int32_t volume, pan;
    int left, right;  // 10000 scaled by 10^(dB/20) on each side, worked out by hand
};
// Volume and pan are in hundredths of a decibel and add up. In the last row the left side loses 20
// + 20 dB, so 10000 becomes 100, while the right loses only the volume's 20 dB and becomes 1000.
constexpr GainCase kGainCases[] = {
    {"full", 0, 0, 10000, 10000},
    {"-6 dB", -600, 0, 5012, 5012},  // 10^(-0.3) = 0.50119
    {"silent", -10000, 0, 0, 0},
    {"pan left 20 dB", 0, -2000, 10000, 1000},  // the right side loses 20 dB
    {"pan right fully", 0, 10000, 0, 10000},
    {"-20 dB and pan right 20 dB", -2000, 2000, 100, 1000},
};

TEST(Mixer, VolumeAndPanScaleEachSide) {
    for (const auto& c : kGainCases) {
        SCOPED_TRACE(c.name);
        Mixer m;
        auto b = m.create_buffer(MakePcmFormat(2, 44100, 16), 64 * 4, kAll);
        ASSERT_TRUE(b);
        Write(*b, Constant16(64, 2, 10000));
        ASSERT_EQ(b->set_volume(c.volume), kAudioOk);
        ASSERT_EQ(b->set_pan(c.pan), kAudioOk);
        ASSERT_EQ(b->play(PlayLooping::Yes), kAudioOk);
        // 100 frames from a 64-frame buffer also take the gains across the loop point.
        const auto out = Mix(m, 100);
        for (int i = 0; i < 100; ++i) {
            EXPECT_NEAR(out[2 * i], c.left, 1);
            EXPECT_NEAR(out[2 * i + 1], c.right, 1);
        }
    }
}

TEST(Mixer, SumsBuffersAndClips) {
    Mixer m;
    auto a = m.create_buffer(MakePcmFormat(2, 44100, 16), 16 * 4, kAll);
    auto b = m.create_buffer(MakePcmFormat(2, 44100, 16), 16 * 4, kAll);
    Write(*a, Constant16(16, 2, 20000));
    Write(*b, Constant16(16, 2, 20000));
    a->play(PlayLooping::Yes);
    b->play(PlayLooping::Yes);
    const auto out = Mix(m, 8);
    // 20000 + 20000 = 40000 must stop at the 16-bit maximum; plain wrapping would give -25536.
    EXPECT_EQ(out[0], 32767);
    b->set_volume(-10000);
    EXPECT_EQ(Mix(m, 8)[0], 20000);
}

TEST(Mixer, ResamplesLowerRatesAndOtherWidths) {
    // 22050 Hz mono ramp s[i] = 100 i: every other output frame falls halfway between two.
    Mixer m;
    auto b = m.create_buffer(MakePcmFormat(1, 22050, 16), 50 * 2, kAll);
    std::vector<uint8_t> ramp;
    for (int i = 0; i < 50; ++i) {
        ramp.push_back(static_cast<uint8_t>(100 * i));
        ramp.push_back(static_cast<uint8_t>((100 * i) >> 8));
    }
    Write(*b, ramp);
    b->play(PlayLooping::No);
    // At half the output rate, 40 output frames use up only 20 of the 50 source frames, so the end
    // plays no part. Frame 3 lies between s[1] = 100 and s[2] = 200 and gives 150, which is 50 *
    // 3. The mono sample goes to both sides.
    const auto out = Mix(m, 40);
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(out[2 * n], 50 * n) << n;
        EXPECT_EQ(out[2 * n + 1], 50 * n) << n;
    }

    // Unsigned 8-bit: 0x80 is silence, each step is 256 in 16 bits.
    Mixer m8;
    auto b8 = m8.create_buffer(MakePcmFormat(1, 44100, 8), 4, kAll);
    Write(*b8, {0x80, 0x81, 0x7F, 0xFF});
    b8->play(PlayLooping::No);
    const auto o8 = Mix(m8, 4);
    EXPECT_EQ(o8[0], 0);
    EXPECT_EQ(o8[2], 256);
    EXPECT_EQ(o8[4], -256);
    EXPECT_EQ(o8[6], 127 * 256);
}

TEST(Mixer, FrequencyChangesTheSpeed) {
    Mixer m;
    auto b = m.create_buffer(MakePcmFormat(2, 44100, 16), 1000 * 4, kAll);
    ASSERT_EQ(b->set_frequency(88200), kAudioOk);
    b->play(PlayLooping::Yes);
    Mix(m, 50);
    uint32_t play = 0;
    b->get_current_position(&play, nullptr);
    // 88200 Hz is twice the output rate, so 50 output frames advance the buffer by 100 frames of 4
    // bytes.
    EXPECT_EQ(play, 100u * 4);
    EXPECT_EQ(b->set_frequency(99), kAudioInvalidParam);
    EXPECT_EQ(b->set_frequency(0), kAudioOk);
}

TEST(Mixer, NonLoopingBufferStopsAtItsEndAndLoopingWraps) {
    Mixer m;
    auto once = m.create_buffer(MakePcmFormat(2, 44100, 16), 10 * 4, kAll);
    auto loop = m.create_buffer(MakePcmFormat(2, 44100, 16), 10 * 4, kAll);
    Write(*once, Constant16(10, 2, 1000));
    Write(*loop, Constant16(10, 2, 10));
    once->play(PlayLooping::No);
    loop->play(PlayLooping::Yes);
    const auto out = Mix(m, 25);
    // Frames 0 to 9 hold both buffers, 1000 + 10; from frame 10 on only the looping one is left.
    for (int n = 0; n < 25; ++n) EXPECT_EQ(out[2 * n], n < 10 ? 1010 : 10) << n;
    // play starts at 1 so that the 0 expected below must have been written by the call.
    uint32_t status = 0, play = 1;
    once->get_status(status);
    once->get_current_position(&play, nullptr);
    EXPECT_EQ(status & kBufferStatusPlaying, 0u);
    EXPECT_EQ(play, 0u);
    loop->get_current_position(&play, nullptr);
    // 25 frames over a 10-frame loop leave the position at frame 5, byte 20.
    EXPECT_EQ(play, 5u * 4);
}

TEST(Mixer, LockWrapsInTwoPartsAndUnlockCommits) {
    Mixer m;
    auto b = m.create_buffer(MakePcmFormat(2, 44100, 16), 100, kAll);
    LockedRegion r;
    // 40 bytes from offset 80 of a 100-byte buffer: part1 covers bytes 80 to 99 and part2 goes on
    // at bytes 0 to 19.
    ASSERT_EQ(b->lock(80, 40, r, LockWhole::No), kAudioOk);
    ASSERT_EQ(r.bytes1, 20u);
    ASSERT_EQ(r.bytes2, 20u);
    ASSERT_NE(r.part2, nullptr);
    LockedRegion second;
    EXPECT_EQ(b->lock(0, 4, second, LockWhole::No), kAudioInvalidCall);  // one lock at a time
    std::memset(r.part1, 0x11, r.bytes1);
    std::memset(r.part2, 0x22, r.bytes2);
    ASSERT_EQ(b->unlock(r), kAudioOk);
    // Locking the whole buffer shows where each part landed; bytes 20 to 79 were outside the first
    // lock and are still zero.
    ASSERT_EQ(b->lock(0, 0, r, LockWhole::Yes), kAudioOk);
    EXPECT_EQ(r.part1[0], 0x22);
    EXPECT_EQ(r.part1[19], 0x22);
    EXPECT_EQ(r.part1[20], 0x00);
    EXPECT_EQ(r.part1[79], 0x00);
    EXPECT_EQ(r.part1[80], 0x11);
    EXPECT_EQ(r.part1[99], 0x11);
    b->unlock(r);
    // Only a length within the buffer may wrap: an offset equal to the size, or a length one byte
    // above it, is refused.
    EXPECT_EQ(b->lock(100, 4, r, LockWhole::No), kAudioInvalidParam);
    EXPECT_EQ(b->lock(0, 101, r, LockWhole::No), kAudioInvalidParam);
}

TEST(Mixer, RefusesWhatItCannotPlayAndControlsItWasNotGiven) {
    Mixer m;
    // 600 and 1200 bytes are whole numbers of 6-byte and 12-byte frames, so the sample width and
    // the channel count are what is refused. The third size, 3 bytes, is less than one 4-byte
    // frame.
    EXPECT_FALSE(m.create_buffer(MakePcmFormat(2, 44100, 24), 600, kAll));
    EXPECT_FALSE(m.create_buffer(MakePcmFormat(6, 44100, 16), 1200, kAll));
    EXPECT_FALSE(m.create_buffer(MakePcmFormat(2, 44100, 16), 3, kAll));
    WaveFormat adpcm = MakePcmFormat(2, 44100, 16);
    adpcm.format_tag = kWaveFormatImaAdpcm;
    EXPECT_FALSE(m.create_buffer(adpcm, 400, kAll));

    // Created with volume control alone, so pan and frequency are refused even for ordinary
    // values. Volume itself accepts -10000 but neither 1 nor -10001.
    auto b = m.create_buffer(MakePcmFormat(1, 8000, 8), 100, kBufferCtrlVolume);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->set_pan(100), kAudioControlUnavailable);
    EXPECT_EQ(b->set_frequency(8000), kAudioControlUnavailable);
    EXPECT_EQ(b->set_volume(1), kAudioInvalidParam);
    EXPECT_EQ(b->set_volume(-10001), kAudioInvalidParam);
    EXPECT_EQ(b->set_volume(-10000), kAudioOk);
}

TEST(Mixer, LostBuffersRefuseUntilRestoredAndComeBackSilent) {
    Mixer m;
    auto b = m.create_buffer(MakePcmFormat(2, 44100, 16), 16, kAll);
    Write(*b, Constant16(4, 2, 1234));
    b->play(PlayLooping::Yes);
    m.lose_all();
    uint32_t status = 0;
    b->get_status(status);
    // Compared as a whole, not masked: the playing bit must be gone as well, although the buffer
    // was looping.
    EXPECT_EQ(status, kBufferStatusLost);
    LockedRegion r;
    EXPECT_EQ(b->lock(0, 0, r, LockWhole::Yes), kAudioBufferLost);
    EXPECT_EQ(b->play(PlayLooping::Yes), kAudioBufferLost);
    EXPECT_EQ(b->restore(), kAudioOk);
    ASSERT_EQ(b->lock(0, 0, r, LockWhole::Yes), kAudioOk);
    // restore makes the buffer lockable again but does not bring its data back: 1234 is 0x04D2, so
    // the first byte would otherwise be 0xD2.
    EXPECT_EQ(r.part1[0], 0);
    b->unlock(r);
}

}  // namespace
}  // namespace platform
