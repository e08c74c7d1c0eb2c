// The tarot screen on the virtual clock over a fake host: the deal, the cards each place shows
// and which of them can be hovered, the illustrations' cross-fade and the reading's fade, and
// the pick with its confirmation handed back to the script.
#include "game/screens/tarot.h"

#include <algorithm>
#include <set>

#include "engine/platform/crt_rand.h"
#include "game/screens/yes_no_manager.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

using game::CTarot;
using game::CYesNoManager;
using namespace platform;

constexpr int kCardW = 90, kCardH = 150;
// Back, table, faces, readings and illustrations are solid colours, so one sampled pixel tells
// which picture is drawn there.
constexpr uint32_t kTable = 0x204020, kBack = 0x402060;
// The face, reading and illustration colour of card n.
uint32_t FaceRgb(int n) { return 0x100000u * static_cast<uint32_t>(n) + 0x40; }
// Card 1 gives 0x801000 and card 3 gives 0x803000, apart from the faces 0x100040 to 0x300040.
uint32_t ReadingRgb(int n) { return 0x001000u * static_cast<uint32_t>(n) + 0x800000; }
constexpr uint32_t kIllustrationRgb[3] = {kRed, kBlue, kGreen};

// Answers the screen from plain fields and logs its pauses and picks, so a test can check how
// often and in what order they came. `back` starts null and has to be set before a screen is
// opened on this host.
class FakeTarotHost final : public game::TarotHost {
public:
    engine::CDirectDrawSurface* BackBuffer() override { return back; }
    // The address of a dummy int serves as identity; OpenFully passes the same address to Open.
    const void* GameMain() const override { return &game_main; }
    void DrawGameScreen(engine::CDirectDrawSurface& target) override { target.Fill(0x40, 0x40, 0x40); }
    void PauseScreens(bool paused) override { pauses.push_back(paused); }
    const game::TarotTable& TarotEntries() override { return table; }
    void TarotChosen(int entry) override { chosen.push_back(entry); }

    engine::CDirectDrawSurface* back = nullptr;
    int game_main = 0;
    game::TarotTable table;
    std::vector<bool> pauses;
    std::vector<int> chosen;
};

class TarotTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        m_files["sys_trtbg.bmp"] = SolidBmp(800, 600, kTable);
        m_files["tarot_r99.bmp"] = SolidBmp(kCardW, kCardH, kBack);
        m_files["tarot_s99.bmp"] = SolidBmp(100, 40, kGrey);
        // Card n gets a face and a reading with two-digit names but an illustration without
        // padding: card 1 is tarot_r01.bmp, tarot_s01.bmp and ill1.bmp.
        for (int n : {1, 2, 3}) {
            char face[32], reading[32], ill[32];
            std::snprintf(face, sizeof face, "tarot_r%02d.bmp", n);
            std::snprintf(reading, sizeof reading, "tarot_s%02d.bmp", n);
            std::snprintf(ill, sizeof ill, "ill%d.bmp", n);
            m_files[face] = SolidBmp(kCardW, kCardH, FaceRgb(n));
            // A reading without alpha: the screen makes it opaque.
            m_files[reading] =
                Bmp32(100, 40, std::vector<uint32_t>(4000, ReadingRgb(n)), std::vector<uint8_t>(4000, 0));
            m_files[ill] = SolidBmp(400, 600, kIllustrationRgb[n - 1]);
        }
        m_files["dlg_parts.bmp"] = SolidBmp(176, 90, kGrey);
        m_files["sys_def_base1.bmp"] = SolidBmp(340, 298, kGrey);
        // The host and the dialog share one back buffer, so Pixel reads the result of both.
        host.back = &m_back;
        dialog.SetTarget(&m_back);
        // Entries 0, 2 and 4 hold cards 1, 2 and 3; entries 1, 3 and 5 are empty places.
        for (int i = 0; i < 3; ++i) {
            game::TarotEntry& e = host.table.entries[static_cast<size_t>(2 * i)];
            e.number = 2 * i;
            e.card = i + 1;
            std::snprintf(e.picture, sizeof e.picture, "ill%d.bmp", i + 1);
        }
    }
    void TearDown() override {
        // Reset here because, as a member, the screen would otherwise outlive the base class's
        // TearDown.
        tarot.reset();
        ScreensTest::TearDown();
    }
    // The clock moves before the frame runs, so the frame already sees the 34 ms as elapsed. The
    // fade tests count one step per Tick.
    void Tick() {
        m_clock.sleep_ms(34);
        Frame();
    }
    void OpenFully(uint32_t seed = 1) {
        // The deal comes from the C library generator, so the seed is set before the screen is
        // even constructed.
        platform::CrtSrand(seed);
        tarot = std::make_unique<CTarot>(host, dialog);
        ASSERT_EQ(tarot->Open(&host.game_main, [this] { ++completions; }), 1);
        // Waits for both the running state and IsRunning. The cap of 40 frames, 1360 ms of virtual
        // time, turns an opening that never ends into a failed assertion instead of a hang.
        for (int i = 0; i < 40 && !(tarot->GetState() == CTarot::kRunning && tarot->IsRunning()); ++i) Tick();
        ASSERT_TRUE(tarot->IsRunning());
    }
    // The place showing entry `entry`.
    int PlaceOf(int entry) const {
        // Inverts GetDeal by search. Callers index the place arrays with the result unchecked, so
        // they rely on the deal holding the entry; with seed 1, entry 4 is found at place 1.
        for (int k = 0; k < 6; ++k)
            if (tarot->GetDeal(k) == entry) return k;
        return -1;
    }
    // Moves the mouse without running a frame; the tests see the new hover after the next Tick.
    void HoverPlace(int k) { MoveTo(CTarot::kPlaceX[k] + 10, CTarot::kPlaceY[k] + 10); }
    void Click() {
        Send(WM_LBUTTONDOWN);
        Send(WM_LBUTTONUP);
    }
    uint32_t CardPixel(int k) { return Pixel(CTarot::kPlaceX[k] + kCardW / 2, CTarot::kPlaceY[k] + kCardH / 2); }

    FakeTarotHost host;
    CYesNoManager dialog;
    std::unique_ptr<CTarot> tarot;
    int completions = 0;
};

TEST_F(TarotTest, TheDealIsAPermutationByTheCLibraryGenerator) {
    // Seed 1 rolls 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464, 5705,
    // 28145, 23281, 16827: places 5, 5, 4, 4, 5, 4, 0, 0, 4, 2, 5, 5, 1, 3 by the remainder of 6,
    // so entries 0-5 land on places 5, 4, 0, 2, 1, 3.
    OpenFully(1);
    // Indexed by place, the inverse of the list above: entry 0 landed on place 5, so want[5] is 0.
    const int want[6] = {2, 4, 3, 5, 1, 0};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(tarot->GetDeal(k), want[k]) << k;
    for (uint32_t seed : {2u, 7u, 12345u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        // Without this, the assignment in OpenFully would construct the new screen while the old
        // one still exists.
        tarot.reset();
        OpenFully(seed);
        std::set<int> entries;
        for (int k = 0; k < 6; ++k) entries.insert(tarot->GetDeal(k));
        // Six places giving six distinct values means no entry was dealt twice; a duplicate would
        // shrink the set.
        EXPECT_EQ(entries, (std::set<int>{0, 1, 2, 3, 4, 5}));
    }
}

TEST_F(TarotTest, AHoveredPlaceTurnsItsOwnCardAndAnEmptyPlaceNeverTurns) {
    OpenFully();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(CardPixel(k), kBack) << k;
    // Cards and empty places alternate, so moving on to an empty place also shows that the card
    // before it has turned back.
    for (int entry = 0; entry < 6; ++entry) {
        SCOPED_TRACE(entry);
        const int k = PlaceOf(entry);
        HoverPlace(k);
        Tick();
        if (entry % 2 == 0) {
            EXPECT_EQ(tarot->GetHovered(), k);
            EXPECT_EQ(CardPixel(k), FaceRgb(entry / 2 + 1));
        } else {
            EXPECT_EQ(tarot->GetHovered(), -1);
            EXPECT_EQ(CardPixel(k), kBack);
        }
        // Every other place shows the back.
        for (int j = 0; j < 6; ++j)
            if (j != tarot->GetHovered()) {
                // Over an empty place GetHovered is -1, so this check then covers all six places.
                EXPECT_EQ(CardPixel(j), kBack) << j;
            }
    }
}

TEST_F(TarotTest, MovingToAnotherCardCrossFadesTheIllustrationsOverSeventeenFrames) {
    OpenFully();
    const int a = PlaceOf(0), b = PlaceOf(2);  // cards 1 (red) and 2 (blue)
    HoverPlace(a);
    // The reading needs the 26 frames: at 10 a frame it stands at 250 after 25 and is capped at
    // 255 on the next.
    for (int i = 0; i < 26; ++i) Tick();
    EXPECT_EQ(Pixel(250, 100), kRed);
    EXPECT_EQ(Pixel(20, 180), ReadingRgb(1));  // the reading, made opaque, fully in
    HoverPlace(b);
    // Starting from the extremes makes the first frame prove a change too: red must already be
    // below 255 and blue above 0.
    uint32_t last_red = 255, last_blue = 0;
    for (int frame = 1; frame <= 17; ++frame) {
        SCOPED_TRACE(frame);
        Tick();
        EXPECT_EQ(tarot->GetHovered(), b);
        EXPECT_EQ(tarot->GetPrevious(), a);
        // Frame 17 gives 15 x 17 = 255, full opacity, which is why pure blue is expected there and
        // not earlier.
        EXPECT_EQ(tarot->GetIllustrationFade(), 15 * frame);
        const uint32_t px = Pixel(250, 100), red = px >> 16, blue = px & 0xFF;
        if (frame < 17) {
            EXPECT_LT(red, last_red);
            EXPECT_GT(blue, last_blue);
            EXPECT_NE(px, kBlue);
        } else {
            EXPECT_EQ(px, kBlue);
        }
        last_red = red, last_blue = blue;
        // The new reading fades in by 10 a frame, whole from the 26th frame.
        EXPECT_EQ(tarot->GetReadingFade(), std::min(255, 10 * frame));
    }
    // Off every card: the hovered card becomes the previous one, and the frame after, nothing.
    MoveTo(20, 20);
    // The hover is lost and the card turns back within one frame, while the previous place is kept
    // for one frame longer.
    Tick();
    EXPECT_EQ(tarot->GetHovered(), -1);
    EXPECT_EQ(tarot->GetPrevious(), b);
    EXPECT_EQ(CardPixel(b), kBack);
    Tick();
    EXPECT_EQ(tarot->GetPrevious(), -1);
    EXPECT_EQ(Pixel(250, 100), kTable);
}

TEST_F(TarotTest, AClickOnEmptyTableOrAnEmptyPlaceAsksNothing) {
    OpenFully();
    for (auto [x, y] :
         {std::pair{20, 580}, std::pair{CTarot::kPlaceX[PlaceOf(1)] + 5, CTarot::kPlaceY[PlaceOf(1)] + 5}}) {
        MoveTo(x, y);
        Tick();
        Click();
        Tick();
        EXPECT_FALSE(dialog.IsShowing());
    }
    // Ten more frames give a late reaction to either click time to show.
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_EQ(tarot->GetState(), CTarot::kRunning);
    EXPECT_TRUE(host.chosen.empty());
}

TEST_F(TarotTest, AConfirmedCardIsHandedBackOnceAndTheScreenFadesBackToTheGame) {
    OpenFully();
    const int k = PlaceOf(4);
    HoverPlace(k);
    Tick();
    Click();
    Tick();
    ASSERT_TRUE(dialog.IsShowing());
    // No: the table stays, the card can be asked again.
    for (int i = 0; i < 8; ++i) Tick();
    KeyDown(VK_ESCAPE);
    KeyUp(VK_ESCAPE);
    // Stops as soon as the dialog closes; the Tick after the loop gives the screen a frame to act
    // on the refusal.
    for (int i = 0; i < 10 && dialog.IsShowing(); ++i) Tick();
    Tick();
    EXPECT_EQ(tarot->GetState(), CTarot::kRunning);
    EXPECT_TRUE(host.chosen.empty());
    // Yes.
    Click();
    Tick();
    ASSERT_TRUE(dialog.IsShowing());
    for (int i = 0; i < 8; ++i) Tick();
    // Left moves the choice before Return confirms it. Return is sent as a release without a
    // press, and that is enough to answer the dialog.
    KeyDown(VK_LEFT);
    KeyUp(VK_RETURN);
    for (int i = 0; i < 10 && dialog.IsShowing(); ++i) Tick();
    // Once the dialog has closed, the screen still needs frames to fade out, so it gets a wait of
    // its own.
    for (int i = 0; i < 40 && tarot->IsShowing(); ++i) Tick();
    // The script receives the entry index 4, not the number of the card lying there, which is 3.
    EXPECT_EQ(host.chosen, (std::vector<int>{4}));
    EXPECT_FALSE(tarot->IsShowing());
    EXPECT_EQ(completions, 1);
    // One pause and one release for the whole visit: the refused question in between adds neither.
    EXPECT_EQ(host.pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(Pixel(400, 300), 0x404040u);  // the game's scene again
}

}  // namespace
}  // namespace screens_test
