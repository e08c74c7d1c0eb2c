// Sound buffers on the headless device with a manual clock: creation results and their log
// lines, playing, pausing, volume and mute, the timed refill of streams and restoring.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/cp932.h"
#include "engine/platform/headless/headless_audio_device.h"
#include "engine/platform/messages.h"
#include "engine/sound/sound_buffer.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_test_support.h"
#include "engine/sound/sound_trace.h"

namespace engine {
namespace {

using sound_test::ManualTime;

// Drives CSoundBuffer and CSoundManager against a headless device whose clock moves when a test
// sleeps it, so refills, cursors and mixed samples are exact. The fixture ties one ManualTime, one
// HeadlessAudioDevice and a list of captured trace lines together and starts the manager before
// each test. A test builds a WAVE or Ogg image, creates a buffer, advances the time, then checks
// return codes, trace lines, cursor positions or device output. Stream output is compared with a
// separate decoding of the same Ogg image. Expected Japanese log text is converted to CP932 first,
// because the trace lines arrive in that encoding.
std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

// Two seconds of 44.1 kHz stereo: at the device's own rate and full volume the mixer passes
// the samples through unchanged, so the device output can be compared with the decoding.
const std::vector<uint8_t>& TwoSecondOgg() {
    // Encoded once, on the first call, and shared by the tests. The static also keeps the bytes at
    // one address for the rest of the run, so a buffer may go on reading them.
    static const std::vector<uint8_t> ogg = sound_test::EncodeOgg(sound_test::Signal(2, 44100, 2.0), 2, 44100);
    return ogg;
}

// Decodes the sound in a single read as the reference for device output. The result is
// interleaved: two seconds of 44.1 kHz stereo are 352800 bytes, hence 176400 samples, which the
// stream tests assert before they compare.
std::vector<int16_t> DecodeWhole(const std::vector<uint8_t>& ogg) {
    COggVorbis d;
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not compile in a
    // function that returns a vector.
    EXPECT_EQ(d.OpenInPlace(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    std::vector<uint8_t> pcm(d.GetPcmSize());
    d.Read(pcm.data(), static_cast<uint32_t>(pcm.size()), 0);
    std::vector<int16_t> s(pcm.size() / 2);
    std::memcpy(s.data(), pcm.data(), pcm.size());
    return s;
}

class SoundBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the kept output, Output() would have no samples to compare.
        m_device.keep_output(true);
        ASSERT_EQ(CSoundManager::Initialize(&m_device, &m_time), 0);
        // The observer captures this, so it must be removed before the fixture is destroyed.
        SetSoundTraceObserver([this](const std::string& line) { m_lines.push_back(line); });
    }
    void TearDown() override {
        // Cleared before the shutdown, so lines traced by Shutdown() no longer reach m_lines.
        SetSoundTraceObserver({});
        // The device and the clock are members and still exist here; they go after TearDown. One
        // test shuts the manager down itself, so this may be the second call in a row.
        CSoundManager::Shutdown();
    }
    // Matches the whole line, byte for byte; each comparison adds 0 or 1.
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : m_lines) n += l == line;
        return n;
    }
    // rfind with position 0 can match just at the start of the line, which makes it a starts-with
    // test without a scan.
    int CountPrefix(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : m_lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
    // Mixes up to the manual clock's present before returning, so the caller sees everything due
    // until now. The reference is to the device's own growing vector: fetch iterators again after
    // a later call.
    const std::vector<int16_t>& Output() {
        m_device.advance_to(m_time.now_ms());
        return m_device.output();
    }

    // Declared before m_device, which is built with a pointer to it and is destroyed first.
    ManualTime m_time;
    platform::HeadlessAudioDevice m_device{&m_time};
    std::vector<std::string> m_lines;
};

// Repeats one sample value for all channels, low byte first as WAVE data needs it: 1000 is 0x03E8
// and becomes E8 03. 100 stereo frames give 400 bytes.
std::vector<uint8_t> Pcm16(uint32_t frames, int channels, int16_t value) {
    std::vector<uint8_t> v;
    for (uint32_t i = 0; i < frames * channels; ++i) {
        v.push_back(static_cast<uint8_t>(value));
        v.push_back(static_cast<uint8_t>(value >> 8));
    }
    return v;
}

TEST_F(SoundBufferTest, CreateBufferFlagsChooseTheKind) {
    const auto wave = sound_test::MakeWave(1, 2, 44100, 16, Pcm16(100, 2, 5));
    const uint32_t size = static_cast<uint32_t>(wave.size());
    CSoundBuffer none, both, stream;
    // Flags 0 count as success although no device buffer is made.
    EXPECT_EQ(CSoundManager::CreateBuffer(&none, wave.data(), size, 0), 0);
    EXPECT_EQ(none.GetKind(), CSoundBuffer::kNone);
    EXPECT_EQ(none.GetDirectSoundBuffer(), nullptr);
    // 3 sets both kind bits, and the static one wins: the manager's stream count stays at 0.
    EXPECT_EQ(CSoundManager::CreateBuffer(&both, wave.data(), size, 3), 0);
    EXPECT_EQ(both.GetKind(), CSoundBuffer::kStatic);
    EXPECT_EQ(CSoundManager::GetStreamCount(), 0);
    const auto& ogg = TwoSecondOgg();
    EXPECT_EQ(CSoundManager::CreateBuffer(&stream, ogg.data(), static_cast<uint32_t>(ogg.size()), 2), 0);
    EXPECT_EQ(stream.GetKind(), CSoundBuffer::kStreaming);
    // The ring holds one second of 16-bit stereo, 176400 bytes, which is half of this sound; the
    // rest has to come through refills.
    EXPECT_EQ(stream.GetRingSize(), 44100u * 4);
    EXPECT_EQ(CSoundManager::GetStreamCount(), 1);
    // Releasing a stream must also take it off the manager's list, or later walks over the list
    // would still reach it.
    stream.Release();
    EXPECT_EQ(CSoundManager::GetStreamCount(), 0);

    CSoundManager::Shutdown();
    CSoundBuffer later;
    EXPECT_EQ(CSoundManager::CreateBuffer(&later, wave.data(), size, 1), 1);  // not initialised
    EXPECT_EQ(later.GetKind(), CSoundBuffer::kNone);
}

// Each row pairs a broken image with its return code and log line. Code 5 stands for two different
// failures, so the line is what tells them apart.
TEST_F(SoundBufferTest, StaticCreationFailuresGiveTheirCodeAndLogLine) {
    // Ten bytes are fewer than the 12 of a RIFF/WAVE header.
    const std::vector<uint8_t> junk(10, 0x41);
    const auto no_fmt = sound_test::MakeWave(1, 2, 44100, 16, Pcm16(10, 2, 0), false, true);
    const auto no_data = sound_test::MakeWave(1, 2, 44100, 16, {}, true, false);
    const auto unknown_tag = sound_test::MakeWave(0x1234, 2, 44100, 16, Pcm16(10, 2, 0));
    // 24-bit stereo takes 6 bytes a frame, so these 60 bytes are 10 whole frames: the image is
    // well formed and it is the device that refuses the format.
    const auto pcm24 = sound_test::MakeWave(1, 2, 44100, 24, std::vector<uint8_t>(60, 0));
    struct Case {
        const char* name;
        const std::vector<uint8_t>* image;
        int code;
        const char* line;
    };
    // The lines are compared whole, so their spelling has to match the engine's text exactly.
    const Case cases[] = {
        {"null image", nullptr, 2, "CSoundBuffer::CreateStaticSoundBuffer : mmioOpenの失敗"},
        {"too short for anything", &junk, 5, "CSoundBuffer::CreateStaticSoundBuffer : Waveファイルでない"},
        {"no fmt chunk", &no_fmt, 4, "CSoundBuffer::CreateStaticSoundBuffer : fmtチャンクが指定できない"},
        {"no data chunk", &no_data, 5, "CSoundBuffer::CreateStaticSoundBuffer : データチャンクなさげ"},
        {"unconvertible tag", &unknown_tag, 6, "CSoundBuffer::非対応のWAVE FORMAT"},
        {"PCM the device refuses", &pcm24, 7, "CSoundBuffer::CreateStatocSoundBufferのCreateSoundBuffer()で失敗"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the previous row's lines, so the count of 1 below belongs to this row.
        m_lines.clear();
        CSoundBuffer b;
        const uint8_t* data = c.image ? c.image->data() : nullptr;
        const uint32_t size = c.image ? static_cast<uint32_t>(c.image->size()) : 0;
        EXPECT_EQ(b.CreateStaticSoundBuffer(&m_device, data, size), c.code);
        EXPECT_EQ(Count(Sjis(c.line)), 1);
        EXPECT_EQ(b.GetKind(), CSoundBuffer::kNone);
        EXPECT_EQ(b.GetDirectSoundBuffer(), nullptr);
        // After a failed creation there is no device buffer, and Play answers 1 instead of
        // reaching for one.
        EXPECT_EQ(b.Play(0), 1);
    }
}

// A device that refuses what it is told to refuse, around a working one.
class PickyDevice final : public platform::AudioDevice {
public:
    // Keeps a reference, so the wrapped device must outlive this one.
    explicit PickyDevice(platform::AudioDevice& inner) : m_inner(inner) {}
    // Notes the flags before deciding, so refused attempts show up in m_requests too and a test
    // can see the whole fallback sequence.
    std::unique_ptr<platform::AudioBuffer> create_buffer(const platform::WaveFormat& f, uint32_t bytes,
                                                         uint32_t flags) override {
        m_requests.push_back(flags);
        // One shared bit is enough to refuse the request.
        if (flags & m_refused_flags) return nullptr;
        auto b = m_inner.create_buffer(f, bytes, flags);
        // With m_refuse_lock set, creation succeeds and the failure comes later, at the first
        // lock. That reaches the error path behind a successful create_buffer.
        if (!b || !m_refuse_lock) return b;
        return std::make_unique<NoLock>(std::move(b));
    }
    std::string_view name() const override { return "picky"; }
    uint32_t m_refused_flags = 0;
    bool m_refuse_lock = false;
    std::vector<uint32_t> m_requests;

private:
    // Passes every call on to the real buffer except lock, which fails without touching the
    // region.
    struct NoLock final : platform::AudioBuffer {
        explicit NoLock(std::unique_ptr<platform::AudioBuffer> b) : inner(std::move(b)) {}
        const platform::WaveFormat& format() const override { return inner->format(); }
        uint32_t size() const override { return inner->size(); }
        platform::AudioResult lock(uint32_t, uint32_t, platform::LockedRegion&, platform::LockWhole) override {
            return platform::kAudioInvalidCall;
        }
        platform::AudioResult unlock(const platform::LockedRegion& r) override { return inner->unlock(r); }
        platform::AudioResult play(platform::PlayLooping l) override { return inner->play(l); }
        platform::AudioResult stop() override { return inner->stop(); }
        platform::AudioResult get_status(uint32_t& s) const override { return inner->get_status(s); }
        platform::AudioResult get_current_position(uint32_t* p, uint32_t* w) const override {
            return inner->get_current_position(p, w);
        }
        platform::AudioResult set_current_position(uint32_t o) override { return inner->set_current_position(o); }
        platform::AudioResult set_volume(int32_t v) override { return inner->set_volume(v); }
        platform::AudioResult get_volume(int32_t& v) const override { return inner->get_volume(v); }
        platform::AudioResult set_pan(int32_t p) override { return inner->set_pan(p); }
        platform::AudioResult get_pan(int32_t& p) const override { return inner->get_pan(p); }
        platform::AudioResult set_frequency(uint32_t h) override { return inner->set_frequency(h); }
        platform::AudioResult get_frequency(uint32_t& h) const override { return inner->get_frequency(h); }
        platform::AudioResult restore() override { return inner->restore(); }
        std::unique_ptr<platform::AudioBuffer> inner;
    };
    platform::AudioDevice& m_inner;
};

TEST_F(SoundBufferTest, DeviceRefusalsFallBackOnceThenFail) {
    const auto wave = sound_test::MakeWave(1, 1, 22050, 16, Pcm16(50, 1, 7));
    const auto& ogg = TwoSecondOgg();
    PickyDevice picky(m_device);
    picky.m_refused_flags = platform::kBufferCtrlPan;  // only the volume-only request passes
    CSoundBuffer s, t;
    EXPECT_EQ(s.CreateStaticSoundBuffer(&picky, wave.data(), static_cast<uint32_t>(wave.size())), 0);
    // The retry drops 0x60 from the first request. The refused pan bit is within that part, since
    // the second request passes.
    EXPECT_EQ(picky.m_requests, (std::vector<uint32_t>{0x80E0, 0x8080}));
    int32_t pan = 0;
    // The fallback buffer was made without pan control, so the device reports the control as
    // missing instead of giving a value.
    EXPECT_EQ(s.GetDirectSoundBuffer()->get_pan(pan), platform::kAudioControlUnavailable);
    // Leaves just the stream's attempts in the list; they differ by the same 0x60.
    picky.m_requests.clear();
    EXPECT_EQ(t.CreateStreamSoundBuffer(&picky, ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    EXPECT_EQ(picky.m_requests, (std::vector<uint32_t>{0x181E0, 0x18180}));

    picky.m_refused_flags = platform::kBufferCtrlVolume;  // both refused
    // The volume bit is in both requests, so the fallback is refused as well and the creation ends
    // with 7. The object already held a stream from the call above.
    EXPECT_EQ(t.CreateStreamSoundBuffer(&picky, ogg.data(), static_cast<uint32_t>(ogg.size())), 7);
    EXPECT_EQ(Count(Sjis("CSoundBuffer::CreateStreamSoundBufferのCreateSoundBuffer()で失敗")), 1);
    picky.m_refused_flags = 0;
    // Flags pass again and just the lock fails, so the creation gets as far as filling the buffer
    // and ends with 8.
    picky.m_refuse_lock = true;
    EXPECT_EQ(s.CreateStaticSoundBuffer(&picky, wave.data(), static_cast<uint32_t>(wave.size())), 8);
    EXPECT_EQ(Count(Sjis("CSoundBuffer::CreateStaticSoundBufferのLock()に失敗")), 1);
    EXPECT_EQ(t.CreateStreamSoundBuffer(&picky, ogg.data(), static_cast<uint32_t>(ogg.size())), 8);
    EXPECT_EQ(t.GetDirectSoundBuffer(), nullptr);
    const std::vector<uint8_t> junk(300, 0x11);
    // Uses the working device, so the failure can come from the data alone. The expected line
    // includes its trailing newline.
    EXPECT_EQ(t.CreateStreamSoundBuffer(&m_device, junk.data(), 300), 1);
    EXPECT_EQ(Count(Sjis("CSoundBuffer::CreateStreamSoundBuffer m_Mp3.Open error\n")), 1);
}

TEST_F(SoundBufferTest, PlayTwiceKeepsPlayingAndPlayAfterPauseResumes) {
    // One second of sound, long enough that the 200 ms played below never reach the end.
    const auto wave = sound_test::MakeWave(1, 2, 44100, 16, Pcm16(44100, 2, 100));
    CSoundBuffer b;
    ASSERT_EQ(b.CreateStaticSoundBuffer(&m_device, wave.data(), static_cast<uint32_t>(wave.size())), 0);
    EXPECT_EQ(b.Pause(), 1);  // not playing
    EXPECT_EQ(b.Play(0), 0);
    m_time.sleep_ms(100);
    // Asking for looping changes nothing here: a playing buffer answers 2.
    EXPECT_EQ(b.Play(1), 2);
    uint32_t play = 0;
    b.GetDirectSoundBuffer()->get_current_position(&play, nullptr);
    // 100 ms at 44.1 kHz are 4410 frames of 4 bytes, so the cursor stands at 17640. A restart
    // would have put it back to 0.
    EXPECT_EQ(play, 4410u * 4);  // not restarted
    EXPECT_EQ(b.Pause(), 0);
    EXPECT_EQ(b.IsPaused(), 1);
    EXPECT_EQ(b.IsPlaying(), 0);
    // Time passes while paused; the cursor must not move with it.
    m_time.sleep_ms(300);
    EXPECT_EQ(b.Play(0), 0);
    b.GetDirectSoundBuffer()->get_current_position(&play, nullptr);
    EXPECT_EQ(play, 4410u * 4);  // on from where it stopped
    m_time.sleep_ms(100);
    b.GetDirectSoundBuffer()->get_current_position(&play, nullptr);
    EXPECT_EQ(play, 8820u * 4);
    // Unlike Pause, Stop rewinds the cursor to 0.
    b.Stop();
    b.GetDirectSoundBuffer()->get_current_position(&play, nullptr);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(b.IsPlaying(), 0);
}

TEST_F(SoundBufferTest, VolumeBoundsAndMute) {
    const auto wave = sound_test::MakeWave(1, 2, 44100, 16, Pcm16(441, 2, 1000));
    CSoundBuffer b;
    ASSERT_EQ(b.CreateStaticSoundBuffer(&m_device, wave.data(), static_cast<uint32_t>(wave.size())), 0);
    auto device_volume = [&b] {
        // Starts at 1, outside the accepted range, so a get_volume that writes nothing cannot pass
        // for a right answer.
        int32_t v = 1;
        b.GetDirectSoundBuffer()->get_volume(v);
        return v;
    };
    EXPECT_EQ(b.SetVolume(-600), 0);
    // 1 and -10001 lie just outside the range -10000 to 0. Both are refused with 1 and leave the
    // stored and the device volume at -600.
    EXPECT_EQ(b.SetVolume(1), 1);
    EXPECT_EQ(b.SetVolume(-10001), 1);
    EXPECT_EQ(b.GetVolume(), -600);
    EXPECT_EQ(device_volume(), -600);
    EXPECT_EQ(b.SetVolume(-10000), 0);
    EXPECT_EQ(device_volume(), -10000);
    EXPECT_EQ(b.SetVolume(-600), 0);

    // Muting sends the lowest volume to the device and leaves the stored one to be applied again
    // on unmuting.
    b.SetMute(1);
    EXPECT_EQ(device_volume(), -10000);
    EXPECT_EQ(b.SetVolume(-300), 0);  // stored, not applied while muted
    EXPECT_EQ(device_volume(), -10000);
    // Looped, because the sound lasts just 10 ms. Starting playback must not bring the stored
    // volume back while muted.
    b.Play(1);
    EXPECT_EQ(device_volume(), -10000);
    m_time.sleep_ms(5);
    // Index 100 is frame 50, a little over 1 ms in. Output() also mixes the muted 5 ms before the
    // volume changes below.
    EXPECT_EQ(Output()[100], 0);  // silent while muted
    b.SetMute(0);
    EXPECT_EQ(device_volume(), -300);
    m_time.sleep_ms(5);
    EXPECT_NEAR(Output().back(), 708, 1);  // 1000 x 10^(-300/2000)
}

TEST_F(SoundBufferTest, NonLoopingStreamPlaysToTheEndAndStopsOnTheThirdEmptyRefill) {
    const auto& ogg = TwoSecondOgg();
    const auto reference = DecodeWhole(ogg);
    ASSERT_EQ(reference.size(), 2u * 88200);  // two seconds of stereo
    CSoundBuffer b;
    ASSERT_EQ(CSoundManager::CreateBuffer(&b, ogg.data(), static_cast<uint32_t>(ogg.size()), 2), 0);
    // The output may already hold samples from before playback, so positions are counted from
    // here.
    const size_t start = Output().size();
    ASSERT_EQ(b.Play(0), 0);
    // The decoder ends at 2 s; the refills at 1.5, 2.0 and 2.5 s report it; the third stops.
    m_time.sleep_ms(2499);
    // One millisecond before the third empty refill: two have been counted and playback goes on.
    EXPECT_EQ(b.IsPlaying(), 1);
    EXPECT_EQ(b.GetSilenceCount(), 2);
    // Reaches 2500 ms exactly; a timer due at the target time still fires.
    m_time.sleep_ms(1);
    EXPECT_EQ(b.IsPlaying(), 0);
    EXPECT_EQ(CountPrefix("CSoundBufferStream SILENCE!! but..."), 1);
    // Two more seconds would show a refill that was still armed, as a second line.
    m_time.sleep_ms(2000);
    EXPECT_EQ(CountPrefix("CSoundBufferStream SILENCE!! but..."), 1);
    EXPECT_EQ(m_time.pending(), 0u);  // the timer chain ended

    const auto& out = Output();
    // 2500 * 441 / 10 * 2 is 220500 samples, 2.5 s of stereo. Multiplying before dividing keeps
    // the integer result exact.
    const std::vector<int16_t> played(out.begin() + static_cast<std::ptrdiff_t>(start),
                                      out.begin() + static_cast<std::ptrdiff_t>(start + 2500 * 441 / 10 * 2));
    ASSERT_GE(played.size(), reference.size());
    const std::vector<int16_t> head(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(reference.size()));
    EXPECT_EQ(head, reference);
    // The 44100 samples left after the sound, half a second, must be silence and not old ring
    // content.
    for (size_t i = reference.size(); i < played.size(); ++i) ASSERT_EQ(played[i], 0) << i;
    // The count stood at 2 during playback; stopping puts it back to 0.
    EXPECT_EQ(b.GetSilenceCount(), 0);
}

TEST_F(SoundBufferTest, LoopingOggStreamNeverEnds) {
    const auto& ogg = TwoSecondOgg();
    const auto reference = DecodeWhole(ogg);
    ASSERT_EQ(reference.size(), 2u * 88200);  // two seconds of stereo
    CSoundBuffer b;
    ASSERT_EQ(CSoundManager::CreateBuffer(&b, ogg.data(), static_cast<uint32_t>(ogg.size()), 2), 0);
    const size_t start = Output().size();
    ASSERT_EQ(b.Play(1), 0);
    // Three rounds of two seconds need 6 s of output; the seventh second is spare.
    m_time.sleep_ms(7000);
    EXPECT_EQ(b.IsPlaying(), 1);
    // A looping stream wraps round in the decoder, so its refills never count as empty.
    EXPECT_EQ(b.GetSilenceCount(), 0);
    EXPECT_EQ(CountPrefix("CSoundBufferStream SILENCE"), 0);
    const auto& out = Output();
    // Three full rounds, each exactly the sound: the loop is seamless.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Round 2, for example, starts 352800 samples after the start of playback. One sample lost
        // or doubled at a loop point would make the comparison fail.
        const auto from = out.begin() + static_cast<std::ptrdiff_t>(start + round * reference.size());
        EXPECT_TRUE(std::equal(reference.begin(), reference.end(), from));
    }
}

TEST_F(SoundBufferTest, StreamResumesAfterPauseFromWhereItPaused) {
    const auto& ogg = TwoSecondOgg();
    const auto reference = DecodeWhole(ogg);
    ASSERT_EQ(reference.size(), 2u * 88200);  // two seconds of stereo
    CSoundBuffer b;
    ASSERT_EQ(CSoundManager::CreateBuffer(&b, ogg.data(), static_cast<uint32_t>(ogg.size()), 2), 0);
    const size_t start = Output().size();
    b.Play(0);
    m_time.sleep_ms(700);
    ASSERT_EQ(b.Pause(), 0);
    m_time.sleep_ms(1200);  // refills come and answer "paused"
    // A refill while paused answers 13.
    EXPECT_EQ(b.ReadStream(), 13);
    ASSERT_EQ(b.Play(0), 0);
    m_time.sleep_ms(1000);
    EXPECT_EQ(b.IsPlaying(), 1);
    const auto& out = Output();
    // In samples these are 61740, 105840 and 88200. Played time adds up to 1.7 s, so this
    // non-looping sound does not run out during the test.
    const size_t paused_at = 700 * 441 / 10 * 2, pause_len = 1200 * 441 / 10 * 2, after = 1000 * 441 / 10 * 2;
    EXPECT_TRUE(std::equal(reference.begin(), reference.begin() + paused_at, out.begin() + start));
    for (size_t i = 0; i < pause_len; ++i) ASSERT_EQ(out[start + paused_at + i], 0);
    // The sound goes on with the very next sample after the pause; the refills that came meanwhile
    // must not have moved the decoder or the ring.
    EXPECT_TRUE(std::equal(reference.begin() + paused_at, reference.begin() + paused_at + after,
                           out.begin() + start + paused_at + pause_len));
}

TEST_F(SoundBufferTest, StopRefillsTheRingWithTheFirstSecond) {
    const auto& ogg = TwoSecondOgg();
    const auto reference = DecodeWhole(ogg);
    ASSERT_EQ(reference.size(), 2u * 88200);  // two seconds of stereo
    CSoundBuffer b;
    ASSERT_EQ(CSoundManager::CreateBuffer(&b, ogg.data(), static_cast<uint32_t>(ogg.size()), 2), 0);
    b.Play(0);
    // By now a refill has overwritten part of the ring with later sound, so a Stop that just
    // rewound the cursor would leave the wrong data.
    m_time.sleep_ms(1600);
    b.Stop();
    // Stop must cancel the armed refill as well.
    EXPECT_EQ(m_time.pending(), 0u);
    const auto ring = sound_test::ReadBufferSamples(*b.GetDirectSoundBuffer());
    ASSERT_EQ(ring.size(), 44100u * 2);
    // The ring is half as long as the reference, so this compares the first second, ready for the
    // next Play.
    EXPECT_TRUE(std::equal(ring.begin(), ring.end(), reference.begin()));
    EXPECT_EQ(b.ReadStream(), 16);  // stopped: both cursors at 0
}

TEST_F(SoundBufferTest, ActivationReleasesLostStreamsAndLeavesOthersAlone) {
    const auto& ogg = TwoSecondOgg();
    // A second device of its own, so losing the buffers of m_device leaves the stream made here
    // intact.
    ManualTime other_time;
    platform::HeadlessAudioDevice other(&other_time);
    {
        CSoundBuffer lost, kept;
        ASSERT_EQ(CSoundManager::CreateBuffer(&lost, ogg.data(), static_cast<uint32_t>(ogg.size()), 2), 0);
        ASSERT_EQ(kept.CreateStreamSoundBuffer(&other, ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
        // This stream was created without the manager, which therefore has to be told about it
        // before it can look after it.
        CSoundManager::RegisterStream(&kept);
        lost.Play(1);
        kept.Play(1);
        m_device.mixer().lose_all();
        // The streams were registered through static calls, yet this fresh object's message
        // handler reaches them: the list is shared by the class.
        CSoundManager manager;
        EXPECT_EQ(manager.GetName(), "CSoundManager");
        EXPECT_EQ(manager.WndProc(platform::WM_ACTIVATEAPP, 0, 0), 0);  // deactivation: nothing
        EXPECT_NE(lost.GetDirectSoundBuffer(), nullptr);
        // Activation releases the lost stream rather than restoring it; the object stays usable
        // and Play answers 1.
        EXPECT_EQ(manager.WndProc(platform::WM_ACTIVATEAPP, 1, 0), 0);
        EXPECT_EQ(lost.GetDirectSoundBuffer(), nullptr);
        EXPECT_EQ(lost.Play(1), 1);
        ASSERT_NE(kept.GetDirectSoundBuffer(), nullptr);
        EXPECT_EQ(kept.IsPlaying(), 1);
        EXPECT_EQ(m_time.pending(), 1u);  // only the kept stream's refill is still armed
        // Released while the device it was made on still exists.
        kept.Release();
    }
}

}  // namespace
}  // namespace engine
