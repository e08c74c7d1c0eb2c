// The archive reader: layout, scrambling, lookups, and what it does with broken files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/archive/archive.h"
#include "support/archive_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::CArchive;
using testing_support::ArchiveBuilder;
using testing_support::Bytes;

// A failed ReadAll comes back as "<failed>", text that no member in these tests holds, so one
// string comparison checks both that the read worked and that the bytes are right.
std::string ReadText(CArchive& arc, std::string_view name) {
    std::vector<uint8_t> out;
    if (!arc.ReadAll(name, out)) return "<failed>";
    return std::string(out.begin(), out.end());
}

// Truncation lets one path be written again for the next case, and the stream closes on return, so
// the bytes are in the file before an archive opens it.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(Archive, ReadsHandTypedScrambledArchive) {
    // One stored member "ab" holding "xyz", directory scrambled with the key {1, 2}: even
    // directory bytes are stored minus 1, odd bytes minus 2.
    std::vector<uint8_t> file = {
        0x01, 0x00, 0x00, 0x00,  // member count 1
        0x00, 0x00, 0x00, 0x00,  // not compressed
        0x60, 0x60,              // name 'a' - 1, 'b' - 2
    };
    // A zero byte is stored as 0 - 1 = 0xFF at an even directory position and 0 - 2 = 0xFE at an
    // odd one. The two name bytes and 15 pairs fill the 32-byte field, so the sizes after it start
    // at an even position again.
    for (int i = 0; i < 15; ++i) file.insert(file.end(), {0xFF, 0xFE});  // zero padding to 32 bytes
    file.insert(file.end(), {0x02, 0xFE, 0xFF, 0xFE});                   // unpacked size 3
    file.insert(file.end(), {0x02, 0xFE, 0xFF, 0xFE});                   // stored size 3
    // 0x33 + 1 = 0x34 = 52: the 8-byte header and one 44-byte entry (32 for the name, three 4-byte
    // numbers) come before the data.
    file.insert(file.end(), {0x33, 0xFE, 0xFF, 0xFE});                   // offset 52 = 8 + 44
    // The member's bytes are written as they are: the key covers the directory, not the header or
    // the data.
    file.insert(file.end(), {'x', 'y', 'z'});
    const fs::path path = testing_support::ScratchDir("archive_hand") / "hand.arc";
    WriteFile(path, file);

    CArchive arc;
    arc.SetKey("\x01\x02");
    ASSERT_EQ(arc.Open(path), 1);
    uint32_t size = 0;
    EXPECT_EQ(arc.GetSize("AB", size), 1);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(ReadText(arc, "ab"), "xyz");

    CArchive wrong_key;
    wrong_key.SetKey("\x02\x01");
    // Open still succeeds because the count lies in the unscrambled header. With the key {2, 1}
    // the name bytes 0x60 0x60 turn into "ba", so a wrong key shows as a failed lookup, not as a
    // failed Open.
    ASSERT_EQ(wrong_key.Open(path), 1);
    EXPECT_EQ(wrong_key.Find("ab"), nullptr);
}

// The second entry starts at directory byte 44, which is key index 44 % 3 = 2, and the third at
// byte 88, index 1. All three start at different key bytes, so reading each one proves the running
// position.
TEST(Archive, KeyRunsOnAcrossEntries) {
    // 44-byte entries and a 3-byte key: a key restarting per entry would garble entry 2.
    const fs::path path = ArchiveBuilder("k3y")
                              .add("one.txt", "1")
                              .add("two.txt", "22")
                              .add("three.txt", "333")
                              .write(testing_support::ScratchDir("archive_key") / "k.arc");
    CArchive arc;
    arc.SetKey("k3y");
    ASSERT_EQ(arc.Open(path), 1);
    EXPECT_EQ(ReadText(arc, "one.txt"), "1");
    EXPECT_EQ(ReadText(arc, "two.txt"), "22");
    EXPECT_EQ(ReadText(arc, "three.txt"), "333");
    CArchive unkeyed;  // the wrong key finds nothing
    ASSERT_EQ(unkeyed.Open(path), 1);
    EXPECT_EQ(unkeyed.Find("one.txt"), nullptr);
}

TEST(Archive, LooksNamesUpWithoutRegardToCase) {
    // "ア" is 0x83 0x41: its trail byte is 'A' and must not be lower-cased.
    const std::string kana_upper = "\x83\x41.BMP", kana_stored = "\x83\x41.bmp", kana_folded = "\x83\x61.bmp";
    // The second kana name is split into two literals because a hex escape takes in all hex digits
    // that follow: the "b" would otherwise become part of \x61.
    const fs::path path = ArchiveBuilder("", true)
                              .add("system1.lib", "lib")
                              .add(kana_stored, "kana")
                              .add(
                                  "\x83\x61"
                                  "b.txt",
                                  "other kana")
                              .write(testing_support::ScratchDir("archive_case") / "c.arc");
    CArchive arc;
    ASSERT_EQ(arc.Open(path), 1);
    EXPECT_EQ(ReadText(arc, "SYSTEM1.LIB"), "lib");
    EXPECT_EQ(ReadText(arc, kana_upper), "kana");
    // Lower-casing byte by byte would turn 0x41 into 0x61 and make this name match the stored
    // kana, which is a different character.
    EXPECT_EQ(arc.Find(kana_folded), nullptr);
    // After a two-byte character the folding must pick up again: the single-byte "B.TXT" still
    // matches "b.txt".
    EXPECT_EQ(ReadText(arc,
                       "\x83\x61"
                       "B.TXT"),
              "other kana");
    EXPECT_EQ(arc.Find("\x83\x41"
                       "b.txt"),
              nullptr);
    // Far longer than the 32-byte name field, so the lookup must simply find nothing.
    EXPECT_EQ(arc.Find(std::string(256, 'a')), nullptr);
}

TEST(Archive, AbsentAndDuplicateEntries) {
    const fs::path path = ArchiveBuilder()
                              .add("dup.txt", "first")
                              .add("empty.txt", "")
                              .add("DUP.TXT", "second")
                              .add("hidden.txt", "visible")
                              .add_raw("hidden.txt", {}, 7)  // a later entry of stored size 0 hides it
                              .write(testing_support::ScratchDir("archive_dup") / "d.arc");
    CArchive arc;
    ASSERT_EQ(arc.Open(path), 1);
    EXPECT_EQ(ReadText(arc, "dup.txt"), "second");
    // Starting at 99 shows that GetSize writes the 0 itself. An empty member gives the same result
    // 0 as an absent one.
    uint32_t size = 99;
    EXPECT_EQ(arc.GetSize("empty.txt", size), 0);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(arc.Find("hidden.txt"), nullptr);
    std::vector<uint8_t> buf(8);
    EXPECT_EQ(arc.Read("missing.txt", buf), 0);

    // The winners of each name: in directory order, and in the reader's name order.
    std::string by_position, by_name;
    for (const auto* e : arc.GetEntries()) by_position += e->name + " ";
    for (const auto* e : arc.GetEntriesByName()) by_name += e->name + " ";
    // The later "DUP.TXT" replaces "dup.txt" and keeps its own place, after "empty.txt". Members
    // of stored size 0 are still listed here, although Find does not return "hidden.txt".
    EXPECT_EQ(by_position, "empty.txt DUP.TXT hidden.txt ");
    EXPECT_EQ(by_name, "DUP.TXT empty.txt hidden.txt ");
}

TEST(Archive, MissingFileAtOpenAndAtRead) {
    const fs::path dir = testing_support::ScratchDir("archive_missing");
    std::vector<std::string> boxes;
    CArchive arc;
    // The callback holds a reference to boxes, which is declared before the archive and therefore
    // outlives it.
    arc.SetMessageBoxTarget([&](const std::string& text) { boxes.push_back(text); });
    EXPECT_EQ(arc.Open(dir / "none.arc"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    // "<path>ファイルが見当たりません\n" in Shift-JIS.
    EXPECT_EQ(boxes[0],
              (dir / "none.arc").string() +
                  "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x93\x96\x82\xBD\x82\xE8\x82\xDC\x82\xB9\x82\xF1\n");

    const fs::path path = ArchiveBuilder("", true).add("a.txt", "alpha").write(dir / "a.arc");
    ASSERT_EQ(arc.Open(path), 1);
    EXPECT_EQ(arc.Contains("a.txt"), 1);
    fs::remove(path);
    // The directory was read at Open, yet the answer changes once the file is gone: a lookup that
    // succeeded earlier does not promise a later read.
    EXPECT_EQ(arc.Contains("a.txt"), 0);
    std::vector<uint8_t> buf(5);
    EXPECT_EQ(arc.Read("a.txt", buf), 0);
    // Two calls failed since the first box, Contains and Read, but just one more box was shown
    // between them.
    EXPECT_EQ(boxes.size(), 2u);
}

TEST(Archive, RejectsBrokenFiles) {
    const fs::path dir = testing_support::ScratchDir("archive_broken");
    // Damage comes in two degrees: a header or directory that does not fit the file fails Open,
    // while a bad entry is merely left out and Open still returns 1.
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int open;           // Open's result
        bool member_found;  // whether "m.txt" is then listed
    };
    const auto good = [] { return ArchiveBuilder().add("m.txt", "member"); };
    const auto lz = [] { return ArchiveBuilder("", true).add("m.txt", std::string(100, 'q')); };
    std::vector<uint8_t> three_bytes = {1, 0, 0};
    std::vector<uint8_t> cut_directory = good().bytes();
    // Keeps the header and 20 of the single entry's 44 bytes, while the count still says 1.
    cut_directory.resize(8 + 20);
    // The intact file has 8 + 44 + 6 = 58 bytes. In the wrapping case 0xFFFFFFF8 + 16 gives 8 in
    // 32 bits, which would look like a valid end, so the sum must not be trusted in that width. An
    // uncompressed member needs equal sizes, so 6 stored bytes are refused against an unpacked
    // size of 3 as well as 1000.
    const Case cases[] = {
        {"shorter than the header", three_bytes, 0, false},
        {"count beyond the file", good().set_count(1000).bytes(), 0, false},
        {"huge count", good().set_count(0xFFFFFFFF).bytes(), 0, false},
        {"directory cut short", cut_directory, 0, false},
        {"offset beyond the file", good().set_entry_fields(0, {}, {}, 5000).bytes(), 1, false},
        {"stored size beyond the file", good().set_entry_fields(0, {}, 0x7FFFFFFF, {}).bytes(), 1, false},
        {"offset plus size wraps", good().set_entry_fields(0, {}, 16, 0xFFFFFFF8).bytes(), 1, false},
        {"stored size larger than unpacked", good().set_entry_fields(0, 3, {}, {}).bytes(), 1, false},
        {"unpacked larger than stored", good().set_entry_fields(0, 1000, {}, {}).bytes(), 1, false},
        {"unpacked beyond what LZSS can give", lz().set_entry_fields(0, 0x40000000, {}, {}).bytes(), 1, false},
        {"name without a terminating zero", good().fill_name(0, 'm').bytes(), 1, false},
        {"intact", good().bytes(), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir / "b.arc", c.file);
        CArchive arc;
        EXPECT_EQ(arc.Open(dir / "b.arc"), c.open);
        EXPECT_EQ(arc.Find("m.txt") != nullptr, c.member_found);
        // Neither expected value is 1, so GetSize must set the size even when the member is not
        // listed or Open failed.
        uint32_t size = 1;
        arc.GetSize("m.txt", size);
        EXPECT_EQ(size, c.member_found ? 6u : 0u);
    }
}

TEST(Archive, ReadFailsOnCutMembersAndSmallBuffers) {
    const fs::path dir = testing_support::ScratchDir("archive_cut");
    // A compressed member whose stream ends early: a flag byte and two literals for 10 bytes.
    const fs::path short_stream = ArchiveBuilder("", true).add_raw("s.txt", {0xFF, 'a', 'b'}, 10).write(dir / "s.arc");
    CArchive arc;
    // Open accepts this member, since 3 stored bytes for 10 unpacked are plausible; the early end
    // shows up when the stream is decoded.
    ASSERT_EQ(arc.Open(short_stream), 1);
    std::vector<uint8_t> buf(10, 0);
    EXPECT_EQ(arc.Read("s.txt", buf), 0);
    EXPECT_EQ(arc.GetCache().GetCount(), 0u);  // a failed decode is not cached

    // The file is cut after Open: the member now runs past its end.
    const fs::path cut = ArchiveBuilder().add("m.txt", "0123456789").write(dir / "c.arc");
    ASSERT_EQ(arc.Open(cut), 1);
    fs::resize_file(cut, fs::file_size(cut) - 4);
    EXPECT_EQ(arc.Read("m.txt", buf), 0);

    const fs::path whole = ArchiveBuilder().add("m.txt", "0123456789").write(dir / "w.arc");
    ASSERT_EQ(arc.Open(whole), 1);
    // One byte too few for the 10-byte member: the read is refused, not cut to fit.
    std::vector<uint8_t> small(9);
    EXPECT_EQ(arc.Read("m.txt", small), 0);
    // A larger buffer is fine, and the bytes past the member's end keep their old content, here
    // the two "#".
    std::vector<uint8_t> big(12, '#');
    EXPECT_EQ(arc.Read("m.txt", big), 1);
    EXPECT_EQ(std::string(big.begin(), big.end()), "0123456789##");
}

TEST(Archive, CompressedMembersGoThroughTheCache) {
    const fs::path path = ArchiveBuilder("", true)
                              .add("a.txt", std::string(300, 'a'))
                              .add("b.txt", "bee")
                              .write(testing_support::ScratchDir("archive_cached") / "z.arc");
    CArchive arc;
    ASSERT_EQ(arc.Open(path), 1);
    EXPECT_EQ(ReadText(arc, "A.TXT"), std::string(300, 'a'));
    // The same member in another spelling must hit the entry made by the first read. That first
    // read was a miss and does not count, hence one entry with one hit.
    EXPECT_EQ(ReadText(arc, "a.txt"), std::string(300, 'a'));
    ASSERT_EQ(arc.GetCache().GetCount(), 1u);
    EXPECT_EQ(arc.GetCache().GetEntry(0).name, "A.TXT");  // as the first caller spelled it
    EXPECT_EQ(arc.GetCache().GetEntry(0).hits, 1u);

    // Reopening (even the same file) empties the cache: it must not answer for another archive.
    ASSERT_EQ(arc.Open(path), 1);
    EXPECT_EQ(arc.GetCache().GetCount(), 0u);
    // With a limit of 0 the cache keeps nothing, and the read must still deliver the decoded
    // bytes.
    arc.GetCache().SetLimit(0);
    EXPECT_EQ(ReadText(arc, "b.txt"), "bee");
    EXPECT_EQ(arc.GetCache().GetCount(), 0u);
}

}  // namespace
