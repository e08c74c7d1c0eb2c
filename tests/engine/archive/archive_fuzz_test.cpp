// The fuzz entry points of the archive reader and the LZSS codec on a fixed set of random
// and mutated inputs, so the regular build runs them too.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/archive/lzss.h"
#include "support/archive_builder.h"

int FuzzArchiveReader(const uint8_t* data, size_t size);
int FuzzLzssDecode(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// One random edit: flip a byte, cut the tail, duplicate a stretch, or drop a little-endian
// extreme into a word (counts and offsets are what the reader must distrust).
Bytes Mutate(Bytes b, std::mt19937& rng) {
    const int edits = 1 + rng() % 4;
    for (int k = 0; k < edits && !b.empty(); ++k) {
        const size_t at = rng() % b.size();
        switch (rng() % 4) {
        case 0: b[at] ^= static_cast<uint8_t>(1 + rng() % 255); break;
        case 1: b.resize(at); break;
        case 2: b.insert(b.begin() + at, b.begin() + at / 2, b.begin() + at); break;
        default: {
            const uint32_t words[] = {0, 1, 0x7FFFFFFF, 0xFFFFFFFF, static_cast<uint32_t>(b.size()), 0xFFFFFFF0};
            const uint32_t w = words[rng() % std::size(words)];
            for (size_t i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = static_cast<uint8_t>(w >> (8 * i));
        }
        }
    }
    return b;
}

Bytes Random(std::mt19937& rng, size_t max) {
    Bytes b(rng() % max);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

TEST(ArchiveFuzz, ReaderSurvivesMutatedArchives) {
    std::mt19937 rng(20240);
    const Bytes seeds[] = {
        testing_support::ArchiveBuilder("", true)
            .add("a.txt", std::string(500, 'a'))
            .add("b.bin", Random(rng, 2000))
            .add("\x83\x41.csv", "x,y\r\n")
            .bytes(),
        testing_support::ArchiveBuilder("t9W", false).add("one", "1").add("two", "22").bytes(),
        testing_support::ArchiveBuilder("", false).bytes(),
    };
    for (int i = 0; i < 2500; ++i) {
        Bytes input = (i % 10 == 0) ? Random(rng, 300) : Mutate(seeds[i % std::size(seeds)], rng);
        EXPECT_EQ(FuzzArchiveReader(input.data(), input.size()), 0);
    }
}

TEST(ArchiveFuzz, LzssSurvivesRandomAndMutatedStreams) {
    std::mt19937 rng(4711);
    Bytes text;
    for (int i = 0; i < 300; ++i) text.push_back(static_cast<uint8_t>("lumo archive "[i % 13]));
    const Bytes packed = engine::LzssEncode(text);
    for (int i = 0; i < 3000; ++i) {
        Bytes input = (i % 2 == 0) ? Random(rng, 4000) : Mutate(packed, rng);
        EXPECT_EQ(FuzzLzssDecode(input.data(), input.size()), 0);
    }
}

}  // namespace
