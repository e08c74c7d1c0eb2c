// Test-only helpers: where the build, the sources and the unpacked test data are.
#include "support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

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

namespace {

void CopyDemoInto(const fs::path& dir) {
    fs::create_directories(dir);
    for (const char* a : {"msg.arc", "gra.arc", "snd.arc", "dat.arc", "system.arc"})
        fs::copy_file(BuildDir() / "demo" / a, dir / a, fs::copy_options::overwrite_existing);
    // The movies lie beside the archives, as the game ships them.
    std::error_code ec;
    fs::copy(BuildDir() / "demo" / "movie", dir / "movie",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

}  // namespace

fs::path CopyOfDemo(const std::string& name) {
    const fs::path dir = ScratchDir(name);
    CopyDemoInto(dir);
    fs::create_directories(dir / "run");
    return dir;
}

fs::path CopyOfDemoInGameFolder(const std::string& name) {
    const fs::path dir = ScratchDir(name);
    CopyDemoInto(dir / "game");
    fs::create_directories(dir / "run");
    return dir;
}

std::set<std::string> FolderListing(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir, ec))
        out.insert(fs::relative(e.path(), dir).string() +
                   (e.is_regular_file() ? " " + std::to_string(e.file_size()) : "/"));
    return out;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace testing_support
