// The system data file: its byte layout, the globals-only rule on reading, and short files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "game/script/system_data.h"
#include "support/test_support.h"

namespace {

using namespace game;

// The rows after the header are numbered from 0, and a name starting with G_ is a global, so G_A
// is global and b is not. These two integers and one string fix every byte offset checked below;
// another row, or another order, moves them.
const char kCsv[] = "type,name,init,min,max\r\nINT,G_A,7,0,100\r\nINT,b,5,0,100\r\nSTR,s,hi\r\n";

CVariableStore MakeStore() {
    CVariableStore store;
    // The -1 leaves out the literal's terminating zero, which is no part of the CSV text.
    store.LoadFromBytes(std::vector<uint8_t>(kCsv, kCsv + sizeof kCsv - 1));
    return store;
}

// Puts four bytes together, lowest first. The top byte is widened to unsigned before its shift, so
// FF FF FF FF comes out as -1. There is no bounds check: the size must be asserted before calling.
int32_t Int32At(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// An integer entry is row (4), name (32), value, min and max (4 each), so G_A has its name at 8 +
// 4 = 12 and its value at 44, and b begins at 56. The string entry begins at 104 with its value at
// 104 + 36 = 140; the options follow at 396 and the seen bits at 556.
TEST(SystemData, LayoutIsCountsEntriesOptionsThenSeenBits) {
    CVariableStore store = MakeStore();
    store.SetInt("G_A", 50, false);
    OptionBlock options;
    options[kOptTextSpeed] = 3;
    CgSeenBits seen;
    seen.Mark(9);
    const std::vector<uint8_t> bytes = SystemData::Write(store, options, seen);
    // 8 bytes of counts, two integer entries of 48, one string entry of 292, 160, 126.
    ASSERT_EQ(bytes.size(), 8u + 96 + 292 + 160 + 126);
    EXPECT_EQ(Int32At(bytes, 0), 2);
    EXPECT_EQ(Int32At(bytes, 4), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[12]), "G_A");
    EXPECT_EQ(Int32At(bytes, 44), 50);
    EXPECT_EQ(Int32At(bytes, 56), 1);  // the second variable's row
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[140]), "hi");
    // This option is not set in the test, so the 1 is the default of a new OptionBlock.
    EXPECT_EQ(Int32At(bytes, 396 + 4 * kOptWindowed), 1);
    EXPECT_EQ(Int32At(bytes, 396 + 4 * kOptTextSpeed), 3);
    EXPECT_EQ(bytes[556 + 1], 0x02);  // row 9: byte 1, bit 1
}

TEST(SystemData, ReadingTakesOnlyGlobalsAndAShortFileKeepsTheOptions) {
    CVariableStore written = MakeStore();
    written.SetInt("G_A", 50, false);
    written.SetInt("b", 6, false);
    OptionBlock options;
    options[kOptTextSpeed] = 3;
    CgSeenBits seen;
    seen.Mark(9);
    std::vector<uint8_t> bytes = SystemData::Write(written, options, seen);

    // A new store holds the initial values 7 and 5. A 50 can only come from the bytes, and a 5 for
    // b shows that the written 6 was passed over.
    CVariableStore store = MakeStore();
    OptionBlock read_options;
    CgSeenBits read_seen;
    ASSERT_TRUE(SystemData::Read(bytes, store, read_options, read_seen));
    EXPECT_EQ(store.GetInt("G_A"), 50);
    EXPECT_EQ(store.GetInt("b"), 5);  // not global: a save's business
    EXPECT_EQ(read_options[kOptTextSpeed], 3);
    EXPECT_TRUE(read_seen.IsSeen(9));
    EXPECT_FALSE(read_seen.IsSeen(8));

    // One byte less cuts only the seen bits. The options are still complete in the file with a 3,
    // yet the 7 must survive, so nothing may be copied to them before the whole length is known to
    // be there.
    bytes.pop_back();
    OptionBlock kept;
    kept[kOptTextSpeed] = 7;
    EXPECT_FALSE(SystemData::Read(bytes, store, kept, read_seen));
    EXPECT_EQ(kept[kOptTextSpeed], 7);
    EXPECT_FALSE(read_seen.IsSeen(9));  // the bits are cleared before every read
}

TEST(SystemData, TheVariablePartReadIsWhatGoesBackUnchanged) {
    CVariableStore written = MakeStore();
    written.SetInt("G_A", 50, false);
    const std::vector<uint8_t> bytes = SystemData::Write(written, OptionBlock{}, CgSeenBits{});
    const std::vector<uint8_t> part = written.WriteVariables();

    CVariableStore empty;  // as after a run whose variable list could not be read
    OptionBlock options;
    CgSeenBits seen;
    std::vector<uint8_t> kept;
    // The store knows no variable and can apply none of them. The last argument receives the raw
    // variable part, which the other form of Write puts back, so the player's globals outlive a
    // run that could not interpret them.
    ASSERT_TRUE(SystemData::Read(bytes, empty, options, seen, &kept));
    EXPECT_EQ(kept, part);
    options[kOptTextSpeed] = 2;
    const std::vector<uint8_t> again = SystemData::Write(kept, options, seen);
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.begin() + static_cast<std::ptrdiff_t>(part.size())), part);
    EXPECT_EQ(again.size(), bytes.size());

    // A file cut inside its variables has no part to keep.
    EXPECT_FALSE(
        SystemData::Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), empty, options, seen, &kept));
    // The buffer still held the part from the first read, so the failing read has to empty it. The
    // 20 bytes end inside the first entry, while the counts ask for 396.
    EXPECT_TRUE(kept.empty());
}

TEST(SystemData, WhatIsNoOptionFileIsRefusedWithItsReason) {
    const std::filesystem::path dir = testing_support::ScratchDir("system_data_refused");
    CVariableStore store = MakeStore();
    std::filesystem::create_directories(dir / "folder");
    // A plain open of a FIFO for reading waits for a writer, and there is none here. The type has
    // to be checked first, or the test hangs.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The type that counts is that of the link's target: a device that never reaches an end of
    // file.
    std::filesystem::create_symlink("/dev/zero", dir / "endless");
    {
        std::ofstream(dir / "huge") << "x";  // sparse: one byte past the largest layout
        ASSERT_EQ(truncate((dir / "huge").c_str(), static_cast<off_t>(SystemData::MaxFileSize(store) + 1)), 0);
    }
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"folder", "is a folder"},
        {"fifo", "is not a regular file"},
        {"endless", "is not a regular file"},
        {"huge", "is larger than"},
        {"missing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionBlock options;
        options[kOptTextSpeed] = 7;
        CgSeenBits seen;
        // The preset text shows that a missing file clears the message. The prefix check passes
        // for an empty reason whatever the message is, so the check for emptiness is the one that
        // decides that case.
        std::string problem = "unset";
        EXPECT_FALSE(SystemData::Load(dir / c.name, store, options, seen, nullptr, &problem));
        EXPECT_EQ(problem.rfind(c.reason, 0), 0u) << problem;
        EXPECT_EQ(problem.empty(), c.reason[0] == '\0') << problem;
        EXPECT_EQ(options[kOptTextSpeed], 7);
        EXPECT_EQ(store.GetInt("G_A"), 7);
    }
}

TEST(CgSeenBits, RowsOutsideTheListAreIgnored) {
    CgSeenBits seen;
    // Rows 1000 and 1007 would fall in byte 125, which exists in the 126 stored bytes, so a check
    // against the array size alone would let them through. The last valid row, 999, is 124 * 8 +
    // 7: byte 124, bit 7.
    for (int row : {-1, 1000, 1007}) seen.Mark(row);
    for (uint8_t b : seen.bytes) EXPECT_EQ(b, 0);
    seen.Mark(999);
    EXPECT_EQ(seen.bytes[124], 0x80);
}

}  // namespace
