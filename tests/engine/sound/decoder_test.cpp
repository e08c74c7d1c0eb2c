// The decoders on their own: Ogg Vorbis reads and loops, MP3 header reading, and the PCM
// window of streamed WAVE and MP3.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/cp932.h"
#include "engine/sound/mp3.h"
#include "engine/sound/ogg_vorbis.h"
#include "engine/sound/sound_test_support.h"
#include "engine/sound/sound_trace.h"

namespace engine {
namespace {

// Checks the Ogg Vorbis and MP3 decoders and the streaming window directly, without a sound buffer
// or device. The inputs are made in memory: an encoded six-second signal, hand-built MP3 headers
// with optional tags, and a patterned WAVE. The tests open a decoder on these bytes, read past
// various limits and compare both the result codes and the PCM. Across the read tests, 99 means
// the sound ended and the rest was not filled from it, while the mode argument decides whether
// reading goes on at the end.
std::vector<int16_t> AsSamples(const std::vector<uint8_t>& bytes) {
    // An odd last byte is dropped: 5 bytes give 2 samples.
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

// Six seconds of 22050 Hz mono, long enough for a loop position at 5 s.
const std::vector<uint8_t>& SixSecondOgg() {
    // Encoded once and kept for the whole run, so the tests can share it and hold pointers into
    // it.
    static const std::vector<uint8_t> ogg = sound_test::EncodeOgg(sound_test::Signal(1, 22050, 6.0), 1, 22050);
    return ogg;
}

TEST(OggVorbis, ReadsInAnyPiecesTheSameAsWhole) {
    const auto& ogg = SixSecondOgg();
    COggVorbis whole, pieces;
    ASSERT_EQ(whole.OpenInPlace(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    ASSERT_EQ(pieces.OpenCopy(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    EXPECT_EQ(whole.GetPcmSize(), 6u * 22050 * 2);
    EXPECT_EQ(whole.GetFormat()->avg_bytes_per_sec, 44100u);
    std::vector<uint8_t> a(whole.GetPcmSize()), b;
    // Asking for exactly the whole sound gives 1, not the end code 99.
    EXPECT_EQ(whole.Read(a.data(), static_cast<uint32_t>(a.size()), 0), 1);
    // Odd sizes, some served from the carry buffer alone (result 0).
    const uint32_t sizes[] = {1, 3, 1000, 4097, 2, 12345, 70000};
    bool carried = false;
    for (size_t i = 0; b.size() < a.size(); ++i) {
        // Capped to what is left, so no read touches the end handling. The seven sizes add up to
        // 87448 bytes; three rounds leave 2256, read as 1, 3, 1000 and a capped 1252.
        const uint32_t n = std::min<uint32_t>(sizes[i % std::size(sizes)], static_cast<uint32_t>(a.size() - b.size()));
        std::vector<uint8_t> part(n);
        const int r = pieces.Read(part.data(), n, 0);
        carried |= r == 0;
        b.insert(b.end(), part.begin(), part.end());
    }
    // Makes sure the sizes really reached the carry-only path; without such a read the comparison
    // below would prove less.
    EXPECT_TRUE(carried);
    EXPECT_EQ(a, b);
}

TEST(OggVorbis, AtTheEndLoopsFromTheStartJumpsToTheLoopPositionOrFillsSilence) {
    const auto& ogg = SixSecondOgg();
    const uint32_t total = 6 * 22050 * 2, tail = 22050;  // the whole, and half a second after it
    COggVorbis ref;
    ASSERT_EQ(ref.OpenInPlace(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    std::vector<uint8_t> all(total);
    ref.Read(all.data(), total, 0);

    struct Case {
        const char* name;
        int mode;
        uint32_t loop_ms;
        int result;
        uint32_t continues_at;  // byte offset in the sound the tail starts from; ~0 silence
    };
    // The 5 s position is byte 220500, and the 22050-byte tail from there ends at 242550, inside
    // the 264600 bytes of the sound, so the expected slice stays in range.
    const Case cases[] = {
        {"mode 1 loops", 1, 0, 1, 0},
        {"mode 1 ignores the loop position", 1, 5000, 1, 0},
        {"mode 0 jumps to 5 s", 0, 5000, 1, 5 * 22050 * 2},
        {"mode 0 without loop position ends", 0, 0, 99, ~0u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COggVorbis d;
        ASSERT_EQ(d.OpenCopy(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
        d.SetLoopPosition(c.loop_ms);
        // The 0xAA filling shows whether silence is really written or the bytes are merely left
        // alone.
        std::vector<uint8_t> out(total + tail, 0xAA);
        EXPECT_EQ(d.Read(out.data(), total + tail, c.mode), c.result);
        EXPECT_TRUE(std::equal(all.begin(), all.end(), out.begin()));
        const auto got = AsSamples(std::vector<uint8_t>(out.begin() + total, out.end()));
        if (c.continues_at == ~0u) {
            EXPECT_EQ(got, std::vector<int16_t>(tail / 2, 0));
            continue;
        }
        const auto want =
            AsSamples(std::vector<uint8_t>(all.begin() + c.continues_at, all.begin() + c.continues_at + tail));
        ASSERT_EQ(got.size(), want.size());
        int worst = 0;
        // Compares samples rather than bytes, because a difference of 1 can change both bytes, as
        // from 0x00FF to 0x0100.
        for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - want[i]));
        EXPECT_LE(worst, 1);  // a seek decodes the same samples as reading through
    }
}

TEST(OggVorbis, OpenCodesAndClosedState) {
    const auto& ogg = SixSecondOgg();
    COggVorbis d;
    EXPECT_EQ(d.OpenInPlace(nullptr, 10), 1);
    EXPECT_EQ(d.OpenCopy(nullptr, 10), 1);
    const uint8_t not_ogg[] = {'O', 'g', 'g', 'T', 0, 0};
    EXPECT_EQ(d.OpenInPlace(not_ogg, sizeof not_ogg), 2);
    EXPECT_EQ(d.OpenCopy(not_ogg, sizeof not_ogg), 2);
    // The two ways of opening report the same broken headers with different codes, 3 in place and
    // 1 for the copy.
    std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + 60);  // "OggS" but no usable headers
    EXPECT_EQ(d.OpenInPlace(cut.data(), static_cast<uint32_t>(cut.size())), 3);
    EXPECT_EQ(d.OpenCopy(cut.data(), static_cast<uint32_t>(cut.size())), 1);
    EXPECT_FALSE(d.IsOpen());
    EXPECT_EQ(d.GetFormat(), nullptr);
    EXPECT_EQ(d.GetPcmSize(), 0u);
    uint8_t out[8];
    EXPECT_EQ(d.Read(out, sizeof out, 1), 99);
    // An empty loop (position past the end) ends instead of spinning.
    ASSERT_EQ(d.OpenCopy(ogg.data(), static_cast<uint32_t>(ogg.size())), 0);
    d.SetLoopPosition(60000);
    // The extra 100 bytes force the read past the end, and mode 0 is used because mode 1 ignores
    // the loop position.
    std::vector<uint8_t> big(6 * 22050 * 2 + 100);
    EXPECT_EQ(d.Read(big.data(), static_cast<uint32_t>(big.size()), 0), 99);
}

// An MP3 image: optional ID3v2 tag of `id3_body` bytes, a frame header and `body` bytes,
// optional ID3v1 tag.
std::vector<uint8_t> Mp3Image(std::initializer_list<uint8_t> header, size_t body, size_t id3_body = 0,
                              bool id3v1 = false) {
    std::vector<uint8_t> v;
    if (id3_body) {
        // The tag size is stored with 7 bits per byte and leaves out the 10-byte tag header: 162
        // becomes 0, 0, 1, 34.
        const uint8_t tag[10] = {'I',
                                 'D',
                                 '3',
                                 3,
                                 0,
                                 0,
                                 uint8_t(id3_body >> 21 & 0x7F),
                                 uint8_t(id3_body >> 14 & 0x7F),
                                 uint8_t(id3_body >> 7 & 0x7F),
                                 uint8_t(id3_body & 0x7F)};
        v.insert(v.end(), tag, tag + 10);
        v.insert(v.end(), id3_body, 0x20);
    }
    v.insert(v.end(), header);
    v.insert(v.end(), body, 0x55);
    if (id3v1) {
        v.push_back('T');
        v.push_back('A');
        v.push_back('G');
        // With the three letters this makes the 128 bytes of an ID3v1 tag.
        v.insert(v.end(), 125, 0x30);
    }
    return v;
}

TEST(Acm, Mp3HeaderReadingCodes) {
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        int code;
    };
    // The first two images fail on length. In the second, the tag takes 10 + 162 = 172 bytes of
    // 300, so the frame starts exactly where the last 128 bytes begin. The later images have 400
    // body bytes, which is enough to pass the length checks and let the header bytes decide.
    const Case cases[] = {
        {"128 bytes", Mp3Image({0xFF, 0xFB, 0x90, 0x64}, 124), 5},
        {"ID3v2 reaching the last 128 bytes", Mp3Image({0xFF, 0xFB, 0x90, 0x64}, 124, 162), 6},
        {"no frame sync", Mp3Image({0xFE, 0xFB, 0x90, 0x64}, 400), 7},
        {"MPEG-2 is below 0xF8", Mp3Image({0xFF, 0xF3, 0x90, 0x64}, 400), 8},
        {"reserved layer", Mp3Image({0xFF, 0xF9, 0x90, 0x64}, 400), 1},
        {"reserved sample rate", Mp3Image({0xFF, 0xFB, 0x9C, 0x64}, 400), 1},
        {"free-format bit rate", Mp3Image({0xFF, 0xFB, 0x00, 0x64}, 400), 1},
        {"MPEG-1 layer 3", Mp3Image({0xFF, 0xFB, 0x90, 0x64}, 400), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh objects for each case, so no state from an earlier image can hide a wrong result.
        CAcm acm;
        EXPECT_EQ(acm.Open(c.image.data(), static_cast<uint32_t>(c.image.size())), c.code);
        EXPECT_EQ(acm.IsOpen(), c.code == 0);
        CMp3 stream;  // the streaming open reports every header failure as 1
        EXPECT_EQ(stream.Open(c.image.data(), static_cast<uint32_t>(c.image.size())) != 0, c.code != 0);
    }
}

TEST(Acm, Mp3FormatFromTheFirstHeaderAndTagsLeftOut) {
    // 128 kbit/s, 44.1 kHz, joint stereo; a 20-byte ID3v2 tag before, an ID3v1 tag after.
    const auto image = Mp3Image({0xFF, 0xFB, 0x90, 0x64}, 996, 20, true);
    CAcm acm;
    ASSERT_EQ(acm.Open(image.data(), static_cast<uint32_t>(image.size())), 0);
    const auto& f = acm.GetMp3Format();
    EXPECT_EQ(f.format_tag, 0x55);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.samples_per_sec, 44100u);
    // 128000 bits per second divided by 8.
    EXPECT_EQ(f.avg_bytes_per_sec, 16000u);
    EXPECT_EQ(f.block_align, 1);
    // ID 1, flags 2, block size 128000 x 144 / 44100 = 417, 1 frame per block, delay 1393.
    EXPECT_EQ(f.extra, (std::vector<uint8_t>{1, 0, 2, 0, 0, 0, 0xA1, 0x01, 1, 0, 0x71, 0x05}));
    // The 30 bytes are the 10-byte tag header and its 20-byte body; the 4 are the first frame
    // header, which the source data leaves out.
    EXPECT_EQ(acm.GetSourceData(), image.data() + 30 + 4);
    // The frame header and body make 1000 bytes; the 128 bytes of the ID3v1 tag are not counted.
    EXPECT_EQ(acm.GetSourceSize(), 1000u - 4);
    EXPECT_EQ(acm.GetOutputFormat()->bits_per_sample, 16);
    EXPECT_EQ(acm.GetOutputFormat()->channels, 2);

    // The top two bits of the last header byte give the channel mode: 0xC4 has 11, mono, where
    // 0x64 has 01, joint stereo.
    const auto mono = Mp3Image({0xFF, 0xFB, 0x90, 0xC4}, 400);
    // Opens again without a Close, so the format must come from the new image and not the stereo
    // one.
    ASSERT_EQ(acm.Open(mono.data(), static_cast<uint32_t>(mono.size())), 0);
    EXPECT_EQ(acm.GetMp3Format().channels, 1);
    EXPECT_EQ(acm.Close(), 0);
    EXPECT_EQ(acm.Close(), 1);
    EXPECT_EQ(acm.GetOutputFormat(), nullptr);
}

TEST(Mp3, StreamedWaveStepsOneBlockAtATimeThroughASmallWindow) {
    std::vector<std::string> lines;
    // The observer holds a reference to lines, so it has to be removed before lines goes out of
    // scope.
    SetSoundTraceObserver([&lines](const std::string& l) { lines.push_back(l); });
    std::vector<uint8_t> data(44100 * 4 * 3 / 2);  // 1.5 s of 16-bit stereo, a ramp
    // i * 7 alone repeats every 256 bytes; the second term shifts the pattern every 512, so data
    // taken from the wrong window is likely to show.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    const auto wave = sound_test::MakeWave(1, 2, 44100, 16, data);
    CMp3 m;
    ASSERT_EQ(m.OpenStream(wave.data(), static_cast<uint32_t>(wave.size())), 0);
    EXPECT_EQ(m.GetChunkSize(), 4u);
    EXPECT_EQ(m.GetOutputSize(), 4u);
    // 32 chunks of 4 bytes, each chunk one stereo sample pair.
    EXPECT_EQ(m.GetWindowCapacity(), 128u);
    EXPECT_EQ(m.GetValidBytes(), 128u);
    std::vector<uint8_t> out(44100 * 4);
    // Asks for 176400 bytes from a 128-byte window, so the call has to refill it many times and
    // still join the pieces without a gap.
    m.CopyPcm(out.data(), static_cast<uint32_t>(out.size()), 0);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
    // Trace lines arrive in code page 932, so the expected text is converted before comparing.
    const std::string copy_line = platform::Utf8ToCp932(
        "CMp3::CopyPcmで有効なバッファサイズより大きいサイズを要求された ValidSize 128 demandSize 176400");
    EXPECT_EQ(lines.front(), copy_line);
    // 176400 / 128 is about 1378 windows.
    EXPECT_GT(lines.size(), 1000u);  // one per window's worth
    // The second read reaches the end: the rest is silence.
    std::vector<uint8_t> rest(44100 * 4, 0xAA);
    // Of the 264600 bytes 88200 are left, so the first half of this buffer is sound and the second
    // half silence.
    EXPECT_EQ(m.CopyPcm(rest.data(), static_cast<uint32_t>(rest.size()), 0), 99);
    EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 88200, data.begin() + 176400));
    EXPECT_EQ(std::count(rest.begin() + 88200, rest.end(), 0), 88200);
    // Looping goes on from the first sample.
    m.Rewind();
    // 400 bytes more than the sound, so in mode 1 the tail must repeat its beginning.
    std::vector<uint8_t> looped(data.size() + 400);
    m.CopyPcm(looped.data(), static_cast<uint32_t>(looped.size()), 1);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), looped.begin()));
    EXPECT_TRUE(std::equal(looped.begin() + static_cast<std::ptrdiff_t>(data.size()), looped.end(), data.begin()));
    SetSoundTraceObserver({});

    // Data shorter than the window cannot stream.
    const auto short_wave = sound_test::MakeWave(1, 2, 44100, 16, std::vector<uint8_t>(124, 1));
    // 124 bytes of data against a window of 128. The decoder was still open on the long wave, and
    // the failed open must leave it closed.
    EXPECT_EQ(m.OpenStream(short_wave.data(), static_cast<uint32_t>(short_wave.size())), 1);
    EXPECT_FALSE(m.IsOpen());
}

}  // namespace
}  // namespace engine
