// The save archive: one description of fields writes little-endian bytes and reads the same
// fields back; a short or lying file stops the reading with a reason and leaves later fields
// as they were.
#include "game/resources/save_archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using game::SaveArchive;

struct Fields {
    int32_t number = 0;
    double speed = 0;
    char name[8] = {};
    std::string title;

    struct Item {
        int32_t v = 0;
        void Serialise(SaveArchive& a) { a.Int(v); }
    };
    std::vector<Item> items;

    // The same calls serve writing and reading, so their order is the file layout: 4 + 8 + 8 + 6 +
    // 3 = 29 bytes, then a 4-byte count and 4 bytes for each item. Moving a call changes the
    // format.
    void Serialise(SaveArchive& a) {
        a.Int(number);
        a.Double(speed);
        a.Text(name);
        // The field takes six bytes with its NUL, so at most five characters survive: "longer than
        // six" comes back as "longe".
        a.Text(title, 6);
        a.Zeros(3);
        a.Records(items, 4, 4);
    }
};

// The parameter is a copy because Serialise needs fields it may change, even when it only writes
// them out.
std::vector<uint8_t> Write(Fields f) {
    std::vector<uint8_t> out;
    SaveArchive a = SaveArchive::Writer(out);
    f.Serialise(a);
    return out;
}

TEST(SaveArchiveTest, WritesLittleEndianAndReadsTheSameFieldsBack) {
    Fields f;
    f.number = -2;
    f.speed = 1.5;
    std::memcpy(f.name, "ab\0zzzz", 8);  // bytes after the NUL stay as memory holds them
    f.title = "longer than six";
    f.items = {{7}, {0x01020304}};
    const std::vector<uint8_t> b = Write(f);
    // Low byte first, -2 is FE FF FF FF, and 1.5, whose bits are 0x3FF8000000000000, ends in F8
    // 3F.
    const std::vector<uint8_t> want_head = {0xFE, 0xFF, 0xFF, 0xFF, 0, 0,   0,   0,   0,   0,   0xF8, 0x3F, 'a', 'b', 0,
                                            'z',  'z',  'z',  'z',  0, 'l', 'o', 'n', 'g', 'e', 0,    0,    0,   0};
    ASSERT_EQ(b.size(), want_head.size() + 4 + 2 * 4);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + static_cast<long>(want_head.size())), want_head);
    EXPECT_EQ(b[want_head.size()], 2);         // the count
    // Offset 8 skips the 4-byte count and the first item.
    EXPECT_EQ(b[want_head.size() + 8], 0x04);  // the second item, low byte first

    Fields g;
    SaveArchive r = SaveArchive::Reader(b.data(), b.size());
    g.Serialise(r);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.Position(), b.size());
    EXPECT_EQ(g.number, -2);
    EXPECT_EQ(g.speed, 1.5);
    EXPECT_STREQ(g.name, "ab");
    EXPECT_EQ(g.title, "longe");
    ASSERT_EQ(g.items.size(), 2u);
    EXPECT_EQ(g.items[1].v, 0x01020304);
    // Writing again gives identical bytes, so reading also kept the z bytes that follow the NUL in
    // name.
    EXPECT_EQ(Write(g), b);
}

TEST(SaveArchiveTest, ReadFieldsAreMadeSafe) {
    Fields f;
    f.speed = std::numeric_limits<double>::quiet_NaN();
    // All eight bytes are 'x', with no NUL. The reader must end the text itself in the last byte,
    // which leaves seven characters.
    std::memset(f.name, 'x', sizeof f.name);
    std::vector<uint8_t> b = Write(f);
    Fields g;
    SaveArchive r = SaveArchive::Reader(b.data(), b.size());
    g.Serialise(r);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(g.speed, 0.0);
    EXPECT_EQ(std::string(g.name), "xxxxxxx");
}

TEST(SaveArchiveTest, ShortOrLyingInputStopsTheReading) {
    Fields f;
    f.items = {{1}, {2}};
    const std::vector<uint8_t> good = Write(f);
    // Counted back from the end: two 4-byte records and the count before them, which puts the
    // count at offset 29 of 41.
    const std::size_t count_at = good.size() - 4 - 2 * 4;
    auto with_count = [&](int32_t n) {
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + count_at, &n, 4);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* failure;
    };
    // Fifteen bytes end three bytes into name. A count of 3 needs 12 bytes where 8 remain, and a
    // count of 2 with 7 bytes left is refused as well. The count is checked against the remaining
    // bytes before records are read, so no partial list appears.
    const Case cases[] = {
        {"empty", {}, "cut short"},
        {"cut in the text", std::vector<uint8_t>(good.begin(), good.begin() + 15), "cut short"},
        {"one byte short of its records", std::vector<uint8_t>(good.begin(), good.end() - 1),
         "a count the file does not hold"},
        {"count above its limit", with_count(5), "a count the file does not hold"},
        {"negative count", with_count(-1), "a count the file does not hold"},
        {"more records than bytes", with_count(3), "a count the file does not hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fields g;
        g.title = "kept";
        SaveArchive r = SaveArchive::Reader(c.bytes.data(), c.bytes.size());
        g.Serialise(r);
        EXPECT_FALSE(r.Ok());
        EXPECT_STREQ(r.Failure(), c.failure);
        EXPECT_TRUE(g.items.empty());
        // Once stopped, nothing later is read: a field past the failure keeps its value.
        int32_t after = 42;
        r.Int(after);
        EXPECT_EQ(after, 42);
    }
}

}  // namespace
