// The event-CG list: heading lines, row numbers and the case-blind lookup.
#include "game/resources/event_cg_list.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(EventCgList, RowsAfterThreeHeadingLines) {
    CEventCgList list;
    EXPECT_EQ(list.FindEventCg("ev01"), -1);  // not loaded
    const std::string long_name(40, 'L');
    // The three heading lines are dropped, so ev01 becomes row 0, the lone comma row 1, EV02 row 2
    // and the 40-letter name row 3, which makes the count 4.
    list.LoadFromBytes(Bytes("title,3\r\ncols\r\n--\r\nev01,x\r\n,\r\nEV02\r\n" + long_name + "\r\n"));
    ASSERT_TRUE(list.loaded());
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.FindEventCg("EV01"), 0);
    EXPECT_EQ(list.FindEventCg("ev02"), 2);  // the empty row still takes number 1
    EXPECT_EQ(list.FindEventCg("cols"), -1);
    EXPECT_EQ(list.FindEventCg(long_name.substr(0, 31).c_str()), 3);  // kept as 31 bytes
    // A mere prefix of ev01 does not match: the lookup compares whole names.
    EXPECT_EQ(list.FindEventCg("ev0"), -1);
}

TEST(EventCgList, RowLimitAndMissingFile) {
    std::string text = "a\r\nb\r\nc\r\n";
    // Names run from cg0 to cg1004, five rows more than the list keeps, so cg999 is the last one
    // found.
    for (int i = 0; i < 1005; ++i) text += "cg" + std::to_string(i) + "\r\n";
    CEventCgList list;
    list.LoadFromBytes(Bytes(text));
    EXPECT_EQ(list.count(), 1000);
    EXPECT_EQ(list.FindEventCg("cg999"), 999);
    EXPECT_EQ(list.FindEventCg("cg1000"), -1);

    std::string asked;
    // The reader reports failure after recording the name and slot it was asked for. A failed load
    // must also drop the 1000 rows loaded before, which is why cg1 is no longer found below.
    const int result = list.Load([&](const char* name, int slot, std::vector<uint8_t>&) {
        asked = std::string(name) + "@" + std::to_string(slot);
        return false;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(asked, std::string(CEventCgList::kFileName) + "@3");
    EXPECT_FALSE(list.loaded());
    EXPECT_EQ(list.FindEventCg("cg1"), -1);
}

}  // namespace
}  // namespace game
