// Decoding of real files that no one here wrote, compared with FFmpeg's decoding of the same
// files and with each other (one recording as WAV, Ogg Vorbis and MP3).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/headless/headless_audio_device.h"
#include "engine/sound/sound_buffer.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_test_support.h"
#include "platform/audio/audio_test_support.h"
#include "support/test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// What a static buffer made from the file holds, and its format.
struct Decoded {
    std::vector<int16_t> samples;
    platform::WaveFormat format;
};

std::optional<Decoded> DecodeStatic(const std::vector<uint8_t>& image) {
    platform::HeadlessAudioDevice device(nullptr);
    CSoundBuffer b;
    if (b.CreateStaticSoundBuffer(&device, image.data(), static_cast<uint32_t>(image.size())) != 0) return std::nullopt;
    Decoded d{sound_test::ReadBufferSamples(*b.GetDirectSoundBuffer()), b.GetDirectSoundBuffer()->format()};
    return d;
}

// The offset of `b` against `a` (in samples, b later) in [0, max_shift] that fits best.
size_t BestShift(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t max_shift) {
    size_t best = 0;
    double best_err = 1e300;
    for (size_t s = 0; s <= max_shift; ++s) {
        double err = 0;
        const size_t n = std::min<size_t>(20000, std::min(a.size(), b.size() - s));
        for (size_t i = 0; i < n; ++i) err += std::abs(double(a[i]) - b[i + s]);
        if (err < best_err) best_err = err, best = s;
    }
    return best;
}

// Normalised correlation of a[i] with b[i + shift]: 1 for the same waveform at any level,
// near 0 for unrelated or misaligned ones. Lossy codecs of one recording stay close to 1.
double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t shift) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size() && i + shift < b.size(); ++i) {
        ab += double(a[i]) * b[i + shift];
        aa += double(a[i]) * a[i];
        bb += double(b[i + shift]) * b[i + shift];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

fs::path Debian(const char* ext) {
    const auto dir = testing_support::TestDataDir("forensics-samples-files");
    return dir.empty() ? fs::path()
                       : dir / "usr/share/forensics-samples/original-files/audio1" / (std::string("debian.") + ext);
}

class ReferenceDecoding : public ::testing::Test {
protected:
    void SetUp() override {
        if (!audio_test::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    }
};

TEST_F(ReferenceDecoding, WaveAndMsAdpcmAreSampleExact) {
    const auto sdl = testing_support::TestDataDir("libsdl2-tests");
    std::vector<fs::path> files;
    if (!Debian("wav").empty()) files.push_back(Debian("wav"));
    if (!sdl.empty()) files.push_back(sdl / "usr/libexec/installed-tests/SDL2/sample.wav");
    if (files.empty()) GTEST_SKIP() << "forensics-samples-files and libsdl2-tests not unpacked";
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const auto reference = audio_test::FfmpegDecode(file);
        ASSERT_TRUE(reference);
        const auto ours = DecodeStatic(audio_test::ReadFileBytes(file));
        ASSERT_TRUE(ours);
        EXPECT_EQ(ours->samples.size(), reference->size());
        EXPECT_EQ(audio_test::Compare(ours->samples, *reference).max_abs, 0);
    }
}

TEST_F(ReferenceDecoding, EightBitWavesAndAnAdpcmAt11kHzAreSampleExact) {
    const auto dir = testing_support::TestDataDir("python-pygame-doc");
    if (dir.empty()) GTEST_SKIP() << "python-pygame-doc not unpacked";
    const fs::path data = dir / "usr/share/doc/python-pygame-doc/examples/data";
    for (const char* name : {"boom.wav", "car_door.wav", "house_lo.wav", "punch.wav", "whiff.wav", "secosmic_lo.wav"}) {
        SCOPED_TRACE(name);
        const auto reference = audio_test::FfmpegDecode(data / name);
        ASSERT_TRUE(reference);
        const auto image = audio_test::ReadFileBytes(data / name);
        platform::HeadlessAudioDevice device(nullptr);
        CSoundBuffer b;
        ASSERT_EQ(b.CreateStaticSoundBuffer(&device, image.data(), static_cast<uint32_t>(image.size())), 0);
        const auto& format = b.GetDirectSoundBuffer()->format();
        std::vector<int16_t> ours;
        if (format.bits_per_sample == 8) {
            // 8-bit PCM stays 8-bit in the buffer: unsigned, 128 is silence.
            for (uint8_t v : sound_test::ReadBuffer(*b.GetDirectSoundBuffer()))
                ours.push_back(static_cast<int16_t>((v - 128) * 256));
        } else {
            ours = sound_test::ReadBufferSamples(*b.GetDirectSoundBuffer());
        }
        EXPECT_EQ(ours.size(), reference->size());
        EXPECT_EQ(audio_test::Compare(ours, *reference).max_abs, 0);
    }
}

TEST_F(ReferenceDecoding, AnMpeg25Mp3IsRefusedCleanly) {
    // Only MPEG-1 frames pass the header check (second byte 0xF8 or more); an MPEG-2.5 file at
    // 11.025 kHz is refused with a log line and no buffer, never decoded wrongly.
    const auto dir = testing_support::TestDataDir("python-pygame-doc");
    if (dir.empty()) GTEST_SKIP() << "python-pygame-doc not unpacked";
    const auto image = audio_test::ReadFileBytes(dir / "usr/share/doc/python-pygame-doc/examples/data/house_lo.mp3");
    ASSERT_GT(image.size(), 4u);
    EXPECT_EQ(image[1], 0xE2);  // sync, version 2.5, layer III
    EXPECT_FALSE(DecodeStatic(image));
}

TEST_F(ReferenceDecoding, OneRecordingAsWavOggAndMp3) {
    if (Debian("wav").empty()) GTEST_SKIP() << "forensics-samples-files not unpacked";
    const auto wav = DecodeStatic(audio_test::ReadFileBytes(Debian("wav")));
    const auto ogg = DecodeStatic(audio_test::ReadFileBytes(Debian("ogg")));
    const auto mp3 = DecodeStatic(audio_test::ReadFileBytes(Debian("mp3")));
    ASSERT_TRUE(wav && ogg && mp3);
    const double level = audio_test::Rms(wav->samples);
    ASSERT_GT(level, 500);
    for (const auto* d : {&*ogg, &*mp3}) {
        EXPECT_EQ(d->format.channels, 1);
        EXPECT_EQ(d->format.samples_per_sec, 44100u);
    }

    // Ogg Vorbis keeps the exact length and is close to FFmpeg's decoding and to the WAV.
    const auto ogg_ref = audio_test::FfmpegDecode(Debian("ogg"));
    ASSERT_TRUE(ogg_ref);
    EXPECT_EQ(ogg->samples.size(), wav->samples.size());
    EXPECT_EQ(ogg->samples.size(), ogg_ref->size());
    const auto vs_ffmpeg = audio_test::Compare(ogg->samples, *ogg_ref);
    EXPECT_LE(vs_ffmpeg.max_abs, 2);
    EXPECT_GT(Correlation(wav->samples, ogg->samples, 0), 0.9);

    // The MP3 is decoded frame by frame from the frame after the first (whose header the
    // converter starts past), with the encoder's delay kept: it is the WAV a little later
    // and at most a few frames longer.
    const auto mp3_ref = audio_test::FfmpegDecode(Debian("mp3"));
    ASSERT_TRUE(mp3_ref);
    const size_t shift = BestShift(wav->samples, mp3->samples, 4 * 1152);
    EXPECT_LE(shift, 3 * 1152u);
    const long extra = long(mp3->samples.size()) - long(wav->samples.size());
    EXPECT_GE(extra, 0);
    EXPECT_LE(extra, 4 * 1152);
    EXPECT_GT(Correlation(wav->samples, mp3->samples, shift), 0.9);
    const size_t ref_shift = BestShift(*mp3_ref, mp3->samples, 4 * 1152);
    EXPECT_EQ(ref_shift, shift);  // FFmpeg's decoding lines up with the WAV the same way
    EXPECT_LE(audio_test::Compare(*mp3_ref, mp3->samples, 0, ref_shift).rms, 0.01 * level);
}

TEST_F(ReferenceDecoding, Mp3TagsAtBothEndsChangeNothing) {
    if (Debian("mp3").empty()) GTEST_SKIP() << "forensics-samples-files not unpacked";
    const auto image = audio_test::ReadFileBytes(Debian("mp3"));  // begins with an ID3v2 tag
    auto tagged = image;
    const char tag[] = "TAGsome title";
    tagged.insert(tagged.end(), tag, tag + sizeof tag - 1);
    tagged.resize(image.size() + 128, ' ');
    const auto a = DecodeStatic(image);
    const auto b = DecodeStatic(tagged);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->samples, b->samples);
}

TEST_F(ReferenceDecoding, OggVorbisAtSeveralRatesMonoAndStereo) {
    const auto dir = testing_support::TestDataDir("sound-theme-freedesktop");
    if (dir.empty()) GTEST_SKIP() << "sound-theme-freedesktop not unpacked";
    const char* files[] = {
        "phone-outgoing-busy.oga",       // 8 kHz mono
        "service-login.oga",             // 22.05 kHz stereo
        "bell.oga",                      // 44.1 kHz stereo
        "audio-channel-front-left.oga",  // 48 kHz mono
        "message-new-instant.oga",       // 48 kHz stereo
        "camera-shutter.oga",            // 96 kHz stereo
    };
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const fs::path file = dir / "usr/share/sounds/freedesktop/stereo" / name;
        const auto reference = audio_test::FfmpegDecode(file);
        ASSERT_TRUE(reference);
        const auto ours = DecodeStatic(audio_test::ReadFileBytes(file));
        ASSERT_TRUE(ours);
        EXPECT_EQ(ours->samples.size(), reference->size());
        const auto d = audio_test::Compare(ours->samples, *reference);
        EXPECT_LE(d.max_abs, 2);
        EXPECT_LT(d.rms, 1.0);
    }
}

TEST_F(ReferenceDecoding, LongMp3StreamsWhileAShortOneCannot) {
    if (!Debian("mp3").empty()) {
        CMp3 short_one;
        const auto image = audio_test::ReadFileBytes(Debian("mp3"));
        EXPECT_EQ(short_one.OpenStream(image.data(), static_cast<uint32_t>(image.size())), 1);
    }
    // 40 s at 320 kbit/s: more compressed bytes than the window of 32 ten-frame chunks holds.
    const auto dir = testing_support::ScratchDir("long_mp3");
    const fs::path file = dir / "long.mp3";
    ASSERT_TRUE(
        audio_test::Run("ffmpeg -nostdin -v error -y -f lavfi -i 'sine=frequency=330:duration=40' -ac 2 "
                        "-b:a 320k -c:a libmp3lame '" +
                        file.string() + "'"));
    const auto image = audio_test::ReadFileBytes(file);
    const auto reference = audio_test::FfmpegDecode(file);
    ASSERT_TRUE(reference);
    sound_test::ManualTime time;
    platform::HeadlessAudioDevice device(&time);
    ASSERT_EQ(CSoundManager::Initialize(&device, &time), 0);
    {
        CSoundBuffer b;
        ASSERT_EQ(CSoundManager::CreateBuffer(&b, image.data(), static_cast<uint32_t>(image.size()), 2), 0);
        EXPECT_EQ(b.GetRingSize(), 44100u * 4);
        // The ring's first second is the start of the sound, shifted by the decoder delay.
        const auto ring = sound_test::ReadBufferSamples(*b.GetDirectSoundBuffer());
        const size_t shift = BestShift(*reference, ring, 4 * 1152 * 2);
        EXPECT_LT(audio_test::Compare(*reference, ring, 0, shift).rms, 0.01 * audio_test::Rms(*reference));
        b.Play(1);
        time.sleep_ms(3000);
        EXPECT_EQ(b.IsPlaying(), 1);
        EXPECT_EQ(b.GetSilenceCount(), 0);
    }
    CSoundManager::Shutdown();
}

}  // namespace
}  // namespace engine
