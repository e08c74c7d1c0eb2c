// Test-only helpers: where the build, the sources and the unpacked test data are.
#include "support/test_support.h"

#include <cstdlib>

namespace testing_support {

namespace fs = std::filesystem;

// The environment can point a test at other trees; by default the ones it was built from.
static fs::path FromEnv(const char* name, const char* built_in) {
    const char* v = std::getenv(name);
    return (v && *v) ? fs::path(v) : fs::path(built_in);
}

fs::path BuildDir() { return FromEnv("LUMO_BUILD_DIR", LUMO_TEST_BUILD_DIR); }
fs::path SourceDir() { return FromEnv("LUMO_SOURCE_DIR", LUMO_TEST_SOURCE_DIR); }

fs::path TestDataDir(const std::string& package) {
    fs::path dir = BuildDir() / "testdata" / package;
    std::error_code ec;
    return fs::is_directory(dir, ec) ? dir : fs::path();
}

fs::path ScratchDir(const std::string& name) {
    fs::path dir = BuildDir() / "scratch" / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir;
}

}  // namespace testing_support
