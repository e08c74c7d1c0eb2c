// The confirmation dialog on the virtual clock: answering at once when questions are off,
// refusing a second question, the six-frame fades with the dimmed screen, the answers of the
// mouse, the arrow keys, Return and Escape, and the input it keeps from the screens below.
#include "game/screens/yes_no_manager.h"

#include "screens_fixture.h"

namespace screens_test {
namespace {

using game::CYesNoManager;
using namespace platform;

// Centres of the two buttons on the screen: the picture's corner (254, 139) plus the button's
// place and half its 88 x 45 size.
constexpr int kYesX = 254 + 44 + 44, kYesY = 139 + 167 + 22;
constexpr int kNoX = 254 + 171 + 44, kNoY = kYesY;
// Inside the question picture, away from both buttons.
constexpr int kPictureX = 254 + 10, kPictureY = 139 + 10;

class YesNoTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // "dlg_parts.bmp": the normal looks in the top row (yes red, no blue), the hover looks
        // below them (yes green, no yellow).
        std::vector<uint32_t> rgb(176 * 90);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 176; ++x)
                rgb[y * 176 + x] = y < 45 ? (x < 88 ? kRed : kBlue) : (x < 88 ? kGreen : kYellow);
        m_files["dlg_parts.bmp"] = Bmp32(176, 90, rgb, std::vector<uint8_t>(176 * 90, 255));
        m_files["dlg_end.bmp"] = SolidBmp(340, 298, kGrey);
        m_files["dlg_title.bmp"] = SolidBmp(340, 298, 0x204060);
        dialog.SetTarget(&m_back);
    }
    // Frames until the dialog is fully shown (the first frame at full opacity included).
    void ShowFully() { Frames(7); }
    void Click() {
        Send(WM_LBUTTONDOWN);
        Send(WM_LBUTTONUP);
    }

    CYesNoManager dialog;
};

TEST_F(YesNoTest, WithQuestionsOffEveryKindIsAnsweredYesAtOnce) {
    bool shown = false;
    dialog.SetConfirmationsShown([&] { return shown; });
    EXPECT_EQ(dialog.Ask(game::kAskDelete), 1);
    EXPECT_EQ(dialog.GetAnswer(), CYesNoManager::kYes);
    EXPECT_EQ(dialog.IsShowing(), 0);
    EXPECT_FALSE(m_tasks.IsLinked(&dialog));
    Frame();
    EXPECT_EQ(Pixel(400, 300), kWhite);  // nothing dimmed or drawn
    // A kind the game never asks is refused either way.
    dialog.ResetAnswer();
    EXPECT_EQ(dialog.Ask(11), 0);
    EXPECT_EQ(dialog.Ask(-1), 0);
    EXPECT_EQ(dialog.GetAnswer(), CYesNoManager::kNone);
}

TEST_F(YesNoTest, FadesInOverSixFramesOverTheDimmedScreenAndStartsAtItsPriority) {
    ASSERT_EQ(dialog.Ask(game::kAskQuit), 1);
    EXPECT_EQ(dialog.IsShowing(), 1);
    EXPECT_EQ(dialog.GetPriority(), 0xB0000000u);
    EXPECT_EQ(dialog.GetAnswer(), CYesNoManager::kNone);
    // The screen is dimmed by alpha / 4 of the alpha the frame starts with: on white, 8888's
    // colour blend towards black gives 255 - A.
    const int alpha_before[] = {0, 50, 100, 150, 200, 250, 255};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        FillBack(kWhite);  // the scene below is drawn anew every frame
        Frame();
        const uint32_t v = static_cast<uint32_t>(255 - alpha_before[i] / 4);
        EXPECT_EQ(Pixel(10, 10), v << 16 | v << 8 | v);
        EXPECT_EQ(dialog.GetAlpha(), i < 5 ? alpha_before[i + 1] : 255);
        EXPECT_TRUE(m_back.IsDirty());
        if (i == 1) {
            // Opacity 50 of the grey picture over 243: weight (51 x 256) >> 8 = 51;
            // T1[51][128] + T2[51][243] = 25 + (243 - 48) = 220.
            EXPECT_EQ(Pixel(kPictureX, kPictureY), 0xDCDCDCu);
        }
    }
    // Fully shown: the picture as it is, both buttons in their normal looks.
    EXPECT_EQ(Pixel(kPictureX, kPictureY), kGrey);
    EXPECT_EQ(Pixel(kYesX, kYesY), kRed);
    EXPECT_EQ(Pixel(kNoX, kNoY), kBlue);
    EXPECT_FALSE(dialog.IsClosing());
}

TEST_F(YesNoTest, TheAnswerFollowsTheMouseArrowsReturnAndEscape) {
    struct Case {
        const char* name;
        int mouse_x, mouse_y;
        std::vector<uint32_t> keys_down, keys_up;  // delivered after the dialog is fully shown
        bool click;
        int answer;
        bool closes;
    };
    const Case cases[] = {
        {"click on yes", kYesX, kYesY, {}, {}, true, CYesNoManager::kYes, true},
        {"click on no", kNoX, kNoY, {}, {}, true, CYesNoManager::kNo, true},
        {"left edge of yes is inside", 254 + 44, kYesY, {}, {}, true, CYesNoManager::kYes, true},
        {"click beside both", 400, 200, {}, {}, true, CYesNoManager::kNone, false},
        {"escape with the mouse on yes", kYesX, kYesY, {}, {VK_ESCAPE}, false, CYesNoManager::kNo, true},
        {"left arrow, then return", 400, 200, {VK_LEFT}, {VK_RETURN}, false, CYesNoManager::kYes, true},
        {"right arrow, then return", 400, 200, {VK_RIGHT}, {VK_RETURN}, false, CYesNoManager::kNo, true},
        {"return outside both, no arrow", 400, 200, {}, {VK_RETURN}, false, CYesNoManager::kNone, false},
        {"another key does nothing", kYesX, kYesY, {VK_SPACE}, {VK_SPACE}, false, CYesNoManager::kYes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CYesNoManager d;
        d.SetTarget(&m_back);
        MoveTo(c.mouse_x, c.mouse_y);
        ASSERT_EQ(d.Ask(game::kAskReturnToTitle), 1);
        ShowFully();
        for (uint32_t vk : c.keys_down) KeyDown(vk);
        for (uint32_t vk : c.keys_up) KeyUp(vk);
        if (c.click) Click();
        Frame();
        EXPECT_EQ(d.GetAnswer(), c.answer);
        EXPECT_EQ(d.IsClosing(), c.closes);
        // The highlighted button shows its hover look in the same frame.
        EXPECT_EQ(Pixel(kYesX, kYesY), d.GetAnswer() == CYesNoManager::kYes ? kGreen : kRed);
        EXPECT_EQ(Pixel(kNoX, kNoY), d.GetAnswer() == CYesNoManager::kNo ? kYellow : kBlue);
        // Six frames out; the answer stays for the caller.
        Frames(5);
        EXPECT_EQ(d.IsShowing(), 1);
        Frame();
        EXPECT_EQ(d.IsShowing(), c.closes ? 0 : 1);
        EXPECT_EQ(m_tasks.IsLinked(&d), !c.closes);
        EXPECT_EQ(d.GetAnswer(), c.answer);
        m_tasks.RemoveAll();
    }
}

TEST_F(YesNoTest, AClickDuringTheFadeInIsNoAnswer) {
    MoveTo(kYesX, kYesY);
    ASSERT_EQ(dialog.Ask(game::kAskQuit), 1);
    Frames(3);
    Click();
    Frames(4);  // fully shown now: the mouse has highlighted yes, but nobody has clicked since
    EXPECT_EQ(dialog.GetAnswer(), CYesNoManager::kYes);
    EXPECT_FALSE(dialog.IsClosing());
    Frame();
    EXPECT_FALSE(dialog.IsClosing());
    Click();
    Frame();
    EXPECT_TRUE(dialog.IsClosing());
}

TEST_F(YesNoTest, ASecondQuestionWhileOneShowsIsRefusedAndChangesNothing) {
    ASSERT_EQ(dialog.Ask(game::kAskQuit), 1);
    Frames(3);
    EXPECT_EQ(dialog.Ask(game::kAskReturnToTitle), 0);
    EXPECT_EQ(dialog.GetAlpha(), 150);  // the fade goes on where it was
    Frames(4);
    EXPECT_EQ(Pixel(kPictureX, kPictureY), kGrey);  // still the quit picture
}

TEST_F(YesNoTest, WhileItShowsTheKeysAndButtonsAreItsOwn) {
    ASSERT_EQ(dialog.Ask(game::kAskOverwrite), 1);
    for (uint32_t m : {WM_KEYDOWN, WM_KEYUP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONUP,
                       WM_MOUSEWHEEL}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(Send(m, VK_F1 + 4), 1);
    }
    EXPECT_EQ(Send(WM_MOUSEMOVE), 0);  // the mouse keeps moving for everyone
    // Closed, it takes nothing any more.
    MoveTo(kNoX, kNoY);
    ShowFully();
    Click();
    Frames(7);
    ASSERT_EQ(dialog.IsShowing(), 0);
    EXPECT_EQ(dialog.GetAnswer(), CYesNoManager::kNo);
    EXPECT_EQ(Send(WM_KEYDOWN, VK_LEFT), 0);
    EXPECT_EQ(dialog.GetAnswer(), CYesNoManager::kNo);
}

TEST_F(YesNoTest, MissingPicturesStillGiveAnAnswer) {
    m_files.clear();
    MoveTo(kYesX, kYesY);
    ASSERT_EQ(dialog.Ask(game::kAskLoad), 1);
    ShowFully();
    Click();
    Frames(7);
    EXPECT_EQ(dialog.IsShowing(), 0);
    EXPECT_EQ(dialog.GetAnswer(), CYesNoManager::kYes);
    // Only the dimming was drawn.
    EXPECT_EQ(Pixel(kYesX, kYesY) & 0xFF, Pixel(10, 10) & 0xFF);
}

}  // namespace
}  // namespace screens_test
