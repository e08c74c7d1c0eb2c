// Seed inputs of the file-reader fuzz targets, made from the built sample game: its tables as
// they lie in the archives, and player files written by the game's own writers.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fuzz {

using SeedSet = std::map<std::string, std::vector<std::vector<uint8_t>>>;

/// Seeds per target name of kFileReaderTargets. `demo_dir` holds the sample game's five
/// archives; `movie` is a small MPEG movie (empty: the movie targets get no seed from it).
SeedSet MakeFileReaderSeeds(const std::filesystem::path& demo_dir, const std::vector<uint8_t>& movie);

}  // namespace fuzz
