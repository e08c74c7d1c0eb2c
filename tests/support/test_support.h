// Test-only helpers shared by the unit and end-to-end tests.
#pragma once
#include <filesystem>
#include <set>
#include <string>

namespace testing_support {

/// The build tree the tests were built in (LUMO_BUILD_DIR overrides it).
std::filesystem::path BuildDir();
/// The source tree (LUMO_SOURCE_DIR overrides it).
std::filesystem::path SourceDir();
/// Test data unpacked from Debian packages by the setup: <build>/testdata/<package>.
/// Empty when the package was not unpacked (the test should then GTEST_SKIP with the reason).
std::filesystem::path TestDataDir(const std::string& package);
/// A fresh, empty folder for one test (under the build tree), removed at the next call with the same name.
std::filesystem::path ScratchDir(const std::string& name);

/// A copy of the built sample game's five archives in a fresh scratch folder named `name`, with a
/// "run" folder in it for the runtime lock of the runs (XDG_RUNTIME_DIR), so that runs side by side
/// never meet.
std::filesystem::path CopyOfDemo(const std::string& name);
/// The same copy in the folder "game" of a fresh scratch folder named `name`, which holds the
/// "run" folder beside it: what a run writes elsewhere (its saves, its output) stands apart from
/// the game, whose folder can then be checked to be left as it was.
std::filesystem::path CopyOfDemoInGameFolder(const std::string& name);
/// Every file and folder under `dir` by its path relative to it, a file with its size, a folder
/// with a "/" after it: two listings compare equal when nothing was written there in between.
std::set<std::string> FolderListing(const std::filesystem::path& dir);
/// The whole file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

}  // namespace testing_support
