// The environment every test runs in: set by add_unit_test and the test main, and easy to lose
// on the way (CTest properties that are lists get split by the discovery script).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

TEST(TestEnvironment, DummyDriversAndAFreshRuntimeFolderOfItsOwn) {
    const std::string root = Env("LUMO_TEST_RUNTIME_ROOT");
    if (root.empty()) GTEST_SKIP() << "run outside CTest";
    EXPECT_EQ(Env("SDL_VIDEO_DRIVER"), "dummy");
    EXPECT_EQ(Env("SDL_VIDEODRIVER"), "dummy");
    EXPECT_EQ(Env("SDL_AUDIODRIVER"), "dummy");
    const std::filesystem::path dir = Env("XDG_RUNTIME_DIR");
    EXPECT_EQ(dir, std::filesystem::path(root) / "TestEnvironment.DummyDriversAndAFreshRuntimeFolderOfItsOwn");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
