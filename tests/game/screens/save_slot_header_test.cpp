// The slot list's reader of a save file's start, over bytes typed in from the save layout.
#include "game/screens/save_slot_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/platform/cp932.h"

namespace game {
namespace {

// The start of a save: thumbnail 0..36863, nine ints of time from 36864, the text from 36900
// (400 bytes), the script name from 37300 (32), the scene title from 37332 (64).
std::vector<uint8_t> Header() {
    std::vector<uint8_t> b(37396, 0);
    b[0] = 0x11;      // the bottom row's first pixel: blue
    b[36863] = 0x22;  // the top row's last pixel: red
    const uint8_t time[36] = {5, 0, 0,   0, 7, 0, 0, 0, 21, 0, 0,   0, 31, 0, 0, 0, 11, 0,
                              0, 0, 124, 0, 0, 0, 2, 0, 0,  0, 109, 1, 0,  0, 0, 0, 0,  0};
    std::memcpy(b.data() + 36864, time, sizeof time);
    std::memcpy(b.data() + 36900, "hello\r\nworld", 12);
    std::memcpy(b.data() + 37300, "main.txt", 8);
    std::memcpy(b.data() + 37332, "Gate", 4);
    return b;
}

TEST(SaveSlotHeader, ReadsTheFieldsWhereTheLayoutPutsThem) {
    const SaveSlotHeader h = ReadSaveSlotHeader(Header());
    EXPECT_EQ(h.bytes_read, 37396u);
    EXPECT_EQ(h.thumbnail[0], 0x11);
    EXPECT_EQ(h.thumbnail[36863], 0x22);
    EXPECT_EQ(h.Year(), 2024);
    EXPECT_EQ(h.Month(), 12);
    EXPECT_EQ(h.Day(), 31);
    EXPECT_EQ(h.Hour(), 21);
    EXPECT_EQ(h.Minute(), 7);
    EXPECT_EQ(h.time[7], 365);
    EXPECT_STREQ(h.summary.data(), "hello\r\nworld");
    EXPECT_STREQ(h.script.data(), "main.txt");
    EXPECT_STREQ(h.title.data(), "Gate");
    EXPECT_EQ(SlotCaption(49, h), platform::Utf8ToCp932("No50 : Gate　2024/12/31 21:07"));
    EXPECT_EQ(SlotCaption(0, h).substr(0, 7), "No01 : ");
    EXPECT_EQ(SlotCaption(149, h).substr(0, 8), "No150 : ");
}

TEST(SaveSlotHeader, AShortFileGivesWhatItHeldAndDamagedTextsStayInTheirFields) {
    struct Case {
        size_t size;
        const char* summary;
        const char* title;
        int minute;
    };
    const Case cases[] = {{0, "", "", 0},
                          {36868, "", "", 0},  // the seconds only
                          {36872, "", "", 7},  // and the minutes
                          {36903, "hel", "", 7},
                          {37334, "hello\r\nworld", "Ga", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<uint8_t> b = Header();
        b.resize(c.size);
        const SaveSlotHeader h = ReadSaveSlotHeader(b);
        EXPECT_EQ(h.bytes_read, c.size);
        EXPECT_STREQ(h.summary.data(), c.summary);
        EXPECT_STREQ(h.title.data(), c.title);
        EXPECT_EQ(h.Minute(), c.minute);
    }
    // Fields full to their last byte are cut one byte short; the time prints as it is.
    const SaveSlotHeader h = ReadSaveSlotHeader(std::vector<uint8_t>(40000, 'A'));
    EXPECT_EQ(std::strlen(h.summary.data()), 399u);
    EXPECT_EQ(std::strlen(h.script.data()), 31u);
    EXPECT_EQ(std::strlen(h.title.data()), 63u);
    EXPECT_FALSE(SlotCaption(0, h).empty());
    EXPECT_EQ(SlotFileName(49), "save49.sav");
    EXPECT_EQ(SlotFileName(-1), "saveq.sav");
}

TEST(SaveSlotHeader, AFileThatCannotBeOpenedIsAnEmptySlot) {
    EXPECT_FALSE(ReadSaveSlotFile("/nonexistent/save0.sav").has_value());
}

}  // namespace
}  // namespace game
