// Image objects: placement, priorities and the draw order they give, the effects, every way
// of drawing one picture, and the letterbox, each drawing case in the four pixel formats.
#include <gtest/gtest.h>

#include "engine/graphics/alpha_plane.h"
#include "game/scene/convert_to_grey.h"
#include "game/scene/scene.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

using game::ColorArgs;
using game::Ease;
using game::Instant;
using game::Placement;

// The placement keywords in CP932.
const std::string kLeft = "\x8d\xb6", kCentre = "\x92\x86", kRight = "\x89\x45";

// Handed to FromArgs as the callback that turns argument text into an int: atoi reads "40" as 40
// and yields 0 for text that does not start with a number.
int Number(const std::string& s) { return std::atoi(s.c_str()); }
Placement Args(std::vector<std::string> args) { return Placement::FromArgs(args, Number); }
ColorArgs Color(std::vector<std::string> args) { return ColorArgs::FromArgs(args, Number); }

// A 1 x 1 opaque picture without alpha.
std::vector<uint8_t> Dot(uint32_t rgb) { return Bmp24(1, 1, {rgb}); }

// The keywords place a picture on an 800 x 600 screen. The y is 600 - 500 = 100, so the 500 rows
// end on the bottom edge. The x is the centre for the keyword, 200, 400 or 600, less half the
// width of 300: 50, 250 and 450.
TEST(ImageObjects, PlacementOnTheBottomEdge) {
    Resources res(PixelFormatCode::Rgb565);
    res.AddImage("tall.bmp", Bmp24(300, 500, std::vector<uint32_t>(300 * 500, kRed)));
    game::Scene scene;
    auto& images = scene.Images();
    images.Create(3);
    struct Case {
        std::string keyword;
        int x;
    };
    for (const Case& c : {Case{kLeft, 50}, Case{kCentre, 250}, Case{kRight, 450}}) {
        SCOPED_TRACE(c.x);
        ASSERT_EQ(images.Load(1, "tall.bmp", Args({c.keyword})), 1);
        EXPECT_EQ(images.At(1)->x, c.x);
        EXPECT_EQ(images.At(1)->y, 100);
    }
    // "-" keeps a coordinate; the load itself starts from (0, 0).
    images.SetPos(1, Args({"17", "23"}));
    images.SetPos(1, Args({"-", "40"}));
    EXPECT_EQ(images.At(1)->x, 17);
    EXPECT_EQ(images.At(1)->y, 40);
    images.Load(1, "tall.bmp", Args({"-", "5"}));
    EXPECT_EQ(images.At(1)->x, 0);
    EXPECT_EQ(images.At(1)->y, 5);

    // Without position arguments the object stays at (0, 0) with its priority; with a
    // keyword and a priority it is placed and takes that priority.
    images.Load(2, "tall.bmp", Args({}));
    EXPECT_EQ(images.At(2)->x, 0);
    EXPECT_EQ(images.At(2)->y, 0);
    EXPECT_EQ(images.At(2)->priority, 2);
    EXPECT_EQ(images.At(2)->visible, 1);
    images.Load(2, "tall.bmp", Args({kCentre, "0"}));
    EXPECT_EQ(images.At(2)->x, 250);
    EXPECT_EQ(images.At(2)->priority, 0);
    // Priorities are exchanged rather than overwritten, so no two objects share one: object 2 took
    // 0 from object 0, which received the 2 in return.
    EXPECT_EQ(images.At(0)->priority, 2);
}

// All four pictures are one opaque pixel at (0, 0), so that pixel shows whichever object is drawn
// last, the one with the highest priority. DrawOrder lists object numbers from the lowest priority
// to the highest.
TEST(ImageObjects, PrioritySwapsGiveTheDrawOrder) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Resources res(f);
        const uint32_t colours[] = {kRed, kGreen, kBlue, kWhite};
        for (int i = 0; i < 4; ++i) res.AddImage("c" + std::to_string(i) + ".bmp", Dot(colours[i]));
        game::Scene scene;
        auto& images = scene.Images();
        images.Create(4);
        for (int i = 0; i < 4; ++i) images.Load(i, "c" + std::to_string(i) + ".bmp", {});
        auto target = MakeTarget(2, 1, f, kBlack);
        auto top = [&] {
            scene.Render(*target);
            return Get(*target, 0, 0);
        };
        EXPECT_EQ(top(), Pack(f, kWhite));

        // Object 3 takes priority 1 and its holder, object 1, gets the old 3. The other two keep
        // their places, and green from object 1 is now drawn last.
        images.SetPriority(3, 1);
        EXPECT_EQ(images.At(3)->priority, 1);
        EXPECT_EQ(images.At(1)->priority, 3);
        EXPECT_EQ(images.DrawOrder(), (std::vector<int>{0, 3, 2, 1}));
        EXPECT_EQ(top(), Pack(f, kGreen));

        // Out of range, unchanged or "-": nothing moves.
        images.SetPriority(2, 4);
        images.SetPriority(2, -1);
        images.SetPriority(2, 2);
        images.SetPriority(2, std::nullopt);
        EXPECT_EQ(images.DrawOrder(), (std::vector<int>{0, 3, 2, 1}));

        // Object 1 holds priority 3 from the swap above, so this exchange sends object 0 to 3 and
        // its red picture to the top.
        images.SetPriority(1, 0);
        EXPECT_EQ(images.DrawOrder(), (std::vector<int>{1, 3, 2, 0}));
        EXPECT_EQ(top(), Pack(f, kRed));
        EXPECT_EQ(Get(*target, 1, 0), Pack(f, kBlack));  // nothing outside the pictures

        // A full reset gives each object its own number as priority again, whatever swaps came
        // before.
        images.InitAll();
        EXPECT_EQ(images.DrawOrder(), (std::vector<int>{0, 1, 2, 3}));
    }
}

// The mirror setting belongs to the object and not to the picture in it: it can be set on an empty
// object, outlives Init and is applied by the next Load.
TEST(ImageObjects, ReverseSurvivesResetsAndMirrorsLaterLoads) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Resources res(f);
        res.AddImage("a.bmp", Bmp24(3, 1, {kRed, kGreen, kBlue}));
        res.AddImage("b.bmp", Bmp32(3, 1, {kRed, kGreen, kBlue}, {255, 255, 0}));
        game::Scene scene;
        auto& images = scene.Images();
        images.Create(2);
        images.SetReverse(1, true);
        images.Init(1);
        images.Load(1, "a.bmp", {});
        EXPECT_EQ(images.At(1)->has_processed, 1);
        auto target = MakeTarget(3, 1, f, kYellow);
        scene.Render(*target);
        EXPECT_EQ(Row(*target, 0, 0, 3), Packed(f, {kBlue, kGreen, kRed}));

        // The alpha plane is mirrored with the colours: the clear pixel lands on the left.
        images.Load(1, "b.bmp", {});
        // A new target is needed for each draw. When something was drawn, Render leaves uncovered
        // pixels as they were, so the clear pixel would otherwise show the result of the render
        // before.
        target = MakeTarget(3, 1, f, kYellow);
        scene.Render(*target);
        EXPECT_EQ(Row(*target, 0, 0, 3), Packed(f, {kYellow, kGreen, kRed}));

        // Turning the mirror off brings back the loaded order without another Load, and
        // has_processed falls to 0 because no effect is left on the object.
        images.SetReverse(1, false);
        EXPECT_EQ(images.At(1)->has_processed, 0);
        target = MakeTarget(3, 1, f, kYellow);
        scene.Render(*target);
        EXPECT_EQ(Row(*target, 0, 0, 3), Packed(f, {kRed, kGreen, kYellow}));
    }
}

TEST(ImageObjects, PartsOverlayIsDrawnThroughItsAlphaAndNeverMirrored) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Resources res(f);
        res.AddImage("body.bmp", Bmp24(3, 1, {kRed, kGreen, kBlue}));
        // The black pixel has alpha 0, so only the white one may show; the body's green stays
        // visible at x 1.
        res.AddImage("smile.bmp", Bmp32(2, 1, {kWhite, kBlack}, {255, 0}));
        game::Scene scene;
        auto& images = scene.Images();
        images.Create(2);
        auto draw = [&] {
            auto target = MakeTarget(3, 1, f, kYellow);
            scene.Render(*target);
            return Row(*target, 0, 0, 3);
        };
        // The two zeros are the overlay's position on the body, and the empty last argument leaves
        // the object itself at (0, 0).
        images.LoadWithParts(1, "body.bmp", "smile.bmp", 0, 0, {});
        EXPECT_EQ(draw(), Packed(f, {kWhite, kGreen, kBlue}));
        images.SetReverse(1, true);
        // The body turns to blue, green, red, but the overlay is laid on afterwards at its own x
        // of 0, so white hides the blue.
        EXPECT_EQ(draw(), Packed(f, {kWhite, kGreen, kRed}));
        images.SetParts(1, "smile.bmp", 2, 0);
        // Moving the overlay to x 2 uncovers the blue at x 0, so no trace of the old overlay
        // remains in the picture. The overlay's second pixel would fall at x 3, outside the body,
        // and is cut off.
        EXPECT_EQ(draw(), Packed(f, {kBlue, kGreen, kWhite}));
        images.SetReverse(1, false);
        images.ClearParts(1);
        EXPECT_EQ(images.At(1)->has_processed, 0);
        EXPECT_EQ(draw(), Packed(f, {kRed, kGreen, kBlue}));
        // A parts file that is missing leaves the picture without the overlay.
        images.SetParts(1, "absent.bmp", 0, 0);
        EXPECT_EQ(draw(), Packed(f, {kRed, kGreen, kBlue}));
    }
}

// Channels of 5 and 6 bits are shifted up to 8 bits, averaged with integer division and shifted
// down again. Red in 565 is 31 << 3 = 248, and 248 / 3 = 82; then 82 >> 3 = 10 and 82 >> 2 = 20
// pack to 0x528A. Averaging the raw channels instead would mix 5-bit and 6-bit scales.
TEST(ConvertToGrey, WidensEachChannelBeforeAveraging) {
    struct Case {
        uint32_t rgb;
        uint32_t want[4];
    };  // 565, 555, 888, 8888
    const Case cases[] = {
        // red: 248 / 3 = 82 (565: 10, 20, 10; 555: 10); 255 / 3 = 85.
        {kRed, {0x528A, 0x294A, 0x555555, 0x555555}},
        // green: 565 widens 63 to 252, 252 / 3 = 84 (10, 21, 10); 555 widens 31 to 248.
        {kGreen, {0x52AA, 0x294A, 0x555555, 0x555555}},
        // white: 565 gives (248 + 252 + 248) / 3 = 249: green 62, so white is not kept.
        {kWhite, {0xFFDF, 0x7FFF, 0xFFFFFF, 0xFFFFFF}},
    };
    for (int fi = 0; fi < 4; ++fi) {
        const PixelFormatCode f = kFormats[fi];
        for (const Case& c : cases) {
            SCOPED_TRACE(FormatName(f) + " " + std::to_string(c.rgb));
            auto s = MakeTarget(3, 2, f, c.rgb);
            // 8888 keeps no colour in the fourth byte: the conversion clears it.
            if (f == PixelFormatCode::Argb8888) s->GetRowAddress(1)[2 * 4 + 3] = 0xAA;
            ASSERT_EQ(game::ConvertToGrey(*s), 0);
            // Both rows are compared over their full width, which also covers the pixel whose
            // fourth byte was changed above.
            for (int y = 0; y < 2; ++y) EXPECT_EQ(Row(*s, y, 0, 3), std::vector<uint32_t>(3, c.want[fi]));
        }
    }
    CDirectDrawSurface empty;
    // A surface that was never created is refused with the code 3, where a converted one returns
    // 0.
    EXPECT_EQ(game::ConvertToGrey(empty), 3);
}

// The 16-bit formats are what tell the two orders apart. Grey first would turn red in 565 into 10,
// 20, 10 and its negative into 21, 43, 21, which is 0xAD75 and not 0xA534. With 8-bit channels
// both orders end at 170: 510 / 3, or 255 - 85.
TEST(ImageObjects, NegativeComesBeforeGrey) {
    // Red negated is cyan; cyan in grey: 565 (0 + 252 + 248) / 3 = 166 -> 20, 41, 20;
    // 555 (0 + 248 + 248) / 3 = 165 -> 20; 888 510 / 3 = 170.
    const uint32_t want[4] = {0xA534, 0x5294, 0xAAAAAA, 0xAAAAAA};
    for (int fi = 0; fi < 4; ++fi) {
        const PixelFormatCode f = kFormats[fi];
        SCOPED_TRACE(FormatName(f));
        Resources res(f);
        res.AddImage("r.bmp", Dot(kRed));
        game::Scene scene;
        auto& images = scene.Images();
        images.Create(1);
        images.Load(0, "r.bmp", {});
        auto target = MakeTarget(1, 1, f, kBlack);
        images.SetNegaposi(0, true);
        scene.Render(*target);
        EXPECT_EQ(Get(*target, 0, 0), Pack(f, kCyan));
        // The negative is still on here, so this render shows both effects together.
        images.SetMono(0, true);
        scene.Render(*target);
        EXPECT_EQ(Get(*target, 0, 0), want[fi]);
    }
}

// The steps run on one object without a reload, each starting from the settings the last one left.
// The blend itself starts from the loaded picture every time: strength 64 over black gives 64,
// while a blend on top of the previous result would be lighter than 128.
TEST(ImageObjects, ColourBlendKeepsDashedComponentsAndOffRestoresTheImage) {
    struct Step {
        std::vector<std::string> args;
        // One value for each entry of kFormats, in the order 565, 555, 888, 8888. The last
        // includes the fourth byte, which the blend also changes.
        uint32_t want[4];
        int processed;
    };
    const Step steps[] = {
        // Strength 128 towards white over black: 16-bit (128 x 31) >> 8 = 15, green
        // (128 x 63) >> 8 = 31; 24-bit T1[128][255] = 128; the 8888 fourth byte T1[128][128] = 64.
        {{"255", "255", "255", "128"}, {0x7BEF, 0x3DEF, 0x808080, 0x40808080}, 1},
        // Only the strength changes: (64 x 31) >> 8 = 7, (64 x 63) >> 8 = 15; T1[64][255] = 64,
        // T1[64][64] = 16.
        {{"-", "-", "-", "64"}, {0x39E7, 0x1CE7, 0x404040, 0x10404040}, 1},
        {{"OFF"}, {0, 0, 0, 0}, 0},
    };
    for (int fi = 0; fi < 4; ++fi) {
        const PixelFormatCode f = kFormats[fi];
        SCOPED_TRACE(FormatName(f));
        Resources res(f);
        res.AddImage("k.bmp", Dot(kBlack));
        game::Scene scene;
        auto& images = scene.Images();
        images.Create(1);
        images.Load(0, "k.bmp", {});
        for (const Step& s : steps) {
            // The "OFF" step has a single argument, so the strength is read only when all four
            // components are there.
            SCOPED_TRACE(s.args[0] + " " + (s.args.size() > 3 ? s.args[3] : ""));
            images.SetRGBA(0, Color(s.args));
            EXPECT_EQ(images.At(0)->has_processed, s.processed);
            auto target = MakeTarget(1, 1, f, kYellow);
            scene.Render(*target);
            EXPECT_EQ(Get(*target, 0, 0), s.want[fi]);
        }
    }
}

TEST(ImageObjects, HalfRateStretchesWithoutAlphaAndZoomsThroughAlpha) {
    // Four quarters of 2 x 2 equal pixels: at half size each quarter shrinks to one pixel, so a
    // plain stretch gives exact colours whichever pixel of a quarter it picks.
    const std::vector<uint32_t> quads = {kRed,  kRed,  kGreen, kGreen, kRed,  kRed,  kGreen, kGreen,
                                         kBlue, kBlue, kWhite, kWhite, kBlue, kBlue, kWhite, kWhite};
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Resources res(f);
        res.AddImage("plain.bmp", Bmp24(4, 4, quads));
        res.AddImage("alpha.bmp", Bmp32(4, 4, quads, std::vector<uint8_t>(16, 255)));
        game::Scene scene;
        auto& images = scene.Images();
        images.Create(1);

        images.Load(0, "plain.bmp", {});
        images.SetRate(0, 50);
        auto target = MakeTarget(4, 4, f, kYellow);
        scene.Render(*target);
        EXPECT_EQ(Row(*target, 0, 0, 4), Packed(f, {kRed, kGreen, kYellow, kYellow}));
        EXPECT_EQ(Row(*target, 1, 0, 4), Packed(f, {kBlue, kWhite, kYellow, kYellow}));
        EXPECT_EQ(Row(*target, 2, 0, 4), Packed(f, std::vector<uint32_t>(4, kYellow)));
        EXPECT_EQ(target->GetAlphaPlane().GetRow(0)[0], 0);  // a stretch leaves the plane

        // With alpha the bilinear zoom draws and adds its alpha into the target's plane.
        images.Load(0, "alpha.bmp", {});
        images.SetRate(0, 50);
        target = MakeTarget(4, 4, f, kYellow);
        scene.Render(*target);
        const engine::CAlphaPlane& plane = target->GetAlphaPlane();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(plane.GetRow(y)[x], x < 2 && y < 2 ? 255 : 0) << x << "," << y;
        // The bilinear zoom may mix neighbouring colours, so only a change from the background is
        // asked for here; the extent of the picture is checked through the plane above.
        EXPECT_NE(Get(*target, 0, 0), Pack(f, kYellow));
        EXPECT_EQ(Get(*target, 2, 0), Pack(f, kYellow));

        // Rate 0 draws nothing: the scene is black.
        images.SetRate(0, 0);
        // Render returns whether any object drew. When none did, it fills the whole target black,
        // which also wipes the picture left from the render before.
        EXPECT_FALSE(scene.Render(*target));
        EXPECT_EQ(Get(*target, 0, 0), Pack(f, kBlack));
    }
}

// A fade-out clears the visible flag at once, yet the object goes on being drawn until the fade
// ends. Code that asks whether an object shows must therefore look at the running fade as well as
// at the flag.
TEST(ImageObjects, FadeDrawsAtItsAlphaEvenWhileInvisible) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Resources res(f);
        res.AddImage("c.bmp", Bmp32(2, 1, {kRed, kBlue}, {255, 255}));
        game::Scene scene;
        auto& images = scene.Images();
        images.Create(1);
        images.Load(0, "c.bmp", {});
        images.Fade(0, 4, false, Instant::No);
        EXPECT_EQ(images.At(0)->visible, 0);
        // StepAnimations sets the alpha that the next Render uses. The first step shows the start
        // value of 255; the second has gone one of four frames, 255 - 255 / 4 = 255 - 63 = 192.
        scene.StepAnimations();  // alpha 255: the plain alpha copy
        auto target = MakeTarget(3, 1, f, kYellow);
        EXPECT_TRUE(scene.Render(*target));
        EXPECT_EQ(Row(*target, 0, 0, 3), Packed(f, {kRed, kBlue, kYellow}));
        scene.StepAnimations();  // alpha 192: between picture and background
        EXPECT_EQ(images.At(0)->alpha, 192);
        target = MakeTarget(3, 1, f, kYellow);
        scene.Render(*target);
        EXPECT_NE(Get(*target, 0, 0), Pack(f, kRed));
        EXPECT_NE(Get(*target, 0, 0), Pack(f, kYellow));
        // Finished and invisible: nothing draws, so the scene is filled black.
        scene.FinishAll();
        EXPECT_FALSE(scene.Render(*target));
        EXPECT_EQ(Row(*target, 0, 0, 3), Packed(f, {kBlack, kBlack, kBlack}));
    }
}

// The picture is as large as the target, so with both offsets inside it, four copies are needed to
// cover every pixel. The colours in a row all differ and each row is shifted by three against the
// one above, so a picture that is off by a column or a row is noticed.
TEST(ImageObjects, ScrollWrapsAroundWithUpToFourCopies) {
    const uint32_t palette[8] = {kBlack, kWhite, kRed, kGreen, kBlue, kYellow, kCyan, kMagenta};
    std::vector<uint32_t> picture;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) picture.push_back(palette[(x + 3 * y) % 8]);
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Resources res(f);
        res.AddImage("sky.bmp", Bmp24(8, 4, picture));
        game::Scene scene;
        auto& images = scene.Images();
        images.Create(1);
        images.Load(0, "sky.bmp", {});
        images.SetScroll(0, true, -2, 1);
        const game::ScrollState& s = images.At(0)->Surface().GetScroll();
        auto target = MakeTarget(8, 4, f, kBlack);
        // Offset x from 0: -2 is below 0 and becomes the width, then 6, 4; y counts up and
        // wraps to 0 at the height.
        const int want_x[] = {8, 6, 4, 2, 0, 8}, want_y[] = {1, 2, 3, 0, 1, 2};
        // Render itself moves the offsets, and does so before it draws: the first frame already
        // appears one row down. The scroll therefore advances once for each render, without
        // StepAnimations.
        for (int frame = 0; frame < 6; ++frame) {
            SCOPED_TRACE(frame);
            scene.Render(*target);
            EXPECT_EQ(s.offset_x, want_x[frame]);
            EXPECT_EQ(s.offset_y, want_y[frame]);
            // The picture appears moved by the offsets, wrapped at its edges.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x) {
                    // In C++ the remainder of a negative number is negative, so 8 is added before
                    // the second remainder. For x 0 and offset 6, -6 % 8 is -6, and (-6 + 8) % 8
                    // gives column 2. Offsets 8 and 0 show the same picture.
                    const int sx = ((x - want_x[frame]) % 8 + 8) % 8, sy = ((y - want_y[frame]) % 4 + 4) % 4;
                    ASSERT_EQ(Get(*target, x, y), Pack(f, picture[static_cast<size_t>(sy * 8 + sx)])) << x << "," << y;
                }
        }
        images.SetScroll(0, false, 0, 0);
        EXPECT_EQ(s.speed_x, 0);
        EXPECT_EQ(s.offset_x, 8);  // off keeps the offsets
    }
}

TEST(ImageObjects, LetterboxLiesAboveTheFirstSlotAndBelowTheRest) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Resources res(f);
        res.AddImage("g.bmp", Bmp24(4, 4, std::vector<uint32_t>(16, kGreen)));
        game::Scene scene;
        auto& images = scene.Images();
        images.Create(2);
        images.Load(1, "g.bmp", {});  // slot 0 stays empty but is still first
        std::unique_ptr<CDirectDrawSurface> target_;
        auto column = [&](int x) {
            std::vector<uint32_t> col;
            // The rows lie on both sides of each band edge: 2, 57 and 60 are the first rows below
            // the top band at its three sizes, while 448 (600 - 152) and 454 (600 - 146) are the
            // first rows of the bottom band.
            for (int y : {0, 1, 2, 56, 57, 59, 60, 447, 448, 453, 454, 599}) col.push_back(Get(*target_, x, y));
            return col;
        };
        const uint32_t K = Pack(f, kBlack), W = Pack(f, kWhite), G = Pack(f, kGreen);
        target_ = MakeTarget(800, 600, f, kWhite);
        scene.SetLetterbox(true, false);
        scene.Render(*target_);  // level 10: 10 x 60 / 255 = 2 rows, 10 x 152 / 255 = 5 rows
        EXPECT_EQ(scene.GetLetterbox().GetLevel(), 10);
        // Column 10 is right of the 4 pixel wide character, so it shows only bands and background.
        EXPECT_EQ(column(10), (std::vector<uint32_t>{K, K, W, W, W, W, W, W, W, W, W, K}));

        // The second argument skips the gradual change and puts the level at its full 255 at once.
        scene.SetLetterbox(true, true);
        target_ = MakeTarget(800, 600, f, kWhite);
        scene.Render(*target_);  // 60 rows at the top, 152 at the bottom
        EXPECT_EQ(column(10), (std::vector<uint32_t>{K, K, K, K, K, K, W, W, K, K, K, K}));
        EXPECT_EQ(Get(*target_, 0, 0), G);  // the character stays above the band

        scene.SetLetterbox(false, false);
        target_ = MakeTarget(800, 600, f, kWhite);
        // Closing also goes by 10 for each render, from 255 to 245. The divisions round down: 245
        // x 60 / 255 = 57 and 245 x 152 / 255 = 146.
        scene.Render(*target_);  // level 245: 57 rows and 146 rows
        EXPECT_EQ(column(10), (std::vector<uint32_t>{K, K, K, K, W, W, W, W, W, W, K, K}));

        // The bands follow the place in the draw order and not the object number: the empty object
        // 0 moves to priority 1, and the character now lies under them.
        images.SetPriority(1, 0);  // the character first: now the bands cover it
        target_ = MakeTarget(800, 600, f, kWhite);
        scene.SetLetterbox(true, true);
        scene.Render(*target_);
        EXPECT_EQ(Get(*target_, 0, 0), K);
        // Row 3 is the character's last row, so the band hides all of its height.
        EXPECT_EQ(Get(*target_, 0, 3), K);
    }
}

TEST(ImageObjects, MissingPicturesLeaveTheSceneBlack) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Resources res(f);
        game::Scene scene;
        scene.Reset();
        // Reset alone provides ten objects; no Create has to come first.
        EXPECT_EQ(scene.Images().Count(), 10);
        // A missing file still returns 1, so the result does not tell whether there is a picture;
        // HasMainImage does.
        EXPECT_EQ(scene.Images().Load(0, "absent.bmp", Args({kCentre})), 1);
        EXPECT_FALSE(scene.Images().At(0)->Surface().HasMainImage());
        EXPECT_EQ(scene.Images().At(0)->x, 400);  // an empty picture is 0 x 0
        auto target = MakeTarget(5, 3, f, kWhite);
        EXPECT_FALSE(scene.Render(*target));
        EXPECT_EQ(Row(*target, 2, 0, 5), std::vector<uint32_t>(5, Pack(f, kBlack)));
        // The render above left the old target black, so a white one is needed to show that no
        // fill takes place.
        target = MakeTarget(5, 3, f, kWhite);
        scene.Render(*target, false);  // a movie covers the scene: no fill
        EXPECT_EQ(Get(*target, 0, 0), Pack(f, kWhite));
    }
}

}  // namespace
}  // namespace scene_test
