// The game error log (lines, title, dialogs) and the engine trace log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/trace_log.h"
#include "game/resources/game_error_log.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// std::tm counts years from 1900 and months from 0, so At(2004, 3, ...) stores 104 and 2.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return tm;
}

// Binary mode keeps each "\r\n" as written, so the tests can tell the line ends apart. A file that
// cannot be opened gives an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

struct ErrorLogFixture : ::testing::Test {
    // The running test's name is part of the folder name, so the tests of this fixture do not
    // share a log file.
    fs::path dir = testing_support::ScratchDir(std::string("locator_") +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path file = dir / "GameErrorLog.txt";
    std::vector<std::string> titles;
    std::vector<std::string> boxes;
    game::CGameErrorLog log;

    void SetUp() override {
        // A fixed clock makes the stamps predictable. The 41 seconds do not show up in the
        // expected lines, whose stamp ends at the minute.
        log.SetTimeSource([] { return At(2004, 3, 7, 9, 5, 41); });
        log.SetMessageBoxTarget(
            [this](const std::string& text, const std::string& caption) { boxes.push_back(caption + "|" + text); });
    }
};

TEST_F(ErrorLogFixture, AppendsStampedLinesAndShowsTheLastInTheTitle) {
    // With 1 as the first argument a line raises no box; the next test passes 0 and gets one.
    log.Init(
        1, [this](const std::string& t) { titles.push_back(t); }, file);
    log.Log("missing", "a.bmp", 1);
    log.Write("100% %s %d", 1);  // never used as a format
    EXPECT_EQ(Slurp(file), "2004/03/07 09:05 : missing [a.bmp]\r\n2004/03/07 09:05 : 100% %s %d\r\n");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles.back(), "2004/03/07 09:05 : 100% %s %d");
    EXPECT_TRUE(boxes.empty());  // dialogs off

    // A last argument of 0 replaces the two earlier lines, and this line ends in a bare "\n",
    // unlike the appended ones.
    log.Write("fresh", 0);  // not appending: the file starts anew
    EXPECT_EQ(Slurp(file), "2004/03/07 09:05 : fresh\n");
}

TEST_F(ErrorLogFixture, DialogsAndUnwritableFiles) {
    // Before Init: a box as if dialogs were on, no file, no title.
    log.Write("early", 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error|2004/03/07 09:05 : early");

    // A folder cannot be opened as the log file: the title still shows the line.
    log.Init(
        0, [this](const std::string& t) { titles.push_back(t); }, dir);
    log.Log("x", "y", 1);
    EXPECT_EQ(boxes.size(), 2u);
    // One title for two lines: the early line came before Init had handed over the title callback.
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "2004/03/07 09:05 : x [y]");
}

TEST(TraceLog, WritesOnlyWhenEnabledAndRemembersTheLastLine) {
    const fs::path file = testing_support::ScratchDir("trace_log") / "errorlog.txt";
    engine::CTraceLog trace;
    trace.SetFileName(file);
    trace.SetTimeSource([] { return At(2004, 3, 7, 21, 5, 2); });
    // Tracing is still off here, so the text is remembered but no file is created.
    trace.WriteLine("CreateWindow");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(trace.GetLastLine(), "CreateWindow");

    trace.SetEnabled(1);
    trace.Trace("CDraw %s %d", "Init", 3);
    trace.TraceInt(-42);
    // This stamp is month/day/two-digit year with seconds, unlike the error log's. GetLastLine
    // returns the text without it.
    EXPECT_EQ(Slurp(file), "03/07/04 21:05:02 : CDraw Init 3\r\n03/07/04 21:05:02 : -42\r\n");
    EXPECT_EQ(trace.GetLastLine(), "-42");
}

}  // namespace
