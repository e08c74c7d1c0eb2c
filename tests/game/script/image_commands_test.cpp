// The interpreter's image and zoom commands on a real scene: argument forms, placement,
// priorities, colours, waits, instant mode and skipping, the abbreviation table, the CG-seen
// rule, and the scene drawn into a back buffer each frame.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/clock.h"
#include "engine/platform/cp932.h"
#include "engine/platform/headless/virtual_clock.h"
#include "game/script/game_main.h"
#include "scene_fixture.h"
#include "support/fake_play.h"

namespace {

using namespace game;
using scene_test::Get;
using scene_test::kBlack;
using scene_test::kBlue;
using scene_test::kRed;
using scene_test::kWhite;

// The range 0 to 800 leaves room for the 123 that the placement case moves into px, so it is
// stored unclamped.
const char kVariables[] = "type,name,init,min,max\r\nINT,px,0,0,800\r\nINT,g_scene_mode,0,0,1\r\n";

// The cast on w makes the whole product a size_t, so the pixel count is not computed in int.
std::vector<uint32_t> Solid(int w, int h, uint32_t rgb) { return std::vector<uint32_t>(size_t(w) * h, rgb); }

// String iterators do not convert to uint8_t, so the braces select the range constructor and copy
// each char, CP932 bytes included, without decoding.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Member order matters here: gm is built from vars and play, so both must be declared before it,
// and the references at the end bind to containers inside play.
class ImageCommandTest : public ::testing::Test {
protected:
    // The clock and the task context are handed over as pointers to members of this fixture, so
    // TearDown has to withdraw them before the members are destroyed.
    void SetUp() override {
        engine::SetClock(&clock);
        SetTaskContext({&tasks, &listeners});
        // A 300 x 500 character, an 800 x 600 background, a small parts picture.
        resources.AddImage("chr.bmp", scene_test::Bmp24(300, 500, Solid(300, 500, kRed)));
        // Same pixels as chr.bmp under another name, because the seen rule looks a picture up by
        // its file name.
        resources.AddImage("ev.bmp", scene_test::Bmp24(300, 500, Solid(300, 500, kRed)));
        resources.AddImage("bg.bmp", scene_test::Bmp24(800, 600, Solid(800, 600, kBlue)));
        resources.AddImage("parts.bmp", scene_test::Bmp24(4, 4, Solid(4, 4, kWhite)));
        scripts["variable.csv"] = kVariables;
        // The default script stops at a key wait, which leaves the cases free to run their own
        // tags through ExecuteTag. A case that needs another script replaces this entry before
        // calling Start.
        scripts["main.txt"] = "x<KW>";
    }
    // The tasks are removed while their context is still set; only then are the context and the
    // clock cleared.
    void TearDown() override {
        tasks.RemoveAll();
        SetTaskContext({});
        engine::SetClock(nullptr);
    }

    // Starts a game at main.txt: every page counts as read, the scene draws into the back
    // buffer, and "ev.bmp" is row 9 of the event-CG list.
    void Start() {
        // Skip turns itself off at an unread page, so the skipping case depends on this answer.
        play.page_read = true;
        // A borrowed pointer: the fixture keeps ownership, and back is declared before play, so it
        // outlives it.
        play.back_buffer = back.get();
        play.event_cgs["ev.bmp"] = 9;
        gm.StartGame("main.txt", nullptr);
    }
    // Time moves after both passes, so a frame sees the clock as the previous frame left it: after
    // Frame(999) from zero, the next frame runs at 999 ms.
    void Frame(uint32_t ms = 33) {
        tasks.RunPass(0);
        tasks.RunPass(1);
        clock.sleep_ms(ms);
    }
    // The result of At is dereferenced unchecked, so i must be an existing layer, 0 to 9.
    ImageObject& Layer(int i) { return *gm.GetScene().Images().At(i); }
    // The mask drops the top byte of the ARGB pixel, so comparisons with the colour constants
    // depend on RGB alone.
    uint32_t Pixel(int x, int y) { return Get(*back, x, y) & 0xFFFFFF; }

    platform::headless::VirtualClock clock;
    engine::CTaskManager tasks;
    engine::ListenerList listeners;
    scene_test::Resources resources{engine::PixelFormatCode::Argb8888};
    std::unique_ptr<engine::CDirectDrawSurface> back =
        scene_test::MakeTarget(800, 600, engine::PixelFormatCode::Argb8888, kBlack);
    testing_support::FakePlay play;
    CVariableStore vars;
    CGameMain gm{vars, play.Links()};
    // The fake's files and the text it was given, under the names the cases use.
    std::map<std::string, std::string>& scripts = play.files;
    std::vector<std::string>& shown = play.shown;
};

// The three keywords put the picture's middle at x = 200, 400 or 600. Less half its width of 300,
// that gives 50, 250 and 450, and the bottom edge gives y = 600 - 500 = 100.
TEST_F(ImageCommandTest, PlacementByKeywordNumberVariableAndDash) {
    Start();
    // Script text is CP932 while these literals are UTF-8, so the keywords are converted before
    // they go into a tag.
    const std::string centre = platform::Utf8ToCp932("中"), left = platform::Utf8ToCp932("左"),
                      right = platform::Utf8ToCp932("右");
    gm.ExecuteTag("<Mov px, 123>");
    struct Case {
        std::string tag;
        int x, y, priority;
    };
    // The character is 300 x 500: on the bottom edge y = 100, x = centre - 150.
    const Case cases[] = {
        {"<ImageLoad 1, chr.bmp>", 0, 0, 1},  // no position: (0, 0), priority kept
        {"<ImageLoad 1, chr.bmp, " + centre + ", 3>", 250, 100, 3},
        {"<ImagePos 1, " + left + ">", 50, 100, 3},
        {"<ImagePos 1, " + right + ", ->", 450, 100, 3},
        {"<ImagePos 1, -, 40>", 450, 40, 3},
        {"<ImagePos 1, px, -7, 5>", 123, -7, 5},
        {"<ImageLoad 1, chr.bmp, 10, 20>", 10, 20, 5},  // a new load starts at (0, 0)
    };
    // The cases run in order on one layer and each builds on the state before it. After a keyword
    // the next argument is the priority, so the dash following the right-hand keyword keeps 3,
    // while in "-, 40" the dash keeps x = 450 and only y changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Cp932ToUtf8(c.tag));
        EXPECT_EQ(gm.ExecuteTag(c.tag.c_str()), StepCode::GoOn);
        EXPECT_EQ(Layer(1).x, c.x);
        EXPECT_EQ(Layer(1).y, c.y);
        EXPECT_EQ(Layer(1).priority, c.priority);
        EXPECT_EQ(Layer(1).visible, 1);
    }
}

TEST_F(ImageCommandTest, PrioritiesSwapAndStayUnique) {
    Start();
    // Layers are listed by rising priority. Once layer 3 holds 1 and layer 1 holds 3, layer 3
    // stands second and layer 1 fourth.
    auto order = [&] { return gm.GetScene().Images().DrawOrder(); };
    gm.ExecuteTag("<ImagePry 3, 1>");
    EXPECT_EQ(Layer(3).priority, 1);
    EXPECT_EQ(Layer(1).priority, 3);
    EXPECT_EQ(order(), (std::vector<int>{0, 3, 2, 1, 4, 5, 6, 7, 8, 9}));
    // "-", an empty value and one outside 0..9 change nothing.
    for (const char* tag : {"<ImagePry 2, ->", "<ImagePry 2>", "<ImagePry 2, 10>", "<ImagePry 2, -1>"}) {
        SCOPED_TRACE(tag);
        gm.ExecuteTag(tag);
        EXPECT_EQ(order(), (std::vector<int>{0, 3, 2, 1, 4, 5, 6, 7, 8, 9}));
    }
    // A placement's priority swaps the same way.
    gm.ExecuteTag("<ImageLoad 9, chr.bmp, 0, 0, 0>");
    // Layer 0 still held priority 0 at this point, so it receives the 9 that layer 9 gives up.
    EXPECT_EQ(Layer(9).priority, 0);
    EXPECT_EQ(Layer(0).priority, 9);
    gm.ExecuteTag("<ImageInit all>");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Layer(i).priority, i);
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(ImageCommandTest, ColourArgumentsKeepDashesAndOffClearsAll) {
    Start();
    gm.ExecuteTag("<ImageLoad 1, chr.bmp>");
    struct Case {
        const char* tag;
        int r, g, b, a, processed;
    };
    const Case cases[] = {
        {"<ImageRGBA 1, 10, 20, 30, 40>", 10, 20, 30, 40, 1},
        {"<ImageRGBA 1, -, 99, -, ->", 10, 99, 30, 40, 1},
        {"<ImageRGBA 1, off>", 0, 0, 0, 0, 0},  // nothing else set: the main image is drawn again
    };
    // The order of the cases matters: the dashes in the second one keep the 10, 30 and 40 set by
    // the first, and only green changes to 99.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        gm.ExecuteTag(c.tag);
        const EffectDescriptor& e = Layer(1).effects;
        EXPECT_EQ(e.red, c.r);
        EXPECT_EQ(e.green, c.g);
        EXPECT_EQ(e.blue, c.b);
        EXPECT_EQ(e.alpha, c.a);
        EXPECT_EQ(Layer(1).has_processed, c.processed);
    }
    // The switches take "ON" in any case and anything else as off.
    gm.ExecuteTag("<ImageReverse 1, on>");
    gm.ExecuteTag("<ImageMono 1, ON>");
    gm.ExecuteTag("<ImageNegaposi 1, yes>");
    EXPECT_EQ(Layer(1).effects.reverse, 1);
    EXPECT_EQ(Layer(1).effects.mono, 1);
    EXPECT_EQ(Layer(1).effects.negaposi, 0);
    gm.ExecuteTag("<ImageParts 1, parts.bmp, 5, 6>");
    EXPECT_EQ(Layer(1).effects.PartsFile(), "parts.bmp");
    EXPECT_EQ(Layer(1).effects.parts_x, 5);
    gm.ExecuteTag("<ImagePartsDel 1>");
    EXPECT_EQ(Layer(1).effects.PartsFile(), "");
    // Scroll speeds are decimal fractions.
    gm.ExecuteTag("<ImageScroll 0, ON, -2.5, 0.25>");
    EXPECT_DOUBLE_EQ(Layer(0).Surface().GetScroll().speed_x, -2.5);
    EXPECT_DOUBLE_EQ(Layer(0).Surface().GetScroll().speed_y, 0.25);
    gm.ExecuteTag("<ImageScroll 0, ON, nan, -inf>");  // no pixel offset could follow from these
    EXPECT_DOUBLE_EQ(Layer(0).Surface().GetScroll().speed_x, 0.0);
    EXPECT_DOUBLE_EQ(Layer(0).Surface().GetScroll().speed_y, 0.0);
    // Switching off discards the speeds given with it: the 3s are not stored.
    gm.ExecuteTag("<ImageScroll 0, OFF, 3, 3>");
    EXPECT_EQ(Layer(0).Surface().GetScroll().on, 0);
    EXPECT_DOUBLE_EQ(Layer(0).Surface().GetScroll().speed_x, 0.0);
}

TEST_F(ImageCommandTest, AFadeWithWaitHoldsTheScriptForFramesTimesAThirtiethOfASecond) {
    scripts["main.txt"] = "<ImageLoad 1, chr.bmp><ImageFade 1, 30, ON, ON>after<KW>";
    Start();
    // This frame runs at time 0 and starts the wait of 30 x 1000 / 30 = 1000 ms. The next one runs
    // at 999, still one millisecond short, and the third at 1000, where the wait ends and the text
    // appears.
    Frame(999);
    EXPECT_TRUE(gm.GetTimedWait().active);
    EXPECT_EQ(gm.GetTimedWait().duration, 1000u);
    Frame(1);
    EXPECT_TRUE(shown.empty());
    Frame();
    EXPECT_EQ(shown, (std::vector<std::string>{"after"}));
}

TEST_F(ImageCommandTest, MovesOnMissingLayersGoOnAndInstantModeTakesTheEndState) {
    Start();
    // Both commands name a missing layer and ask for a wait. Their step codes differ, but neither
    // may start a timed wait.
    EXPECT_EQ(gm.ExecuteTag("<ImageMove 10, 30, 0, 0, ON>"), StepCode::BadLayer);
    EXPECT_EQ(gm.ExecuteTag("<ImageMoveRate 10, 30, 50, ON>"), StepCode::GoOn);
    EXPECT_FALSE(gm.GetTimedWait().active);

    gm.ExecuteTag("<ImageLoad 1, chr.bmp>");
    gm.GetOptions()[kOptCutEffects] = 1;
    // Braced initialisers are evaluated left to right, so the tags run in the order written. The
    // checks below read the combined result: the shake leaves the position at the move's target,
    // and the fade with OFF ends hidden.
    const StepCode codes[] = {
        gm.ExecuteTag("<ImageMove 1, 30, 40, 50, ON>"),
        gm.ExecuteTag("<ImageMoveRate 1, 30, 50, ON>"),
        gm.ExecuteTag("<ImageShake 1, 30, 5, 5, ON>"),
        gm.ExecuteTag("<ImageFade 1, 30, OFF, ON>"),
    };
    for (StepCode code : codes) EXPECT_EQ(code, StepCode::GoOn);
    EXPECT_FALSE(gm.GetTimedWait().active);
    EXPECT_EQ(Layer(1).x, 40);
    EXPECT_EQ(Layer(1).y, 50);
    EXPECT_EQ(Layer(1).Surface().GetRate(), 50);
    EXPECT_EQ(Layer(1).visible, 0);
    EXPECT_FALSE(Layer(1).IsMoving());
    EXPECT_TRUE(gm.IsRedrawNeeded());
}

TEST_F(ImageCommandTest, SkippingFinishesMovementsStillRunning) {
    Start();
    gm.ExecuteTag("<ImageLoad 1, chr.bmp>");
    // 300 frames are ten seconds, so two frames of 33 ms leave the move far from its end. The OFF
    // means no wait, and the last two arguments choose the easing of x and y separately.
    gm.ExecuteTag("<ImageMove 1, 300, 200, 10, OFF, +, ->");
    Frame();
    Frame();
    EXPECT_TRUE(Layer(1).move.active);
    EXPECT_EQ(Layer(1).move.ease_x, Ease::In);
    EXPECT_EQ(Layer(1).move.ease_y, Ease::Out);
    gm.SetSkip(true);
    // Skip takes effect in the next frame, which puts the layer on its target instead of an
    // intermediate position.
    Frame();
    EXPECT_FALSE(Layer(1).move.active);
    EXPECT_EQ(Layer(1).x, 200);
    EXPECT_EQ(Layer(1).y, 10);
}

TEST_F(ImageCommandTest, AbbreviationKeysMatchExactlyAndBringTheirParts) {
    const std::string table = platform::Utf8ToCp932(
        "キー,説明,画像,パーツ,パーツX,パーツY\r\n"
        "Haru,first,chr.bmp,parts.bmp,5,6\r\n"
        "Haru,second,bg.bmp,,,\r\n"
        "背景,bg,bg.bmp,,,\r\n");
    // The table is loaded before the game starts and must survive StartGame, since the lookups
    // below come after it.
    gm.GetAbbreviations().LoadFromBytes(Bytes(table));
    Start();
    const std::string centre = platform::Utf8ToCp932("中");
    EXPECT_EQ(gm.ExecuteTag(("<Image 1, Haru, " + centre + ", 4>").c_str()), StepCode::GoOn);
    EXPECT_EQ(Layer(1).Surface().GetImageFile(), "chr.bmp");  // the first row with the key
    EXPECT_EQ(Layer(1).effects.PartsFile(), "parts.bmp");
    EXPECT_EQ(Layer(1).effects.parts_x, 5);
    EXPECT_EQ(Layer(1).effects.parts_y, 6);
    EXPECT_EQ(Layer(1).x, 250);
    EXPECT_EQ(Layer(1).y, 100);
    EXPECT_EQ(Layer(1).priority, 4);
    gm.ExecuteTag(("<Image 0, " + platform::Utf8ToCp932("背景") + ">").c_str());
    EXPECT_EQ(Layer(0).Surface().GetImageFile(), "bg.bmp");
    // A key that differs only in case names nothing.
    for (const char* tag : {"<Image 2, haru>", "<Image 2, HARU>"}) {
        SCOPED_TRACE(tag);
        gm.ExecuteTag(tag);
        // An unknown key leaves the layer untouched: hidden and without a file name.
        EXPECT_EQ(Layer(2).visible, 0);
        EXPECT_EQ(Layer(2).Surface().GetImageFile(), "");
    }
}

TEST(AbbreviationTable, ReadsAtMostThreeHundredRowsAfterItsHeading) {
    std::string text = "key,note,file,parts,x,y\r\n";
    // This makes k0 to k300, one row more than the limit, so k299 is the last row kept and k300 is
    // dropped.
    for (int i = 0; i < 301; ++i) text += "k" + std::to_string(i) + ",,f" + std::to_string(i) + ".bmp,,,\r\n";
    AbbreviationTable table;
    table.LoadFromBytes(Bytes(text));
    EXPECT_EQ(table.Count(), 300);
    EXPECT_EQ(table.Find("key"), nullptr);  // the heading is no row
    // An assertion that ends the test, because the next lines dereference the pointer.
    ASSERT_NE(table.Find("k299"), nullptr);
    EXPECT_EQ(table.Find("k299")->file, "f299.bmp");
    EXPECT_EQ(table.Find("k299")->parts_file, "");
    EXPECT_EQ(table.Find("k300"), nullptr);
}

TEST_F(ImageCommandTest, LoadingAnEventPictureMarksItSeen) {
    // The first line is skipped as the heading whatever it holds, so a single cell is enough.
    gm.GetAbbreviations().LoadFromBytes(Bytes("h\r\nev,,ev.bmp,,,\r\n"));
    Start();
    gm.ExecuteTag("<ImageLoad 10, ev.bmp>");  // no such layer: nothing is loaded
    EXPECT_FALSE(gm.GetCgSeen().IsSeen(9));
    gm.ExecuteTag("<ImageLoadInit 1, ev.bmp>");
    EXPECT_TRUE(gm.GetCgSeen().IsSeen(9));
    // Rows count from zero: 9 / 8 = 1 picks the byte and 9 % 8 = 1 the bit. Comparing the whole
    // byte also shows that no neighbouring row was marked.
    EXPECT_EQ(gm.GetCgSeen().bytes[1], 0x02);  // row 9: bit 1 of byte 1
    // Without this the last check would pass on the mark left by ImageLoadInit, and the
    // abbreviation's own path would go untested.
    gm.GetCgSeen().Clear();
    gm.ExecuteTag("<Image 2, ev>");
    EXPECT_TRUE(gm.GetCgSeen().IsSeen(9));
}

TEST_F(ImageCommandTest, TheSceneIsDrawnIntoTheBackBufferWithTheLetterboxOverTheBackground) {
    Start();
    // The buffer was created black, so it is filled white first; a black pixel afterwards must
    // come from the scene.
    back->Fill(255, 255, 255);
    Frame();
    EXPECT_EQ(Pixel(0, 0), kBlack) << "nothing loaded: the scene is black";

    const std::string centre = platform::Utf8ToCp932("中");
    gm.ExecuteTag("<ImageLoad 0, bg.bmp>");
    gm.ExecuteTag(("<ImageLoad 1, chr.bmp, " + centre + ">").c_str());
    Frame();
    // The character covers x 250 to 549 and y 100 to 599. The samples are a point outside it, one
    // inside, and the column just left of its edge.
    EXPECT_EQ(Pixel(10, 10), kBlue);
    EXPECT_EQ(Pixel(400, 300), kRed);
    EXPECT_EQ(Pixel(249, 300), kBlue);
    // Still again: the composed scene stays in the scene surface and is copied every frame.
    EXPECT_FALSE(gm.IsRedrawNeeded());
    EXPECT_EQ(Get(*gm.GetSceneSurface(), 400, 300) & 0xFFFFFF, kRed);
    // Green appears nowhere in the scene, so blue after the next frame proves that the copy
    // happens even when no redraw is needed.
    back->Fill(0, 255, 0);
    Frame();
    EXPECT_EQ(Pixel(10, 10), kBlue);

    // At level 255 the bands are 60 rows at the top and 152 at the bottom, under the character.
    gm.ExecuteTag("<RkoScope ON, ON>");
    EXPECT_EQ(gm.GetLetterboxLevel(), 255);
    Frame();
    // The top band covers rows 0 to 59, and the bottom one starts at 600 - 152 = 448. Each edge is
    // checked on both sides.
    EXPECT_EQ(Pixel(10, 59), kBlack);
    EXPECT_EQ(Pixel(10, 60), kBlue);
    EXPECT_EQ(Pixel(10, 447), kBlue);
    EXPECT_EQ(Pixel(10, 448), kBlack);
    EXPECT_EQ(Pixel(400, 590), kRed);
    // Off without "ON": 10 levels per drawn frame, 245 x 60 / 255 = 57 rows, then 235: 55.
    gm.ExecuteTag("<RkoScope OFF>");
    Frame();
    EXPECT_EQ(Pixel(10, 56), kBlack);
    EXPECT_EQ(Pixel(10, 57), kBlue);
    Frame();
    EXPECT_EQ(Pixel(10, 54), kBlack);
    EXPECT_EQ(Pixel(10, 55), kBlue);
    // From level 235, steps of 10 need 24 more frames. The remaining ones check that the level
    // stays at 0 rather than going below it.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(gm.GetLetterboxLevel(), 0);
    EXPECT_EQ(Pixel(10, 0), kBlue);
    EXPECT_FALSE(gm.GetScene().IsAnimating());
}

TEST_F(ImageCommandTest, ZoomCommandsReachTheirViews) {
    Start();
    EXPECT_EQ(gm.GetZoomCount(), 5);
    gm.ExecuteTag("<ZoomDst 1, 10, 20, 30, 40>");
    gm.ExecuteTag("<ZoomSrc 1, 1, 2, 3, 4>");
    gm.ExecuteTag("<ZoomVisible 1, ON>");
    // The reference is read again after ZoomInit, so that command has to reset the view in place.
    // It is no longer used once ZoomCreate changes the number of views.
    ZoomObject& z = *gm.GetScene().Zooms().At(1);
    EXPECT_EQ(z.dst.x, 10);
    EXPECT_EQ(z.dst.h, 40);
    EXPECT_EQ(z.src.w, 3);
    EXPECT_EQ(z.visible, 1);
    // 15 frames at a thirtieth of a second each make 500 ms. The lower-case property name is
    // accepted.
    EXPECT_EQ(gm.ExecuteTag("<ZoomMove 1, 15, dstpos, 100, 200, ON>"), StepCode::Wait);
    EXPECT_EQ(gm.GetTimedWait().duration, 500u);
    EXPECT_TRUE(z.dst_pos.active);
    EXPECT_EQ(z.dst_pos.target_y, 200);
    EXPECT_EQ(gm.ExecuteTag("<ZoomMove 5, 15, DstPos, 1, 1, ON>"), StepCode::GoOn);  // views 0-4
    gm.ExecuteTag("<ZoomInit ALL>");
    EXPECT_EQ(z.visible, 0);
    EXPECT_EQ(z.dst.w, 0);
    gm.ExecuteTag("<ZoomCreate 2>");
    EXPECT_EQ(gm.GetZoomCount(), 2);
}

}  // namespace
