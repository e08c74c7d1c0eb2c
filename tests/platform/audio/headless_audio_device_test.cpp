// The headless device: mixing follows the clock, and the WAV file holds what was mixed.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/headless/headless_audio_device.h"
#include "platform/audio/audio_test_support.h"
#include "support/test_support.h"

namespace platform {
namespace {

class ManualClock final : public Clock {
public:
    uint32_t now_ms() const override { return m_now; }
    void sleep_ms(uint32_t ms) override { m_now += ms; }
    uint32_t m_now = 0xFFFFFF00u;  // close to the wrap, which the device must follow
};

TEST(HeadlessAudioDevice, MixesWhatIsDueOnTheClockWithTheFractionCarried) {
    ManualClock clock;
    HeadlessAudioDevice device(&clock);
    clock.sleep_ms(10);
    device.advance_to(clock.now_ms());
    EXPECT_EQ(device.frames_rendered(), 441u);
    // 44.1 frames per millisecond: 44, 88, 132 after one, two, three more.
    for (uint64_t k = 1; k <= 3; ++k) {
        clock.sleep_ms(1);
        device.advance_to(clock.now_ms());
        EXPECT_EQ(device.frames_rendered(), 441 + (441 * k) / 10);
    }
    clock.sleep_ms(1000);  // across the 32-bit wrap
    device.advance_to(clock.now_ms());
    EXPECT_EQ(device.frames_rendered(), 1013u * 441 / 10);
}

TEST(HeadlessAudioDevice, BufferCursorsFollowTheClockWithoutExplicitAdvance) {
    ManualClock clock;
    HeadlessAudioDevice device(&clock);
    auto b = device.create_buffer(MakePcmFormat(2, 22050, 16), 22050 * 4, kBufferCtrlVolume);
    ASSERT_TRUE(b);
    b->play(PlayLooping::Yes);
    clock.sleep_ms(200);
    uint32_t play = 0, write = 0;
    b->get_current_position(&play, &write);
    EXPECT_EQ(play, 22050u / 5 * 4);   // 0.2 s of a 22050 Hz buffer
    EXPECT_EQ(write, play + 220 * 4);  // 10 ms of the buffer ahead while playing
}

TEST(HeadlessAudioDevice, WritesTheMixIntoAWaveFile) {
    const auto dir = testing_support::ScratchDir("headless_audio_wav");
    const auto file = dir / "out.wav";
    ManualClock clock;
    {
        HeadlessAudioDevice device(&clock, file);
        auto b = device.create_buffer(MakePcmFormat(2, 44100, 16), 4, kBufferCtrlVolume);
        LockedRegion r;
        ASSERT_EQ(b->lock(0, 0, r, LockWhole::Yes), kAudioOk);
        const uint8_t frame[4] = {0x34, 0x12, 0xCC, 0xED};  // 0x1234, -0x1234
        std::memcpy(r.part1, frame, 4);
        b->unlock(r);
        b->play(PlayLooping::Yes);
        device.render(100);
    }
    const auto bytes = audio_test::ReadFileBytes(file);
    ASSERT_EQ(bytes.size(), 44u + 400);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(ReadLe32(bytes.data() + 4), 36u + 400);
    EXPECT_EQ(ReadLe16(bytes.data() + 22), 2);
    EXPECT_EQ(ReadLe32(bytes.data() + 24), 44100u);
    EXPECT_EQ(ReadLe32(bytes.data() + 40), 400u);
    EXPECT_EQ(ReadLe16(bytes.data() + 44), 0x1234);
    EXPECT_EQ(ReadLe16(bytes.data() + 44 + 396 + 2), 0xEDCC);
}

}  // namespace
}  // namespace platform
