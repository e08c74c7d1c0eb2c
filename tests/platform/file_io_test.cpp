// Files from outside: what is read (regular files within a size), and the replacement that
// neither follows planted links nor leaves a temporary behind.
#include "engine/platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/test_support.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReadRegularFile, OnlyRegularFilesWithinTheLimitAreRead) {
    const fs::path dir = testing_support::ScratchDir("file_io_read");
    Write(dir / "ten", "0123456789");
    fs::create_directories(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: a blocking open would wait for ever
    fs::create_symlink("/dev/zero", dir / "endless");
    fs::create_symlink(dir / "ten", dir / "link_to_ten");
    struct Case {
        const char* name;
        std::size_t limit;
        FileError error;
        std::size_t size;
    };
    const Case cases[] = {
        {"ten", 10, FileError::None, 10},
        {"link_to_ten", 10, FileError::None, 10},  // a link to a regular file is that file
        {"ten", 9, FileError::TooLarge, 0},
        {"missing", 10, FileError::Missing, 0},
        {"folder", 10, FileError::NotRegular, 0},
        {"fifo", 10, FileError::NotRegular, 0},
        {"endless", 1 << 20, FileError::NotRegular, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(ReadRegularFile(dir / c.name, c.limit, bytes), c.error);
        EXPECT_EQ(bytes.size(), c.size);
    }
    EXPECT_EQ(DescribeFileError(FileError::NotRegular, dir / "folder"), "is a folder, not a file");
    EXPECT_EQ(DescribeFileError(FileError::NotRegular, dir / "fifo"), "is not a regular file");
}

TEST(ReplaceFile, PlantedLinksAreReplacedNeverWrittenThrough) {
    const fs::path dir = testing_support::ScratchDir("file_io_links");
    const fs::path outside = testing_support::ScratchDir("file_io_links_outside") / "victim";
    Write(outside, "precious");
    fs::create_directories(dir / "save");
    // A link at the name older versions wrote their temporary to, and a link in place of the file.
    fs::create_symlink(outside, dir / "save" / "saveq.sav.tmp");
    fs::create_symlink(outside, dir / "save" / "save1.sav");
    std::string error;
    ASSERT_TRUE(ReplaceFile(dir / "save" / "saveq.sav", {'n', 'e', 'w'}, error)) << error;
    ASSERT_TRUE(ReplaceFile(dir / "save" / "save1.sav", {'o', 'n', 'e'}, error)) << error;
    EXPECT_EQ(Read(outside), "precious");
    EXPECT_EQ(Read(dir / "save" / "saveq.sav"), "new");
    EXPECT_FALSE(IsSymlink(dir / "save" / "save1.sav"));
    EXPECT_EQ(Read(dir / "save" / "save1.sav"), "one");

    // At start the stale temporaries go (links too, without touching their targets); the
    // player's own files stay, whatever their names.
    Write(dir / "save" / "save2.sav.Ab3dE9.tmp", "cut off");
    Write(dir / "save" / "notes.tmp", "mine");
    Write(dir / "save" / "save2.sav.tmp.bak", "mine");
    fs::create_directories(dir / "save" / "folder.sav.tmp");
    EXPECT_EQ(RemoveStaleTemporaries(dir / "save"), 2);
    EXPECT_EQ(Read(outside), "precious");
    for (const char* kept : {"saveq.sav", "save1.sav", "notes.tmp", "save2.sav.tmp.bak", "folder.sav.tmp"})
        EXPECT_TRUE(fs::exists(dir / "save" / kept)) << kept;
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "save" / "saveq.sav.tmp")));
    EXPECT_FALSE(fs::exists(dir / "save" / "save2.sav.Ab3dE9.tmp"));
}

TEST(ReplaceFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const fs::path dir = testing_support::ScratchDir("file_io_failed");
    Write(dir / "option.dat", "old");
    std::string error;
    // A file where the folder should be: no temporary can be made there (even by root).
    Write(dir / "save", "not a folder");
    EXPECT_FALSE(ReplaceFile(dir / "save" / "saveq.sav", {'n', 'e', 'w'}, error));
    EXPECT_NE(error.find("temporary"), std::string::npos) << error;
    // A folder in the file's place cannot be replaced, and is left alone.
    fs::create_directories(dir / "kidoku.dat");
    EXPECT_FALSE(ReplaceFile(dir / "kidoku.dat", {'x'}, error));
    EXPECT_TRUE(fs::is_directory(dir / "kidoku.dat"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);  // nothing new

    if (geteuid() != 0) {  // root writes into read-only folders
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(ReplaceFile(dir / "option.dat", {'n', 'e', 'w'}, error));
        fs::permissions(dir, fs::perms::owner_all);
    }
    EXPECT_EQ(Read(dir / "option.dat"), "old");
}

}  // namespace
