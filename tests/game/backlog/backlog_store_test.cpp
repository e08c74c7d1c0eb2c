// The backlog's store: the ring of 100 slots that keeps the last 99 pages in order with the
// voices of each, the pages made uniform as they are kept, and the voice names' limits.
#include "game/backlog/backlog_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/message/message_test_support.h"
#include "game/message/message_text.h"

namespace game {
namespace {

using message_testing::Sj;

// Checks the store by feeding it pages and reading back what it kept. Voice names are set first
// and wait in the store; RecordPage then files them with the page it copies, and the next page
// starts with none. Reading goes by age, with index 0 the oldest page kept, while the write index
// shows the place in the ring. The pages are laid out through the CMessageText held here, whose
// renderer needs its fonts before use.
struct Text {
    message_testing::BlockFonts fonts;
    CTextRenderer renderer;
    CMessageText text{renderer};
    Text() { renderer.Init(&fonts); }
};

std::unique_ptr<MessagePage> SpeakerPage(const std::string& speaker) {
    auto page = std::make_unique<MessagePage>();
    *page = {};
    // A speaker longer than the field is cut to fit, with its terminator kept.
    std::snprintf(page->speaker, sizeof page->speaker, "%s", speaker.c_str());
    return page;
}

TEST(BacklogStore, KeepsTheLast99PagesOldestFirstEachWithItsOwnVoices) {
    Text t;
    auto store = std::make_unique<BacklogStore>();
    // Page n plays voice "vn" on channel 4 + n % 5, except every third page, which has none
    // (as a choice page kept right after its window's page).
    for (int n = 1; n <= 150; ++n) {
        // The name must be set before RecordPage to belong to page n. Page 2 sets slot 2 and page
        // 3 sets nothing, so page 3 also shows that names do not carry over.
        if (n % 3 != 0) store->SetVoiceName(n % 5, ("v" + std::to_string(n)).c_str());
        store->RecordPage(*SpeakerPage("p" + std::to_string(n)), t.text);
        if (n == 5) {
            ASSERT_EQ(store->BacklogCount(), 5);
            EXPECT_STREQ(store->Page(0).speaker, "p1");
            EXPECT_STREQ(store->Page(4).speaker, "p5");
        }
    }
    ASSERT_EQ(store->BacklogCount(), 99);
    // 150 pages written from slot 0 in a ring of 100 leave the next write at 150 - 100 = 50.
    EXPECT_EQ(store->GetWriteIndex(), 50);
    for (int i = 0; i < 99; ++i) {
        // The oldest of the last 99 pages is 150 - 99 + 1 = 52, so i runs from page 52 to page
        // 150.
        const int n = 52 + i;
        SCOPED_TRACE(n);
        EXPECT_EQ(store->Page(i).speaker, "p" + std::to_string(n));
        const BacklogStore::VoiceRecord& v = store->Voices(i);
        for (int slot = 0; slot < BacklogStore::kVoiceSlots; ++slot) {
            const bool has = n % 3 != 0 && slot == n % 5;
            EXPECT_EQ(std::string(v.names[slot]), has ? "v" + std::to_string(n) : "");
        }
    }
    // One step outside the valid range 0 to 98 on either side gives -1.
    EXPECT_EQ(store->SlotOf(-1), -1);
    EXPECT_EQ(store->SlotOf(99), -1);
    store->Reset();
    EXPECT_EQ(store->BacklogCount(), 0);
    EXPECT_EQ(store->GetWriteIndex(), 0);
    EXPECT_EQ(store->GetVoiceName(0), "");
}

TEST(BacklogStore, AResetEmptiesWhatWasWrittenEvenAfterAnEmptyReset) {
    Text t;
    auto store = std::make_unique<BacklogStore>();
    store->Reset();  // nothing written yet
    store->SetVoiceName(0, "old");
    store->RecordPage(*SpeakerPage("a"), t.text);
    // This name is still waiting for a page when the reset comes, so the reset has to drop it
    // along with the recorded page.
    store->SetVoiceName(1, "old too");
    store->Reset();
    store->Reset();
    EXPECT_EQ(store->GetVoiceName(1), "");
    store->RecordPage(*SpeakerPage("b"), t.text);
    ASSERT_EQ(store->BacklogCount(), 1);
    EXPECT_STREQ(store->Page(0).speaker, "b");
    EXPECT_TRUE(store->Voices(0).Empty());
    // A voice name alone counts as written too.
    store->SetVoiceName(2, "v");
    // No page has been recorded since the last name was set, so a reset that looked only at the
    // page count would skip its work and page c would inherit the voice.
    store->Reset();
    store->RecordPage(*SpeakerPage("c"), t.text);
    EXPECT_TRUE(store->Voices(0).Empty());
}

TEST(BacklogStore, KeptPagesAreHorizontalLeftAlignedAtSize18) {
    Text t;
    auto page = std::make_unique<MessagePage>();
    *page = {};
    const std::string text = Sj("あい\r\nう");
    // Size 22 and the settings below all differ from what the kept page must have, so each check
    // after RecordPage proves a change.
    t.text.SetSize(22);
    t.text.AppendText(*page, text.c_str(), static_cast<int>(text.size()));
    page->settings.align = 1;
    page->settings.vertical = 1;
    page->vertical = 1;
    page->x = 27;
    page->y = 449;
    auto store = std::make_unique<BacklogStore>();
    store->RecordPage(*page, t.text);

    const MessagePage& kept = store->Page(0);
    EXPECT_EQ(kept.settings.align, 0);
    EXPECT_EQ(kept.settings.vertical, 0);
    EXPECT_EQ(kept.vertical, 0);
    EXPECT_EQ(kept.x, 0);
    EXPECT_EQ(kept.y, 0);
    ASSERT_EQ(kept.cell_count, 4);  // あ い break う
    struct Want {
        int x, y, line;
    };
    // Each cell advances x by 18, the line break included: 0, 18, 36. The character after the
    // break starts again at x 0, one line height lower at y 18.
    const Want want[] = {{0, 0, 0}, {18, 0, 0}, {36, 0, 0}, {0, 18, 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept.cells[i].size, 18);
        EXPECT_EQ(kept.cells[i].x, want[i].x);
        EXPECT_EQ(kept.cells[i].y, want[i].y);
        EXPECT_EQ(kept.cells[i].line, want[i].line);
    }
    EXPECT_EQ(kept.lines[0].height, 18);
    EXPECT_EQ(page->cells[1].size, 22);  // the window's own page stays as it was
}

TEST(BacklogStore, VoiceNamesKeepWholeCharactersAndIgnoreOtherSlots) {
    auto store = std::make_unique<BacklogStore>();
    char buffer[32];
    EXPECT_EQ(store->GetVoiceName(0, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");

    const std::string a = Sj("あ");
    // A name holds at most 31 bytes. Cutting this one at 31 would keep half of the two-byte
    // character, so 30 remain.
    store->SetVoiceName(0, (std::string(30, 'a') + a).c_str());  // 32 bytes: the last character goes
    store->SetVoiceName(1, (std::string(29, 'b') + a).c_str());  // 31 bytes fit
    store->SetVoiceName(4, "last.ogg");
    // Slot 4 is the last one; writes just past either end must be ignored.
    store->SetVoiceName(5, "none.ogg");
    store->SetVoiceName(-1, "none.ogg");
    EXPECT_EQ(store->GetVoiceName(0), std::string(30, 'a'));
    EXPECT_EQ(store->GetVoiceName(1), std::string(29, 'b') + a);
    EXPECT_EQ(store->GetVoiceName(4), "last.ogg");
    EXPECT_EQ(store->GetVoiceName(5), "");
    // Five bytes are just enough for the four letters and the terminator. The result is 1 when
    // there is a name and 0 for an empty slot, as at the top of the test.
    EXPECT_EQ(store->GetVoiceName(4, buffer, 5), 1);
    EXPECT_STREQ(buffer, "last");
    store->ClearVoices();
    EXPECT_EQ(store->GetVoiceName(4), "");
}

}  // namespace
}  // namespace game
