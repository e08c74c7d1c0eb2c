// The resource locator over five archives built in the test: slots and keys, buffers,
// the error lines, paths and the archive date.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/resources/game_error_log.h"
#include "game/resources/resource_locator.h"
#include "support/archive_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using game::ResourceLocator;
using testing_support::ArchiveBuilder;

// Shift-JIS texts the locator writes.
const std::string kNoSize =  // "[×]ファイルのサイズが取得できませんでした"
    "[\x81\x7e]\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x83\x54\x83\x43\x83\x59\x82\xaa\x8e\xe6\x93\xbe\x82\xc5"
    "\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd";
const std::string kNoArchive =  // "[×]アーカイブデータがありませんでした"
    "[\x81\x7e]\x83\x41\x81\x5b\x83\x4a\x83\x43\x83\x75\x83\x66\x81\x5b\x83\x5e\x82\xaa\x82\xa0\x82\xe8\x82\xdc"
    "\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd";
const std::string kNotInArchive =  // "[×]ファイルがアーカイブファイル内に見つかりませんでした"
    "[\x81\x7e]\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x83\x41\x81\x5b\x83\x4a\x83\x43\x83\x75\x83\x74\x83\x40"
    "\x83\x43\x83\x8b\x93\xe0\x82\xc9\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82"
    "\xbd";

// Lines are split at "\n" only and the file is read as binary, so the "\r" of each log line stays
// and the expected texts below end in "\r".
std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(f, line)) lines.push_back(line);
    return lines;
}

std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

struct LocatorFixture : ::testing::Test {
    fs::path dir = testing_support::ScratchDir(std::string("locator_") +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    game::CGameErrorLog log;
    std::vector<std::string> titles;
    std::vector<std::string> boxes;

    void SetUp() override {
        // Year 104 and month 0 mean January 2004, hence the stamp "2004/01/02 03:04" in the
        // expected log lines.
        log.SetTimeSource([] {
            std::tm tm{};
            tm.tm_year = 104, tm.tm_mon = 0, tm.tm_mday = 2, tm.tm_hour = 3, tm.tm_min = 4;
            return tm;
        });
        log.Init(
            1, [this](const std::string& t) { titles.push_back(t); }, dir / "GameErrorLog.txt");
    }
    // Each slot's archive holds "<slot>.txt" with the text "slot <n>", packed with its key.
    void BuildArchives(bool with_images = true) {
        for (int slot = 0; slot < game::kArchiveSlotCount; ++slot) {
            // Leaving out slot 1 means gra.arc is not built, which gives the tests a missing
            // archive among present ones.
            if (slot == 1 && !with_images) continue;
            // Even slots pass true and odd slots false, so reading all slots covers both settings
            // of the builder. The filler of common.txt differs by slot, 'a' for slot 0 and 'd' for
            // slot 3, while its size is 50 in each.
            ArchiveBuilder(game::kArchiveSlots[slot].key, slot % 2 == 0)
                .add(std::to_string(slot) + ".txt", "slot " + std::to_string(slot))
                .add("common.txt", std::string(50, static_cast<char>('a' + slot)))
                .write(dir / game::kArchiveSlots[slot].file_name);
        }
    }
    std::unique_ptr<ResourceLocator> Open() {
        auto loc = std::make_unique<ResourceLocator>(dir, log);
        // The box target has to be set before OpenArchives, because a missing archive is already
        // reported during the opening.
        loc->SetMessageBoxTarget([this](const std::string& t) { boxes.push_back(t); });
        loc->OpenArchives();
        return loc;
    }
};

TEST_F(LocatorFixture, ReadsEverySlotWithItsKey) {
    BuildArchives();
    auto loc = Open();
    for (int slot = 0; slot < game::kArchiveSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        std::vector<uint8_t> buf;
        uint32_t size = 0;
        // The entry was stored as "<slot>.txt"; asking for ".TXT" shows that the lookup ignores
        // letter case.
        ASSERT_EQ(loc->ReadResource(std::to_string(slot) + ".TXT", slot, buf, size), 1);
        EXPECT_EQ(Text(buf), "slot " + std::to_string(slot));
        EXPECT_EQ(size, 6u);
        EXPECT_EQ(loc->GetResourceSize("common.txt", slot), 50u);
        EXPECT_EQ(loc->ResourceExists("common.txt", slot), 1);
        EXPECT_EQ(loc->GetArchive(slot)->GetCache().GetLimit(), 0u);  // caches are off
    }
    // The log file is created by the first logged line, so its absence shows that none of the
    // reads above reported an error.
    EXPECT_FALSE(fs::exists(dir / "GameErrorLog.txt"));
    EXPECT_EQ(loc->GetArchive(5), nullptr);
}

TEST_F(LocatorFixture, SystemArchiveWithTheShortKeyIsGarbled) {
    BuildArchives();
    // This replaces slot 4's archive with one packed with kArchiveKey instead of the slot's own
    // key. The locator still decodes it with the slot's key, so the entry name does not come out
    // as "4.txt" and the lookup fails with 0 rather than returning wrong data.
    ArchiveBuilder(game::kArchiveKey).add("4.txt", "slot 4").write(dir / "system.arc");
    auto loc = Open();
    EXPECT_EQ(loc->ResourceExists("4.txt", 4), 0);
    EXPECT_EQ(loc->GetResourceSize("4.txt", 4), 0u);
}

TEST_F(LocatorFixture, MissingResourcesAreLoggedAndFreeTheBuffer) {
    BuildArchives();
    auto loc = Open();
    std::vector<uint8_t> buf = {1, 2, 3};
    // The value 77 is a marker: a failed read empties the buffer but leaves the size as the caller
    // set it, so callers must go by the return value.
    uint32_t size = 77;
    EXPECT_EQ(loc->ReadResource("nothing.txt", 3, buf, size), 0);
    EXPECT_TRUE(buf.empty());
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(loc->ReadResource("second.txt", 0, buf, size), 0);
    EXPECT_EQ(loc->ReadResource("3.txt", 9, buf, size), 0);  // no such slot

    const auto lines = Lines(dir / "GameErrorLog.txt");
    // Three failed reads give three lines, so a slot number outside the table is logged like a
    // missing name.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "2004/01/02 03:04 : " + kNoSize + " [nothing.txt]\r");
    EXPECT_EQ(lines[1], "2004/01/02 03:04 : " + kNoSize + " [second.txt]\r");
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[1], "2004/01/02 03:04 : " + kNoSize + " [second.txt]");
}

TEST_F(LocatorFixture, MissingAndVanishedArchives) {
    BuildArchives(/*with_images=*/false);
    auto loc = Open();
    ASSERT_EQ(boxes.size(), 1u);  // the reader's "file not found" box for gra.arc
    // rfind with position 0 can match only at the start, so this checks that the box text begins
    // with the full path of the archive.
    EXPECT_EQ(boxes[0].rfind((dir / "gra.arc").string(), 0), 0u);
    auto lines = Lines(dir / "GameErrorLog.txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "2004/01/02 03:04 : " + kNoArchive + " [" + (dir / "gra.arc").string() + "]\r");
    std::string date;
    // The call returns 0 but still fills the string with a fixed text, so a caller can display it
    // without checking the result.
    EXPECT_EQ(loc->FormatArchiveDate(1, date), 0);
    EXPECT_EQ(date, "\x83\x74\x83\x40\x83\x43\x83\x8b\x8e\xc0\x8d\x73");  // "ファイル実行"
    EXPECT_EQ(loc->GetArchiveInfo(1).size, 0u);

    // Listed, but the archive file is gone by the time it is read.
    fs::remove(dir / "dat.arc");
    std::vector<uint8_t> buf;
    uint32_t size = 5;
    EXPECT_EQ(loc->ResourceExists("3.txt", 3), 0);
    EXPECT_EQ(loc->ReadResource("3.txt", 3, buf, size), 0);
    // Six is the length of "slot 3". The size was still known from the opened archive, so the
    // buffer was allocated before the read failed. Unlike a missing name, this failure does not
    // leave the buffer empty.
    EXPECT_EQ(buf, std::vector<uint8_t>(6, 0));  // zero-filled, the caller frees it
    // One box came from opening without gra.arc; the two calls on the vanished dat.arc add just
    // one more between them, and one log line.
    EXPECT_EQ(boxes.size(), 2u);
    lines = Lines(dir / "GameErrorLog.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "2004/01/02 03:04 : " + kNotInArchive + " [3.txt]\r");
}

TEST_F(LocatorFixture, PathsAndFolders) {
    ResourceLocator plain(dir, log);
    // The same root with a trailing slash must lead to the same files as the one without.
    ResourceLocator slashed(dir.string() + "/", log);
    EXPECT_EQ(plain.MakeInstallPath("save\\save1.sav"), dir / "save" / "save1.sav");
    EXPECT_EQ(slashed.MakeInstallPath("save\\save1.sav").lexically_normal(), dir / "save" / "save1.sav");
    // Compared as text, not as paths: path comparison ignores a doubled slash, a string comparison
    // does not.
    EXPECT_EQ(slashed.GetArchivePath(0).string(), (dir / "msg.arc").string());
    // "ソ" is 0x83 0x5C: its trail byte is no folder separator.
    EXPECT_EQ(plain.MakeInstallPath("\x83\x5c.dat"), dir / "\xe3\x82\xbd.dat");
    EXPECT_EQ(plain.MakeDirectory("sys\\"), 1);
    EXPECT_TRUE(fs::is_directory(dir / "sys"));
    EXPECT_EQ(plain.MakeDirectory("sys\\"), 1);  // exists already
}

TEST_F(LocatorFixture, FormatsTheArchiveDateInLocalTime) {
    BuildArchives();
    std::tm tm{};
    // With tm_isdst at -1, mktime works out whether daylight saving applies, so the local time
    // reads back as 07:04 whatever the machine's time zone.
    tm.tm_year = 103, tm.tm_mon = 11, tm.tm_mday = 25, tm.tm_hour = 7, tm.tm_min = 4, tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);  // 2003-12-25 07:04 local, a Thursday
    // utimes takes the access time first and the modification time second; both are set to the
    // same second.
    const struct timeval times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimes((dir / "msg.arc").c_str(), times), 0);
    auto loc = Open();
    std::string date;
    EXPECT_EQ(loc->FormatArchiveDate(0, date), 1);
    // The two bytes in brackets are the weekday as one Shift-JIS character.
    EXPECT_EQ(date, "2003/12/25(\x96\xd8) 07:04");
    tm = {};
    tm.tm_year = 104, tm.tm_mon = 2, tm.tm_mday = 7, tm.tm_hour = 23, tm.tm_min = 59, tm.tm_isdst = -1;
    const std::time_t t2 = std::mktime(&tm);  // 2004-03-07, a Sunday: single digits are space-padded
    const struct timeval times2[2] = {{t2, 0}, {t2, 0}};
    ASSERT_EQ(utimes((dir / "gra.arc").c_str(), times2), 0);
    // A new locator is opened after the file time has changed, so the result does not depend on
    // whether the time is taken at opening or at the call.
    loc = Open();
    EXPECT_EQ(loc->FormatArchiveDate(1, date), 1);
    EXPECT_EQ(date, "2004/ 3/ 7(\x93\xfa) 23:59");
    EXPECT_EQ(loc->GetArchiveInfo(1).modified, t2);
}

TEST_F(LocatorFixture, ServesTableReaders) {
    BuildArchives();
    auto loc = Open();
    // The adapter fits the reader type that table loaders take: the 1 or 0 of ReadResource becomes
    // true or false, and the size is carried by the vector alone.
    game::ResourceReadFn read = loc->AsReadFn();
    std::vector<uint8_t> out;
    EXPECT_TRUE(read("3.txt", 3, out));
    EXPECT_EQ(Text(out), "slot 3");
    EXPECT_FALSE(read("none.csv", 3, out));
}

}  // namespace
