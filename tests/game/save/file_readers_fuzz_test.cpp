// The file-reader fuzz entries on fixed inputs, so the regular build runs them: the seeds the
// fuzz build makes from the sample game, a short deterministic mutation run of each, and the
// inputs the fuzzers found (tests/game/save/fuzz_findings/<target>/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/log.h"
#include "fuzz/file_reader_seeds.h"
#include "fuzz/file_readers_entry.h"
#include "support/archive_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// A small generator of the test's own, so every run sees the same inputs.
struct Lcg {
    uint32_t state;
    // The low bits of such a generator repeat after short cycles, and the callers take small
    // remainders, so the lowest eight bits are dropped. Results stay below 2^24.
    uint32_t Next() { return (state = state * 1103515245u + 12345u) >> 8; }
};

// Applies one to six random edits to its own copy of the input. Each decision draws from rng, so
// adding or reordering draws changes the inputs that follow.
std::vector<uint8_t> Mutate(std::vector<uint8_t> v, Lcg& rng) {
    const int edits = 1 + static_cast<int>(rng.Next() % 6);
    for (int e = 0; e < edits; ++e) {
        // An empty input has no position to pick, and a remainder by zero must be avoided.
        // Otherwise the position lies inside the data.
        const std::size_t at = v.empty() ? 0 : rng.Next() % v.size();
        switch (rng.Next() % 4) {
        case 0:  // a byte, or a 32-bit field at the ends of its range
            // The four bytes may start at any offset. With fewer than four left, or on an even
            // draw, a single byte is replaced instead.
            if (v.size() >= at + 4 && rng.Next() % 2) {
                const uint32_t ends[] = {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x00010000u};
                const uint32_t value = ends[rng.Next() % 4];
                // Stored low byte first: 0x80000000 becomes 00 00 00 80.
                for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
            } else if (!v.empty()) {
                v[at] = static_cast<uint8_t>(rng.Next());
            }
            break;
        // The position is below the size, so this shortens the data, possibly to nothing; the
        // later edits therefore have to cope with an empty vector.
        case 1: v.resize(at); break;  // cut anywhere
        // A line end and a comma add a row and an empty field to the text tables.
        case 2: v.insert(v.begin() + static_cast<long>(at), {'\r', '\n', ','}); break;
        case 3:
            if (!v.empty()) v.erase(v.begin() + static_cast<long>(at));
            break;
        }
    }
    return v;
}

std::vector<uint8_t> SeedMovie() {
    const fs::path dir = testing_support::ScratchDir("file_readers_movie");
    const fs::path movie = dir / "seed.mpg";
    const std::string cmd =
        "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=48x32:rate=25 -f lavfi "
        "-i sine=frequency=440:sample_rate=22050 -t 0.34 -c:v mpeg1video -c:a mp2 -f mpeg '" +
        movie.string() + "' 2>/dev/null";
    // A missing or failing ffmpeg gives an empty result, which the caller takes as leave to run
    // the movie targets without a seed.
    if (std::system(cmd.c_str()) != 0) return {};
    return testing_support::Bytes(testing_support::ReadFile(movie));
}

TEST(FileReadersFuzz, SeedsOfTheSampleGameAndTheirMutationsReadSafely) {
    base::SetLogThreshold(base::LogLevel::Error);
    const std::vector<uint8_t> movie = SeedMovie();
    const fuzz::SeedSet seeds = fuzz::MakeFileReaderSeeds(testing_support::BuildDir() / "demo", movie);
    // One generator runs through all targets, so changing their order, their seeds or the mutation
    // counts also changes the inputs of the targets after them.
    Lcg rng{20241221u};
    for (const fuzz::FileReaderTarget& target : fuzz::kFileReaderTargets) {
        SCOPED_TRACE(target.name);
        const bool movie_target = std::string(target.name).rfind("movie", 0) == 0;
        const auto found = seeds.find(target.name);
        if (!movie_target || !movie.empty()) {
            ASSERT_NE(found, seeds.end()) << "no seed";
        }
        // Empty input comes as a null pointer with size 0, and it is tried even for a movie target
        // that has no seed.
        target.run(nullptr, 0);
        if (found == seeds.end()) continue;
        // The movie decoders are slow; their mutations are fewer.
        const int mutations = movie_target ? 20 : std::string(target.name) == "save" ? 40 : 300;
        for (const std::vector<uint8_t>& seed : found->second) {
            target.run(seed.data(), seed.size());
            for (int i = 0; i < mutations; ++i) {
                // Each mutation starts from the untouched seed, so edits do not pile up over the
                // runs. There is no result to compare: passing means that the reader returned.
                const std::vector<uint8_t> input = Mutate(seed, rng);
                target.run(input.data(), input.size());
            }
        }
    }
    base::SetLogThreshold(base::LogLevel::Info);
}

TEST(FileReadersFuzz, InputsTheFuzzersFoundStaySafe) {
    base::SetLogThreshold(base::LogLevel::Error);
    const fs::path root = testing_support::SourceDir() / "tests/game/save/fuzz_findings";
    std::error_code ec;
    // With the error code given, a folder that does not exist yields an empty listing instead of
    // an exception, and the test passes with nothing to run.
    for (const auto& dir : fs::directory_iterator(root, ec)) {
        // The folder name selects the reader, so a folder that matches no target fails the test
        // instead of being skipped.
        const fuzz::FileReaderTarget* target = fuzz::FindFileReaderTarget(dir.path().filename().string());
        ASSERT_NE(target, nullptr) << dir.path();
        for (const auto& file : fs::directory_iterator(dir.path())) {
            SCOPED_TRACE(file.path().string());
            const std::vector<uint8_t> input = testing_support::Bytes(testing_support::ReadFile(file.path()));
            target->run(input.data(), input.size());
        }
    }
    base::SetLogThreshold(base::LogLevel::Info);
}

}  // namespace
