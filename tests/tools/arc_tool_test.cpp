// lumo-arc, run as a program: pack, list and extract real files of the machine, names in
// both encodings, definition tables, and archives whose names would leave the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/archive/archive.h"
#include "game/resources/archive_slots.h"
#include "support/archive_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The status is the tool's exit code, or -1 when it could not be started or did not end normally.
// The output holds stdout and stderr together, so the tests find error messages in it too.
struct RunResult {
    int status;
    std::string out;
};

// The command goes through a shell, so `args` is shell text: paths in it need Q, and several
// arguments can be given in one string.
RunResult RunArc(const std::string& args) {
    const std::string cmd = (testing_support::BuildDir() / "lumo-arc").string() + " " + args + " 2>&1";
    RunResult r{-1, {}};
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        // The output has been read to its end by now, so the tool cannot be stuck on a full pipe
        // while pclose waits for it.
        const int status = pclose(p);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return r;
}

// Single quotes keep spaces and other special characters from the shell; the path itself must
// contain no single quote.
std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

// Gives an empty vector when the file cannot be opened.
std::vector<uint8_t> Slurp(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void Spit(const fs::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

// Takes the folder's name from the running test, so it has to be called inside a test body; each
// test thereby works in a folder of its own.
fs::path Scratch() {
    return testing_support::ScratchDir(std::string("arc_tool_") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Up to `limit` small regular files from a few system folders (a share of each: texts,
// pictures, libraries), copied flat under short plain names.
size_t CopyMachineFiles(const fs::path& to, size_t limit) {
    const char* roots[] = {"/usr/share/doc", "/usr/share/pixmaps", "/usr/lib/x86_64-linux-gnu"};
    size_t n = 0;
    for (size_t r = 0; r < std::size(roots); ++r) {
        // Each root gets an equal share of what is still wanted, and a poor one passes its rest
        // on. With limit 300 the first stops at 100; if it gives only 40, the second may go up to
        // 40 + 260 / 2 = 170.
        const size_t quota = n + (limit - n) / (std::size(roots) - r);
        std::error_code ec;
        // With an error code the constructor does not throw: a root that does not exist yields the
        // end iterator and is passed over.
        for (auto it = fs::recursive_directory_iterator(roots[r], fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator() && n < quota; it.increment(ec)) {
            if (ec) break;
            std::error_code fe;
            // is_regular_file follows links, hence the separate symlink test. A file_size that
            // fails returns the largest possible value, so such a file is skipped as too big.
            if (!it->is_regular_file(fe) || it->is_symlink(fe) || it->file_size(fe) >= 64 * 1024) continue;
            // The number keeps names unique after the filter below: n = 7 gives "1007", without
            // its first digit "007", so "f007_". This holds for n below 1000. The filter stops at
            // 31 characters, the longest name that can be packed.
            std::string name = "f" + std::to_string(1000 + n).substr(1) + "_";
            for (char c : it->path().filename().string())
                if (name.size() < 31 && (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'))
                    name += c;
            // A failed copy is not counted, and its number goes to the next file.
            if (fs::copy_file(it->path(), to / name, fe)) ++n;
        }
    }
    return n;
}

TEST(ArcTool, PackListExtractRoundTripOnMachineFiles) {
    const fs::path dir = Scratch();
    fs::create_directories(dir / "in");
    const size_t count = CopyMachineFiles(dir / "in", 300);
    if (count < 50) GTEST_SKIP() << "too few readable files under /usr/share/doc and /usr/lib";

    // Both modes pack the same input over the same archive. The empty string gives no option at
    // all, so the tool's default is tested too.
    for (const char* mode : {"", "--stored"}) {
        SCOPED_TRACE(mode[0] ? mode : "lzss");
        const fs::path arc = dir / "gra.arc";
        const RunResult pack = RunArc(std::string("pack ") + mode + " " + Q(arc) + " " + Q(dir / "in"));
        ASSERT_EQ(pack.status, 0) << pack.out;

        // The listing names every file once with its size.
        const RunResult list = RunArc("list " + Q(arc));
        ASSERT_EQ(list.status, 0) << list.out;
        size_t listed = 0;
        for (const auto& entry : fs::directory_iterator(dir / "in")) {
            const std::string want = std::to_string(fs::file_size(entry)) + " ";
            // The two spaces before and the line end after it make sure that the whole name is
            // matched, not the tail of a longer one.
            const std::string name = "  " + entry.path().filename().string() + "\n";
            const size_t at = list.out.find(name);
            ASSERT_NE(at, std::string::npos) << name;
            // On the first line rfind finds nothing and returns npos; adding 1 wraps it to 0, the
            // start of the output.
            const size_t line = list.out.rfind('\n', at) + 1;
            // The size stands right-aligned in ten columns with a space after it. For 1234, `want`
            // has 5 characters and 10 - 5 + 1 = 6 spaces go before it, which makes the 11
            // compared.
            EXPECT_EQ(list.out.compare(line, 11, std::string(10 - want.size() + 1, ' ') + want), 0) << name;
            ++listed;
        }
        EXPECT_EQ(listed, count);

        // Without this the second mode could pass on files that the first one extracted.
        fs::remove_all(dir / "out");
        const RunResult extract = RunArc("extract -C " + Q(dir / "out") + " " + Q(arc));
        ASSERT_EQ(extract.status, 0) << extract.out;
        for (const auto& entry : fs::directory_iterator(dir / "in"))
            EXPECT_EQ(Slurp(entry.path()), Slurp(dir / "out" / entry.path().filename())) << entry.path();
    }
}

TEST(ArcTool, KeysNamesAndChosenMembers) {
    const fs::path dir = Scratch();
    fs::create_directories(dir / "in");
    Spit(dir / "in" / "\xe3\x82\xbf\xe3\x82\xa4\xe3\x83\x88\xe3\x83\xab.txt", "title");  // "タイトル.txt"
    Spit(dir / "in" / "Readme.TXT", "readme");

    // system.arc takes the system key from its name; the tool's reader and the game's agree.
    ASSERT_EQ(RunArc("pack " + Q(dir / "system.arc") + " " + Q(dir / "in")).status, 0);
    engine::CArchive arc;
    arc.SetKey(game::kSystemArchiveKey);
    ASSERT_EQ(arc.Open(dir / "system.arc"), 1);
    std::vector<uint8_t> bytes;
    // The file on disk has a UTF-8 name, and the lookup uses the same name in Shift-JIS bytes, so
    // it succeeds only if packing converted the name.
    ASSERT_EQ(arc.ReadAll("\x83\x5e\x83\x43\x83\x67\x83\x8b.txt", bytes), 1);  // Shift-JIS inside
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "title");
    arc.SetKey(game::kArchiveKey);
    // Open succeeds with the wrong key as well; only the failed lookup shows that the names do not
    // read with it.
    ASSERT_EQ(arc.Open(dir / "system.arc"), 1);
    EXPECT_EQ(arc.Find("readme.txt"), nullptr);

    // An explicit slot and a chosen member, found in any case.
    ASSERT_EQ(RunArc("pack --slot system " + Q(dir / "other.arc") + " " + Q(dir / "in")).status, 0);
    // Slot 4 has to read what was packed as slot "system", so the number and the name must select
    // the same key. The extracted file gets the stored spelling "Readme.TXT", not the one typed
    // here.
    const RunResult one = RunArc("extract --slot 4 -C " + Q(dir / "out") + " " + Q(dir / "other.arc") + " readme.txt");
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_EQ(Slurp(dir / "out" / "Readme.TXT"), Slurp(dir / "in" / "Readme.TXT"));
    EXPECT_FALSE(fs::exists(dir / "out" / "\xe3\x82\xbf\xe3\x82\xa4\xe3\x83\x88\xe3\x83\xab.txt"));
    EXPECT_EQ(RunArc("extract --slot 4 -C " + Q(dir / "out") + " " + Q(dir / "other.arc") + " gone.txt").status, 1);

    // A name longer than 31 Shift-JIS bytes cannot be packed.
    Spit(dir / "in" / (std::string(32, 'n') + ".txt"), "x");
    // The name has 32 + 4 = 36 bytes. One such file fails the whole command, although the other
    // two in the folder can be packed.
    EXPECT_EQ(RunArc("pack " + Q(dir / "long.arc") + " " + Q(dir / "in")).status, 1);
    EXPECT_EQ(RunArc("frobnicate").status, 2);
}

TEST(ArcTool, ExitCodesAScriptCanTest) {
    const fs::path dir = Scratch();
    const fs::path arc = testing_support::ArchiveBuilder(game::kArchiveKey)
                             .add("a.txt", "one")
                             .add("b.txt", "two")
                             .write(dir / "msg.arc");
    // The same archive cut short: its last member lies outside the file.
    const std::vector<uint8_t> bytes = Slurp(arc);
    Spit(dir / "cut.arc", std::string(bytes.begin(), bytes.end() - 2));
    struct Case {
        std::string args;
        int status;
        const char* says;  // a part of the output
    };
    // The rows fix what each exit code means: 0 for success, 1 for an archive that is missing or
    // damaged, 2 for a wrong command line, 3 when the key reads none of the members.
    const Case cases[] = {
        {"--help", 0, "usage:"},
        {"list --help", 0, "usage:"},
        {"list " + Q(arc), 0, "2 members"},
        {"", 2, "usage:"},
        {"list --frob " + Q(arc), 2, "unknown option --frob"},
        {"list " + Q(dir / "missing.arc"), 1, "not a readable archive"},
        {"list " + Q(dir / "cut.arc"), 1, "1 of its 2 members cannot be read"},
        // The directory does not read with the system archive's key.
        {"list --slot system " + Q(arc), 3, "none of its 2 members can be read with this key"},
        {"extract --slot system -C " + Q(dir / "out") + " " + Q(arc), 3, "with this key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = RunArc(c.args);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    // The extract row names this folder, so with a wrong key the tool has to give up before
    // creating it.
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(ArcTool, RefusesMemberNamesThatLeaveTheFolder) {
    const fs::path dir = Scratch();
    const fs::path arc = testing_support::ArchiveBuilder(game::kArchiveKey)
                             .add("../escape.txt", "bad")
                             .add("..", "bad")
                             .add("ok.txt", "good")
                             .write(dir / "msg.arc");
    const RunResult r = RunArc("extract -C " + Q(dir / "out") + " " + Q(arc));
    // The refused names turn the exit code to 1, yet the member with a plain name is still
    // extracted.
    EXPECT_EQ(r.status, 1);
    // This is where "../escape.txt" would land when taken from the folder "out".
    EXPECT_FALSE(fs::exists(dir / "escape.txt"));
    EXPECT_EQ(Slurp(dir / "out" / "ok.txt"), testing_support::Bytes("good"));

    // A link planted in the output folder under a member's name is not written through.
    Spit(dir / "victim.txt", "precious");
    // create_symlink fails when the name is already taken, so the file extracted above has to go
    // first.
    fs::remove(dir / "out" / "ok.txt");
    fs::create_symlink(dir / "victim.txt", dir / "out" / "ok.txt");
    // Only ok.txt is asked for, so the exit code 1 comes from the link and not from the two
    // refused names.
    const RunResult linked = RunArc("extract -C " + Q(dir / "out") + " " + Q(arc) + " ok.txt");
    EXPECT_EQ(linked.status, 1);
    EXPECT_NE(linked.out.find("symbolic link"), std::string::npos) << linked.out;
    EXPECT_EQ(Slurp(dir / "victim.txt"), testing_support::Bytes("precious"));
}

TEST(ArcTool, InputsThatAreNoFilesAreRefusedWithoutHanging) {
    const fs::path dir = Scratch();
    fs::create_directories(dir / "folder");
    // Opening a FIFO for reading blocks until somebody opens it for writing, which nobody does
    // here. RunArc has no time-out, so a tool that simply opened it would hang this test.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {"lib decode " + Q(dir / "folder") + " " + Q(dir / "out.txt"), "is a folder"},
        {"lib encode " + Q(dir / "fifo") + " " + Q(dir / "out.lib"), "is not a regular file"},
        {"lib decode " + Q(dir / "missing") + " " + Q(dir / "out.txt"), "does not exist"},
        {"list " + Q(dir / "fifo"), "not a readable archive"},
        {"list " + Q(dir / "folder"), "not a readable archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = RunArc(c.args);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    // Two of the decode rows name this file; a refused input must not leave an output behind.
    EXPECT_FALSE(fs::exists(dir / "out.txt"));
}

TEST(ArcTool, LibTablesRoundTrip) {
    const fs::path dir = Scratch();
    Spit(dir / "plain.txt", "A,\x8c\x88\x92\xe8\r\n");  // "A,決定" CR LF
    ASSERT_EQ(RunArc("lib encode " + Q(dir / "plain.txt") + " " + Q(dir / "system2.lib")).status, 0);
    const std::vector<uint8_t> encoded = Slurp(dir / "system2.lib");
    // "A" and the comma take one byte each, the two Shift-JIS characters two each, CR and LF one
    // each: 1 + 1 + 4 + 2 = 8, so encoding keeps the length.
    ASSERT_EQ(encoded.size(), 8u);
    EXPECT_EQ(encoded[0], static_cast<uint8_t>('A' + 0x83));  // every byte up by the key's first byte
    // Byte 6 is the CR: 0x0d + 0x83 = 0x90. Sums wrap at 256, as for byte 2, where 0x8c + 0x83 =
    // 0x10f leaves 0x0f, and decoding has to undo that as well.
    EXPECT_EQ(encoded[6], static_cast<uint8_t>('\r' + 0x83));
    ASSERT_EQ(RunArc("lib decode " + Q(dir / "system2.lib") + " " + Q(dir / "back.txt")).status, 0);
    EXPECT_EQ(Slurp(dir / "back.txt"), Slurp(dir / "plain.txt"));
}

}  // namespace
