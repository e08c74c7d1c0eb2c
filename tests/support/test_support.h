// Test-only helpers shared by the unit and end-to-end tests.
#pragma once
#include <filesystem>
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

}  // namespace testing_support
