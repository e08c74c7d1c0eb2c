// Writes the seed corpora of the file-reader targets: fuzz_make_seeds DEMO_DIR OUT_DIR [MOVIE]
// makes OUT_DIR/<target>/seed-N from the built sample game (and the movie, when given).
#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/log.h"
#include "fuzz/file_reader_seeds.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_make_seeds DEMO_DIR OUT_DIR [MOVIE]\n");
        return 2;
    }
    base::SetLogThreshold(base::LogLevel::Error);
    std::vector<uint8_t> movie;
    if (argc > 3) {
        std::ifstream in(argv[3], std::ios::binary);
        movie.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const fuzz::SeedSet seeds = fuzz::MakeFileReaderSeeds(argv[1], movie);
    for (const auto& [target, inputs] : seeds) {
        const std::filesystem::path dir = std::filesystem::path(argv[2]) / target;
        std::filesystem::create_directories(dir);
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            std::ofstream out(dir / ("seed-" + std::to_string(i)), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(inputs[i].data()), static_cast<std::streamsize>(inputs[i].size()));
        }
    }
    return 0;
}
