// The main of every test program: GoogleTest, and a runtime folder of its own for each test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// CTest runs each test in a process of its own, several at once. The runtime folder holds the
// single-instance lock and the like, so two tests (or a test and a game the developer is
// playing) must never share it: each test gets a fresh folder under the root that the build
// names in LUMO_TEST_RUNTIME_ROOT. A test that wants another folder sets XDG_RUNTIME_DIR itself.
// The folder also stands in for the player's configuration folder.
class RuntimeFolderPerTest : public ::testing::EmptyTestEventListener {
public:
    explicit RuntimeFolderPerTest(std::filesystem::path root) : m_root(std::move(root)) {}

    void OnTestStart(const ::testing::TestInfo& test) override {
        std::string name = std::string(test.test_suite_name()) + "." + test.name();
        for (char& c : name)
            if (c == '/') c = '_';  // typed and parameterised tests have slashes in their names
        const std::filesystem::path dir = m_root / name;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir, ec);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        // The player's own settings (the window's scaling and size) stay out of the developer's.
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    }

private:
    std::filesystem::path m_root;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const char* root = std::getenv("LUMO_TEST_RUNTIME_ROOT");
    if (root != nullptr && *root != '\0')
        ::testing::UnitTest::GetInstance()->listeners().Append(new RuntimeFolderPerTest(root));
    return RUN_ALL_TESTS();
}
