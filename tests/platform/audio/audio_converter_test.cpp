// Conversion to PCM, checked against FFmpeg's decoding of the same files.
#include <gtest/gtest.h>

#include "engine/platform/audio/audio_converter.h"
#include "engine/platform/audio/wave_reader.h"
#include "platform/audio/audio_test_support.h"
#include "support/test_support.h"

namespace platform {
namespace {

// Decodes a WAVE file image whole through the converter.
std::optional<std::vector<int16_t>> ConvertWave(const std::vector<uint8_t>& image) {
    const WaveFile w = ReadWave(image.data(), image.size());
    // Each step that fails returns nullopt, which the callers turn into a test failure.
    if (w.status != WaveReadStatus::Ok) return std::nullopt;
    const auto out_format = SuggestPcmFormat(w.format);
    if (!out_format) return std::nullopt;
    auto conv = OpenAudioConverter(w.format, *out_format);
    if (!conv) return std::nullopt;
    // The estimate is the whole room for output, so it must not be below what the single call
    // below produces; otherwise bytes would stay pending.
    const uint32_t size = conv->estimate_output(w.data, w.data_size);
    std::vector<uint8_t> out(size);
    uint32_t written = 0;
    // The last argument says that no more input follows.
    if (!conv->convert(w.data, w.data_size, out.data(), size, written, true)) return std::nullopt;
    EXPECT_EQ(conv->pending(), 0u);
    // Two bytes make one sample, so this helper suits only files whose suggested format has 16
    // bits; 8-bit output would be paired up wrongly.
    return audio_test::ToSamples(out.data(), written / 2);
}

// A failed ASSERT leaves only this helper, and the calling test goes on with its next statement.
void ExpectSameAsFfmpeg(const std::filesystem::path& file) {
    SCOPED_TRACE(file.string());
    const auto reference = audio_test::FfmpegDecode(file);
    ASSERT_TRUE(reference);
    const auto ours = ConvertWave(audio_test::ReadFileBytes(file));
    ASSERT_TRUE(ours);
    // Equal lengths come first, so a missing or extra tail is reported as such and the comparison
    // below covers every sample.
    ASSERT_EQ(ours->size(), reference->size());
    const auto d = audio_test::Compare(*ours, *reference);
    // No tolerance: one sample that is off by 1 fails the test.
    EXPECT_EQ(d.max_abs, 0) << "first difference at sample " << d.first_bad;
}

TEST(AudioConverter, MsAdpcmMatchesFfmpegSampleForSample) {
    const auto dir = testing_support::TestDataDir("libsdl2-tests");
    // Absent test data or tools skip the test instead of failing it, so a run without them proves
    // nothing about the decoder.
    if (dir.empty()) GTEST_SKIP() << "libsdl2-tests not unpacked";
    if (!audio_test::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    ExpectSameAsFfmpeg(dir / "usr/libexec/installed-tests/SDL2/sample.wav");
}

// Two encoders, each in stereo and mono, cover different writers of the same coding.
TEST(AudioConverter, ImaAdpcmFromSoxAndFfmpegMatchesFfmpeg) {
    if (!audio_test::HaveTool("ffmpeg") || !audio_test::HaveTool("sox")) GTEST_SKIP() << "ffmpeg or sox missing";
    const auto dir = testing_support::ScratchDir("ima_adpcm");
    struct Made {
        const char* name;
        std::string command;
    };
    const std::string src = (dir / "src.wav").string();
    // With -n sox takes no input file and synthesises the sound. Each tone goes to its own
    // channel, a sweep from 300 to 3000 Hz and a steady 440 Hz, so swapped channels would show up
    // as differences.
    ASSERT_TRUE(audio_test::Run("sox -n -r 22050 -c 2 -b 16 '" + src +
                                "' synth 1.37 sine 300-3000 sine 440 vol 0.8 2>/dev/null"));
    const Made made[] = {
        {"sox stereo", "sox '" + src + "' -e ima-adpcm '" + (dir / "sox_stereo.wav").string() + "'"},
        {"sox mono 11025", "sox '" + src + "' -c 1 -r 11025 -e ima-adpcm '" + (dir / "sox_mono.wav").string() + "'"},
        {"ffmpeg stereo", "ffmpeg -nostdin -v error -y -i '" + src + "' -c:a adpcm_ima_wav '" +
                              (dir / "ffmpeg_stereo.wav").string() + "'"},
        {"ffmpeg mono", "ffmpeg -nostdin -v error -y -i '" + src + "' -ac 1 -c:a adpcm_ima_wav '" +
                            (dir / "ffmpeg_mono.wav").string() + "'"},
    };
    // Runs parallel to the table above: entry i is the file that command i writes, so both must
    // keep the same order.
    const char* files[] = {"sox_stereo.wav", "sox_mono.wav", "ffmpeg_stereo.wav", "ffmpeg_mono.wav"};
    for (size_t i = 0; i < std::size(made); ++i) {
        SCOPED_TRACE(made[i].name);
        // The file has to exist before it is compared, so a failed command ends the test here.
        ASSERT_TRUE(audio_test::Run(made[i].command));
        ExpectSameAsFfmpeg(dir / files[i]);
    }
}

TEST(AudioConverter, ChunkedConversionWithSmallCapacityLosesNothing) {
    // The same result whether a file goes in whole or in odd pieces with little room out.
    const auto dir = testing_support::TestDataDir("libsdl2-tests");
    if (dir.empty()) GTEST_SKIP() << "libsdl2-tests not unpacked";
    const auto image = audio_test::ReadFileBytes(dir / "usr/libexec/installed-tests/SDL2/sample.wav");
    const auto whole = ConvertWave(image);
    ASSERT_TRUE(whole);
    const WaveFile w = ReadWave(image.data(), image.size());
    // The suggestion can be dereferenced unchecked because ConvertWave has just succeeded with the
    // same format.
    auto conv = OpenAudioConverter(w.format, *SuggestPcmFormat(w.format));
    ASSERT_TRUE(conv);
    std::vector<uint8_t> out;
    // Both 777 and the 333 bytes of input per call are odd, so pieces end in the middle of samples
    // on either side.
    uint8_t room[777];
    // Once all the input is in, the loop goes on with empty pieces until the converter has handed
    // out what it still holds.
    for (uint32_t pos = 0; pos < w.data_size || conv->pending() > 0;) {
        const uint32_t take = std::min<uint32_t>(333, w.data_size - pos);
        uint32_t written = 0;
        // The end flag is true for the last piece and for every draining call after it, where take
        // is 0 and pos equals the data size.
        ASSERT_TRUE(conv->convert(w.data + pos, take, room, sizeof room, written, pos + take == w.data_size));
        out.insert(out.end(), room, room + written);
        // Each call takes its whole piece even when the output does not fit; the rest shows up in
        // pending().
        pos += take;
    }
    // Bytes are joined first and paired into samples only now, since a single call may return half
    // a sample.
    const auto pieces = audio_test::ToSamples(out.data(), out.size() / 2);
    EXPECT_EQ(pieces, *whole);
}

TEST(AudioConverter, SuggestsSixteenBitsAndRefusesWhatItCannotConvert) {
    // The PCM helper fills in channels, rate and bits; the tag and block size are then set by hand
    // to describe a compressed format.
    WaveFormat ima = MakePcmFormat(2, 22050, 4);
    ima.format_tag = kWaveFormatImaAdpcm;
    ima.block_align = 1024;
    EXPECT_EQ(SuggestPcmFormat(ima), MakePcmFormat(2, 22050, 16));
    // 8-bit PCM stays at 8 bits, while 24-bit PCM and the compressed format go to 16. Channels and
    // rate are kept in each case.
    EXPECT_EQ(SuggestPcmFormat(MakePcmFormat(1, 8000, 8)), MakePcmFormat(1, 8000, 8));
    EXPECT_EQ(SuggestPcmFormat(MakePcmFormat(2, 48000, 24)), MakePcmFormat(2, 48000, 16));
    WaveFormat unknown = MakePcmFormat(2, 44100, 16);
    unknown.format_tag = 0x1234;
    EXPECT_FALSE(SuggestPcmFormat(unknown));
    // Six channels are refused even though the samples are plain 16-bit PCM.
    EXPECT_FALSE(SuggestPcmFormat(MakePcmFormat(6, 44100, 16)));
    WaveFormat no_block = ima;
    // A compressed format without a block size is refused at this stage, before a converter is
    // opened.
    no_block.block_align = 0;
    EXPECT_FALSE(SuggestPcmFormat(no_block));

    // 24-bit samples keep their two upper bytes; float is scaled by 32768.
    auto conv = OpenAudioConverter(MakePcmFormat(1, 8000, 24), MakePcmFormat(1, 8000, 16));
    ASSERT_TRUE(conv);
    // Two little-endian samples, 0x1234FF and 0x800000. The low byte is dropped, not rounded:
    // rounding the first would give 0x1235.
    const uint8_t s24[] = {0xFF, 0x34, 0x12, 0x00, 0x00, 0x80};
    uint8_t out[8] = {};
    uint32_t written = 0;
    ASSERT_TRUE(conv->convert(s24, sizeof s24, out, sizeof out, written, true));
    // Two samples of two bytes; the rest of the 8-byte buffer is not counted.
    ASSERT_EQ(written, 4u);
    EXPECT_EQ(ReadLe16(out), 0x1234);
    EXPECT_EQ(ReadLe16(out + 2), 0x8000);
}

}  // namespace
}  // namespace platform
