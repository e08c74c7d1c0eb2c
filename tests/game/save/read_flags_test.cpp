// The read flags: the records built from the script set, the counters the interpreter moves,
// and "kidoku.dat" written, read back, and read when it does not fit.
#include "game/save/read_flags.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/archive/archive.h"
#include "engine/platform/cp932.h"
#include "support/archive_builder.h"
#include "support/test_support.h"

namespace game {
namespace {

using Scripts = std::map<std::string, std::string>;

// Feeds scripts from memory and keeps the lines sent to the game error log.
struct Fixture {
    // Build takes its names from this map and the reader looks them up here, so the two agree on
    // spelling. The map is ordered by name, which puts a.txt in record 0 and b.txt in record 1.
    Scripts scripts;
    std::vector<std::string> errors;
    CReadFlags flags;

    // The hooks are set in the constructor, so they are in place before a test can call Build. The
    // reader serves slot 0 only and compares names exactly, case included; an unknown name returns
    // false and leaves the output as it was.
    explicit Fixture(Scripts s) : scripts(std::move(s)) {
        flags.SetReader([this](const char* name, int slot, std::vector<uint8_t>& out) {
            if (slot != 0) return false;
            auto it = scripts.find(name);
            if (it == scripts.end()) return false;
            out.assign(it->second.begin(), it->second.end());
            return true;
        });
        flags.SetErrorLog([this](const std::string& line) { errors.push_back(line); });
    }
    Fixture(const Fixture&) = delete;  // the hooks point at this object
    void Build() {
        std::vector<std::string> names;
        for (const auto& [name, text] : scripts) names.push_back(name);
        flags.Build(names);
    }
};

// A file that cannot be opened gives an empty vector, just like an empty file.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes on return, so the bytes are in the file before the Load that follows.
// Truncating lets a loop reuse one path without leftovers of a longer case.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives the offset just behind the first occurrence of the label: in "A<KW>B[L1]C", [L1] starts at
// 6 and is 4 long, so the result is 10. The label must occur in the text, since nothing checks for
// a failed search.
int Position(const std::string& text, const std::string& label) {
    return static_cast<int>(text.find(label) + label.size());
}

// Tags count in either case and with or without arguments, so zz.txt has 3 waits: <kw>, <TW 500>
// and <TW>. Tags inside comments and the longer name <KWX> do not count. No record is made for
// none.txt, which has nothing to count, for notes.dat, or for ver.txt despite its two wait tags.
TEST(ReadFlagsBuild, CountsWaitAndChoiceTagsPerFileInWalkOrder) {
    const std::string dir = testing_support::ScratchDir("read_flags_build").string();
    // Added out of order: the walk follows the reader's sorted order, not the directory's.
    testing_support::ArchiveBuilder()
        .add("zz.txt", "<kw>\r\n<TW 500>\r\nx<TW>\r\n// <KW>\r\n/* <KW> <SltAdd 0,a,b> */<KWX>")
        .add("choice.TXT", "<SltAdd 0,a,b><sltadd 1,c,d>")
        .add("none.txt", "just text<WinClear>")
        .add("ver.txt", "<KW><KW>")
        .add("notes.dat", "<KW>")
        .add("Alpha.txt", "a<KW>b<SltAdd 0,x,y>")
        .write(dir + "/msg.arc");
    engine::CArchive archive;
    ASSERT_EQ(archive.Open(dir + "/msg.arc"), 1);
    CReadFlags flags;
    flags.SetReader([&](const char* name, int, std::vector<uint8_t>& out) { return archive.ReadAll(name, out) == 1; });
    flags.Build(archive);

    struct Want {
        const char* name;
        size_t pages, choices;
    };
    const Want want[] = {{"Alpha.txt", 1, 1}, {"choice.TXT", 0, 2}, {"zz.txt", 3, 0}};
    // An assert, because the loop below indexes three records and must not run on fewer.
    ASSERT_EQ(flags.GetFileCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_STREQ(flags.GetFile(i).name, want[i].name);
        EXPECT_EQ(flags.GetFile(i).pages.size(), want[i].pages);
        EXPECT_EQ(flags.GetFile(i).choices.size(), want[i].choices);
    }
    // The lookup ignores case and returns the record's place in walk order. A script without a
    // record gives -1.
    EXPECT_EQ(flags.FindFile("ZZ.TXT"), 2);
    EXPECT_EQ(flags.FindFile("none.txt"), -1);
}

// The two kinds of tag differ at their end. A wait tag that ends exactly at the position is
// already counted, while a choice tag that ends there is not: behind the first SltAdd, at offset
// 38, the choice counter is still 0, and it becomes 1 only once the next wait tag is passed.
TEST(ReadFlagsPositions, CountersFollowTheTagsBeforeThePosition) {
    const std::string s = "A<KW>B[L1]C<KW>[L2]<KW>D<SltAdd 0,x,y><KW>E<SltAdd 1,x,y>[L3]<KW>";
    Fixture f({{"s.txt", s}});
    f.Build();
    struct Case {
        const char* name;
        int position;
        int pages, choices;
    };
    const Case cases[] = {
        {"start", 0, 0, 0},
        {"label inside text", Position(s, "[L1]"), 1, 0},
        // The label's text is swallowed by the tag chunk that follows it, so that wait tag
        // counts as before the label.
        {"label right before a wait tag", Position(s, "[L2]"), 3, 0},
        {"right after the first choice", Position(s, "<SltAdd 0,x,y>"), 3, 0},
        {"after the fourth wait tag", Position(s, "D<SltAdd 0,x,y><KW>"), 4, 1},
        {"label after the second choice", Position(s, "[L3]"), 5, 2},
        {"past the end", static_cast<int>(s.size()) + 1, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record was built as "s.txt", so the upper-case name also shows that the lookup
        // ignores case.
        EXPECT_EQ(f.flags.SetPosition("S.TXT", c.position), 1);
        EXPECT_EQ(f.flags.GetCurrentFile(), 0);
        EXPECT_EQ(f.flags.GetPageCounter(), c.pages);
        EXPECT_EQ(f.flags.GetChoiceCounter(), c.choices);
    }
    // Takes the position right behind a choice tag and gives that tag's own index: 38 gives 0, and
    // 57 gives 1.
    EXPECT_EQ(f.flags.ChoiceIndexAt("s.txt", Position(s, "<SltAdd 0,x,y>")), 0);
    EXPECT_EQ(f.flags.ChoiceIndexAt("s.txt", Position(s, "<SltAdd 1,x,y>")), 1);
}

TEST(ReadFlagsPositions, ReturnMovesOnlyThePageCounter) {
    const std::string s = "<SltAdd 0,a,b><SltAdd 1,a,b>x<KW>y<KW>[back]z<KW>";
    Fixture f({{"s.txt", s}});
    f.Build();
    // Makes s.txt the current file with both counters at 0, so the two NextChoice calls below end
    // at 2.
    f.flags.SetPosition("s.txt", 0);
    f.flags.NextChoice();
    f.flags.NextChoice();
    // Two wait tags lie before [back]. The text "z" separates the label from the third, so that
    // one is not swallowed and the page counter becomes 2.
    EXPECT_EQ(f.flags.SetPageCounter("s.txt", Position(s, "[back]")), 1);
    EXPECT_EQ(f.flags.GetPageCounter(), 2);
    EXPECT_EQ(f.flags.GetChoiceCounter(), 2);
}

TEST(ReadFlagsPositions, UnknownScriptsAndCountersOutOfRangeTouchNothing) {
    Fixture f({{"a.txt", "x<KW>"}, {"plain.txt", "no pages here"}, {"b.txt", "<SltAdd 0,a,b>"}});
    f.Build();
    ASSERT_EQ(f.flags.GetFileCount(), 2);
    // Every mark below aims outside the records, so the serialized bytes must be the same at the
    // end.
    const std::vector<uint8_t> before = f.flags.Serialize();

    // a.txt is made current first, so that a mark made after the failed SetPosition would show up
    // in it if it were still current.
    f.flags.SetPosition("a.txt", 0);
    EXPECT_EQ(f.flags.SetPosition("plain.txt", 0), 0);  // no record: no file is current
    f.flags.MarkPageRead();
    f.flags.MarkChoiceSeen(0);
    EXPECT_EQ(f.flags.IsPageRead(), 0);

    f.flags.SetPosition("a.txt", 0);
    f.flags.NextPage();  // past the only page
    f.flags.MarkPageRead();
    EXPECT_EQ(f.flags.IsPageRead(), 0);
    f.flags.SetPosition("b.txt", 0);
    // b.txt has one choice, so 1 and -1 are the nearest indexes outside its list on either side.
    f.flags.MarkChoiceSeen(1);
    f.flags.MarkChoiceSeen(-1);
    f.flags.NextChoice();
    EXPECT_EQ(f.flags.IsChoiceSeen(), 0);
    EXPECT_EQ(f.flags.Serialize(), before);
}

TEST(ReadFlagsFile, APageReadOnceIsReadInTheNextRun) {
    const std::filesystem::path dir = testing_support::ScratchDir("read_flags_rerun");
    const std::filesystem::path path = dir / "sys" / "kidoku.dat";
    const Scripts scripts = {{"main.txt", "one<KW>two<KW>[jump]three<SltAdd 0,a,b><SltAdd 1,c,d><KW>"},
                             {"side.txt", "<KW>"}};
    {
        Fixture f(scripts);
        f.Build();
        // Play the first page, then take the second choice of the list.
        f.flags.SetPosition("main.txt", 0);
        EXPECT_EQ(f.flags.IsPageRead(), 0);
        f.flags.MarkPageRead();
        f.flags.NextPage();
        f.flags.SetPosition("main.txt", Position(scripts.at("main.txt"), "[jump]"));
        f.flags.MarkChoiceSeen(1);
        // The test creates no "sys" folder, so Save has to make it on the way.
        ASSERT_EQ(f.flags.Save(path), 1);
    }
    // 0 reserved, 2 records; main: 3 pages (first read), 2 choices (second seen); side: 1 page.
    const std::vector<uint8_t> want = {0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0,
                                       2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    // Each record is a 4-byte little-endian page count, one byte per page, a choice count and one
    // byte per choice. An empty list still writes its count: 8 + (4 + 3 + 4 + 2) + (4 + 1 + 4 + 0)
    // = 30 bytes.
    EXPECT_EQ(ReadFile(path), want);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    Fixture again(scripts);
    again.Build();
    // Build has to come first: the file holds no script names, so its blocks are matched to the
    // records by order alone.
    EXPECT_EQ(again.flags.Load(path), 1);
    EXPECT_TRUE(again.errors.empty());
    again.flags.SetPosition("main.txt", 0);
    EXPECT_EQ(again.flags.IsPageRead(), 1);
    again.flags.NextPage();
    EXPECT_EQ(again.flags.IsPageRead(), 0);
    again.flags.NextChoice();
    EXPECT_EQ(again.flags.IsChoiceSeen(), 1);
}

TEST(ReadFlagsFile, MissingFileLeavesEveryFlagClear) {
    Fixture f(Scripts{{"a.txt", "<KW>"}});
    f.Build();
    f.flags.SetPosition("a.txt", 0);
    // The flag is set before the load to show that a missing file clears it. Unlike a damaged
    // file, it counts as success and logs nothing.
    f.flags.MarkPageRead();
    EXPECT_EQ(f.flags.Load(testing_support::ScratchDir("read_flags_missing") / "kidoku.dat"), 1);
    EXPECT_EQ(f.flags.IsPageRead(), 0);
    EXPECT_TRUE(f.errors.empty());
}

TEST(ReadFlagsFile, FilesThatDoNotFitResetTheFlagsWithTheMessage) {
    const std::filesystem::path path = testing_support::ScratchDir("read_flags_damaged") / "kidoku.dat";
    // Two records: a.txt with 2 pages, b.txt with 1 page and 1 choice.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"another script set", {0, 0, 0, 0, 3, 0, 0, 0}},
        {"empty", {}},
        {"cut inside the header", {0, 0, 0, 0, 2, 0}},
        {"cut inside a block", {0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1}},
        {"count larger than the file", {0, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 1}},
        {"negative count", {0, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1}},
        {"last block missing", {0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 1, 0, 0, 0, 0}},
    };
    const std::string message = platform::Utf8ToCp932("既読情報が一致しませんので、既読情報を初期化します");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case keeps the log at exactly one line per refused file.
        Fixture f({{"a.txt", "<KW><KW>"}, {"b.txt", "<KW><SltAdd 0,a,b>"}});
        f.Build();
        WriteFile(path, c.bytes);
        EXPECT_EQ(f.flags.Load(path), 0);
        ASSERT_EQ(f.errors.size(), 1u);
        EXPECT_EQ(f.errors[0], message);
        // Some cases hold read pages of a.txt before the damage, so this would give 1 if flags
        // were taken over before the whole file was checked.
        f.flags.SetPosition("a.txt", 0);
        EXPECT_EQ(f.flags.IsPageRead(), 0);
        f.flags.SetPosition("b.txt", 0);
        EXPECT_EQ(f.flags.IsPageRead(), 0);
        EXPECT_EQ(f.flags.IsChoiceSeen(), 0);
    }
}

TEST(ReadFlagsFile, WhatIsNoFlagFileResetsTheFlagsWithoutHanging) {
    const std::filesystem::path dir = testing_support::ScratchDir("read_flags_not_files");
    std::filesystem::create_directories(dir / "folder");
    // Opening a fifo for reading normally blocks until a writer comes, and none does here. The
    // endless link below has the opposite trouble: reading it to the end would never finish.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "endless");
    Fixture f(Scripts{{"a.txt", "<KW><KW>"}});
    f.Build();
    // The largest file the one record allows (65536 page flags, 65536 choice flags), and one
    // byte more.
    std::vector<uint8_t> largest = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    largest.resize(largest.size() + CReadFlags::kMaxStoredFlags, 1);
    // The choice count 65536 in little-endian bytes, which makes the file 12 + 65536 + 4 + 65536 =
    // 131088 bytes long.
    for (uint8_t b : {0, 0, 1, 0}) largest.push_back(b);
    largest.resize(largest.size() + CReadFlags::kMaxStoredFlags, 1);
    ASSERT_EQ(largest.size(), f.flags.MaxFileSize());
    WriteFile(dir / "largest", largest);
    largest.push_back(0);
    WriteFile(dir / "too_large", largest);
    EXPECT_EQ(f.flags.Load(dir / "largest"), 1);
    // The file holds 65536 page flags but the script has two pages, so only the first two are
    // kept.
    EXPECT_EQ(f.flags.GetFile(0).pages, (std::vector<uint8_t>{1, 1}));
    for (const char* name : {"folder", "fifo", "endless", "too_large"}) {
        SCOPED_TRACE(name);
        f.errors.clear();
        EXPECT_EQ(f.flags.Load(dir / name), 0);
        // On the first pass the flags are still {1, 1} from the largest file, so this shows that a
        // refused load resets them.
        EXPECT_EQ(f.flags.GetFile(0).pages, (std::vector<uint8_t>{0, 0}));
        EXPECT_EQ(f.errors.size(), 1u);
    }
}

TEST(ReadFlagsFile, EveryCutOfAGoodFileIsRefused) {
    const std::filesystem::path path = testing_support::ScratchDir("read_flags_cuts") / "kidoku.dat";
    Fixture f({{"a.txt", "<KW><KW>"}, {"b.txt", "<KW><SltAdd 0,a,b>"}});
    f.Build();
    f.flags.SetPosition("b.txt", 0);
    f.flags.MarkPageRead();
    const std::vector<uint8_t> good = f.flags.Serialize();
    ASSERT_EQ(good.size(), 28u);  // 8 + (4 + 2 + 4) + (4 + 1 + 4 + 1)
    // The read flag of b.txt is byte 22, so cuts of 23 bytes and more contain it and must still
    // leave the page unread. The current file and counters survive each Load, which is why
    // SetPosition is not repeated.
    for (size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        WriteFile(path, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_EQ(f.flags.Load(path), 0);
        EXPECT_EQ(f.flags.IsPageRead(), 0);
    }
    WriteFile(path, good);
    EXPECT_EQ(f.flags.Load(path), 1);
    EXPECT_EQ(f.flags.IsPageRead(), 1);
}

TEST(ReadFlagsFile, BlocksOfOtherLengthsGiveWhatBothHold) {
    const std::filesystem::path path = testing_support::ScratchDir("read_flags_lengths") / "kidoku.dat";
    // a.txt now has 3 pages but the file holds 1 (read); b.txt has 1 page but the file holds 3
    // (the first read), and 2 choices where the file holds none.
    WriteFile(path, {0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0});
    Fixture f({{"a.txt", "<KW><KW><KW>"}, {"b.txt", "<KW><SltAdd 0,a,b><SltAdd 1,a,b>"}});
    f.Build();
    // Only the number of records has to match; differing lengths inside a block are accepted
    // without a log line. Pages the file lacks stay unread, and its surplus flags, such as the
    // third one for b.txt, are dropped.
    ASSERT_EQ(f.flags.Load(path), 1);
    EXPECT_TRUE(f.errors.empty());
    EXPECT_EQ(f.flags.GetFile(0).pages, (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_EQ(f.flags.GetFile(1).pages, (std::vector<uint8_t>{1}));
    EXPECT_EQ(f.flags.GetFile(1).choices, (std::vector<uint8_t>{0, 0}));
}

TEST(ReadFlagsFile, AFailedWriteKeepsWhatWasThereAndReportsIt) {
    const std::filesystem::path dir = testing_support::ScratchDir("read_flags_fail");
    // The target is a folder with something in it: the rename over it fails.
    const std::filesystem::path path = dir / "kidoku.dat";
    std::filesystem::create_directories(path / "keep");
    Fixture f(Scripts{{"a.txt", "<KW>"}});
    f.Build();
    EXPECT_EQ(f.flags.Save(path), 0);
    EXPECT_TRUE(std::filesystem::is_directory(path / "keep"));
    // The temporary file beside the target must be gone after the failed rename as well.
    EXPECT_FALSE(std::filesystem::exists(dir / "kidoku.dat.tmp"));
}

}  // namespace
}  // namespace game
