// A short, fixed run of mutated sound files through every decoder (what the fuzz target
// does at length): nothing may crash, hang or read outside its input.
#include <gtest/gtest.h>

#include "engine/sound/acm.h"
#include "engine/sound/sound_test_support.h"
#include "engine/sound/sound_trace.h"
#include "platform/audio/audio_test_support.h"
#include "support/test_support.h"

namespace sound_fuzz {
void ExerciseSoundImage(const uint8_t* data, size_t size);
}

namespace engine {
namespace {

std::vector<std::vector<uint8_t>> Seeds() {
    std::vector<std::vector<uint8_t>> seeds;
    std::vector<uint8_t> pcm(4000);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i * 13);
    seeds.push_back(sound_test::MakeWave(1, 2, 22050, 16, pcm));
    seeds.push_back(sound_test::MakeWave(1, 1, 8000, 8, pcm));
    // IMA ADPCM, stereo, 256-byte blocks; MS ADPCM, mono, 128-byte blocks (no coefficients:
    // the standard ones apply).
    auto ima = sound_test::MakeWave(0x11, 2, 22050, 4, pcm);
    ima[32] = 0x00, ima[33] = 0x01;  // block align 256
    seeds.push_back(ima);
    auto ms = sound_test::MakeWave(2, 1, 22050, 4, pcm);
    ms[32] = 0x80, ms[33] = 0x00;  // block align 128
    seeds.push_back(ms);
    seeds.push_back(sound_test::EncodeOgg(sound_test::Signal(2, 22050, 0.3), 2, 22050));
    const auto dir = testing_support::TestDataDir("forensics-samples-files");
    if (!dir.empty()) {
        auto mp3 = audio_test::ReadFileBytes(dir / "usr/share/forensics-samples/original-files/audio1/debian.mp3");
        mp3.resize(std::min<size_t>(mp3.size(), 6000));
        seeds.push_back(mp3);
    }
    return seeds;
}

TEST(SoundMutation, MutatedFilesFailCleanly) {
    base::SetLogThreshold(base::LogLevel::Error);  // thousands of expected complaints
    uint32_t state = 20240601;
    auto next = [&state] {  // a fixed sequence, the same on every run
        state = state * 1103515245u + 12345u;
        return (state >> 8) & 0xFFFFFF;
    };
    const auto seeds = Seeds();
    for (size_t s = 0; s < seeds.size(); ++s) {
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(testing::Message() << "seed " << s << " round " << round);
            auto v = seeds[s];
            const int edits = 1 + next() % 8;
            for (int e = 0; e < edits && !v.empty(); ++e) {
                const size_t at = next() % v.size();
                switch (next() % 4) {
                case 0: v[at] = static_cast<uint8_t>(next()); break;               // a byte
                case 1: v[at] ^= static_cast<uint8_t>(1u << (next() % 8)); break;  // a bit
                case 2: v.resize(at); break;                                       // cut short
                case 3: v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), 4, 0xFF); break;
                }
            }
            sound_fuzz::ExerciseSoundImage(v.data(), v.size());
        }
    }
    base::SetLogThreshold(base::LogLevel::Info);
}

// Found by the fuzzer: a frame header whose last 128 bytes begin with "TAG" left less than a
// header once the tag was taken off, and the converter was handed a size that wrapped around.
TEST(SoundMutation, AFileThatIsAlmostAllItsTagIsRefused) {
    std::vector<uint8_t> v(130, 0);
    v[0] = v[1] = 0xFF;
    v[2] = 'T', v[3] = 'A', v[4] = 'G';
    sound_fuzz::ExerciseSoundImage(v.data(), v.size());
    engine::CAcm acm;
    EXPECT_NE(acm.Open(v.data(), static_cast<uint32_t>(v.size())), 0);
}

}  // namespace
}  // namespace engine
