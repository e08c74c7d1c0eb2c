// Test-only helpers: where the build, the sources and the unpacked test data are.
#include "support/test_support.h"

#include <cstdlib>

namespace testing_support {

namespace fs = std::filesystem;

static fs::path FromEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? fs::path(v) : fs::current_path();
}

fs::path BuildDir() { return FromEnv("LUMO_BUILD_DIR"); }
fs::path SourceDir() { return FromEnv("LUMO_SOURCE_DIR"); }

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
