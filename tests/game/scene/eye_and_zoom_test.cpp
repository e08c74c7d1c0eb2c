// Blink animations (definition layout, frame and loop rules, random restarts, both blend
// modes) and zoom views (defaults, stretching, the fade and the order of draw and step).
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/crt_rand.h"
#include "game/scene/eye_animation.h"
#include "game/scene/scene.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

using game::EyeAnimation;
using game::EyeDefinition;

void PutLe32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

struct FrameSpec {
    int x, y, w, h, duration;
};

// A definition file laid out by hand: 40 frames of 7 ints (x, y, width, height, two reserved,
// duration) from offset 0, the loop count at 1124, the picture name at 1129, the blend mode
// at 1389; 1392 bytes in all.
std::vector<uint8_t> Definition(const std::vector<FrameSpec>& frames, int loops, const char* picture, uint8_t blend) {
    std::vector<uint8_t> b(1392, 0);
    for (size_t i = 0; i < frames.size(); ++i) {
        PutLe32(b, i * 28 + 0, frames[i].x);
        PutLe32(b, i * 28 + 4, frames[i].y);
        PutLe32(b, i * 28 + 8, frames[i].w);
        PutLe32(b, i * 28 + 12, frames[i].h);
        PutLe32(b, i * 28 + 16, 0x11111111);  // reserved
        PutLe32(b, i * 28 + 24, frames[i].duration);
    }
    PutLe32(b, 1120, 0x22222222);  // reserved
    PutLe32(b, 1124, loops);
    b[1128] = 0x33;  // reserved
    std::memcpy(&b[1129], picture, std::strlen(picture));
    b[1389] = blend;
    return b;
}

TEST(EyeDefinition, ReadsTheFileLayoutAndRejectsOtherSizes) {
    const auto bytes = Definition({{3, 4, 5, 6, 7}, {-1, 0, 0, 0, 0}}, 2, "eye.bmp", 1);
    EyeDefinition d;
    ASSERT_TRUE(EyeDefinition::Parse(bytes.data(), bytes.size(), d));
    EXPECT_EQ(d.frames[0].x, 3);
    EXPECT_EQ(d.frames[0].y, 4);
    EXPECT_EQ(d.frames[0].width, 5);
    EXPECT_EQ(d.frames[0].height, 6);
    EXPECT_EQ(d.frames[0].duration, 7);
    EXPECT_EQ(d.frames[1].x, -1);
    EXPECT_EQ(d.loop_count, 2);
    EXPECT_EQ(d.image_file, "eye.bmp");
    EXPECT_EQ(d.blend_mode, 1);
    // A name that fills its whole field is cut before the blend byte.
    auto full = bytes;
    std::memset(&full[1129], 'a', 260);
    ASSERT_TRUE(EyeDefinition::Parse(full.data(), full.size(), d));
    EXPECT_EQ(d.image_file, std::string(259, 'a'));
    for (size_t size : {size_t{0}, size_t{1391}, size_t{1393}}) {
        std::vector<uint8_t> other(size, 0);
        EyeDefinition untouched;
        EXPECT_FALSE(EyeDefinition::Parse(other.data(), other.size(), untouched)) << size;
    }
}

// (frame, tick) after each Advance.
std::vector<std::pair<int, int>> Steps(EyeAnimation& eye, int count) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < count; ++i) {
        eye.Advance();
        out.push_back({eye.GetFrame(), eye.GetTick()});
    }
    return out;
}

TEST(EyeAnimation, EmptyFramesAreSkippedAndRunningPastTheLastCountsALoop) {
    EyeAnimation eye;
    ASSERT_EQ(eye.GetSurface().Create(4, 4, engine::kDdsCapsSystemMemory, PixelFormatCode::Rgb565), 0);
    EyeDefinition d;
    const auto bytes = Definition({{0, 0, 1, 1, 1}, {0, 0, 0, 1, 5}, {1, 0, 1, 1, 0}}, 2, "e.bmp", 0);
    ASSERT_TRUE(EyeDefinition::Parse(bytes.data(), bytes.size(), d));
    ASSERT_EQ(eye.Start(d, 0, 0), 1);
    // Frame 0 stays for ticks 0 and 1; frame 1 has no width and is skipped; frame 2 lasts one
    // tick; the skip from frame 3 runs past 39: frame 0 again and one loop counted.
    const std::vector<std::pair<int, int>> first = {{0, 1}, {2, 0}, {0, 0}};
    EXPECT_EQ(Steps(eye, 3), first);
    EXPECT_EQ(eye.GetLoops(), 1);
    EXPECT_TRUE(eye.IsActive());
    EXPECT_EQ(Steps(eye, 3), first);
    EXPECT_EQ(eye.GetLoops(), 2);
    EXPECT_FALSE(eye.IsActive());  // the loop count is reached
}

TEST(EyeAnimation, FortyUsedFramesNeverCountALoop) {
    EyeAnimation eye;
    ASSERT_EQ(eye.GetSurface().Create(4, 4, engine::kDdsCapsSystemMemory, PixelFormatCode::Rgb565), 0);
    EyeDefinition d;
    const auto bytes = Definition(std::vector<FrameSpec>(40, {0, 0, 1, 1, 0}), 1, "e.bmp", 0);
    ASSERT_TRUE(EyeDefinition::Parse(bytes.data(), bytes.size(), d));
    eye.Start(d, 0, 0);
    for (int i = 0; i < 200; ++i) eye.Advance();
    EXPECT_EQ(eye.GetFrame(), 200 % 40);  // 39 wraps to 0 without counting
    EXPECT_EQ(eye.GetLoops(), 0);
    EXPECT_TRUE(eye.IsActive());
    // Without a picture the animation does not start.
    EyeAnimation bare;
    EXPECT_EQ(bare.Start(d, 0, 0), 0);
}

TEST(EyeAnimation, DrawsAtTheObjectPlusOffsetAndRestartsAtRandom) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Resources res(f);
        res.AddImage("body.bmp", Bmp24(1, 1, {kWhite}));
        res.AddImage("eyes.bmp", Bmp32(2, 1, {kRed, kBlue}, {255, 255}));
        res.Add("eye.dat", 3, Definition({{0, 0, 1, 1, 0}, {1, 0, 1, 1, 0}}, 0, "eyes.bmp", 0));
        game::Scene scene;
        auto& images = scene.Images();
        images.Create(2);
        images.Load(1, "body.bmp",
                    game::Placement::FromArgs({"3", "0"}, [](const std::string& s) { return std::atoi(s.c_str()); }));
        images.LoadEye(1, "eye.dat", 1, std::nullopt);  // y "-": the object's own y (0)
        ASSERT_TRUE(images.At(1)->Surface().GetEye().IsActive());
        images.At(1)->shake_x = 2;

        // The frames alternate 0, 1; a draw whose random value is a multiple of 100 starts
        // over at frame 0. Predict the generator from the same seed (one under which several
        // restarts fall where frame 1 would have come next, so that they show).
        platform::CrtSrand(19);
        std::vector<int> frames;
        int frame = 0;
        for (int i = 0; i < 400; ++i) {
            frames.push_back(frame);
            frame = 1 - frame;
            if (platform::CrtRand() % 100 == 0) frame = 0;
        }
        platform::CrtSrand(19);
        for (int i = 0; i < 400; ++i) {
            auto target = MakeTarget(8, 1, f, kBlack);
            scene.DrawOverlays(*target, *target);
            // x 3 + shake 2 + eye offset 1 = 6.
            ASSERT_EQ(Row(*target, 0, 6, 2), Packed(f, {frames[static_cast<size_t>(i)] == 0 ? kRed : kBlue, kBlack}))
                << "draw " << i;
        }
        images.FreeEye(1);
        EXPECT_FALSE(images.At(1)->Surface().GetEye().IsActive());
    }
}

TEST(EyeAnimation, BlendModeOneLightens) {
    // The light blend over black: d + s x (M - d) / (M + 1): 5-bit 31 x 31 / 32 = 30,
    // 8-bit 255 x 255 / 256 = 254.
    const uint32_t want[4] = {30 << 11, 30 << 10, 0xFE0000, 0xFE0000};
    for (int fi = 0; fi < 4; ++fi) {
        const PixelFormatCode f = kFormats[fi];
        SCOPED_TRACE(FormatName(f));
        Resources res(f);
        res.AddImage("eyes.bmp", Bmp24(1, 1, {kRed}));
        res.Add("eye.dat", 3, Definition({{0, 0, 1, 1, 0}}, 0, "eyes.bmp", 1));
        game::Scene scene;
        scene.Images().Create(1);
        scene.Images().LoadEye(0, "eye.dat", 0, 0);
        auto target = MakeTarget(1, 1, f, kBlack);
        scene.DrawOverlays(*target, *target);
        EXPECT_EQ(Get(*target, 0, 0), want[fi]);
    }
}

TEST(EyeAnimation, BadDefinitionsLeaveItInactive) {
    Resources res(PixelFormatCode::Rgb565);
    res.AddImage("eyes.bmp", Bmp24(1, 1, {kRed}));
    res.Add("short.dat", 3, std::vector<uint8_t>(1000, 0));
    res.Add("nopic.dat", 3, Definition({{0, 0, 1, 1, 0}}, 0, "absent.bmp", 0));
    res.Add("wrongslot.dat", 1, Definition({{0, 0, 1, 1, 0}}, 0, "eyes.bmp", 0));
    for (const char* name : {"short.dat", "nopic.dat", "wrongslot.dat", "absent.dat"}) {
        SCOPED_TRACE(name);
        EyeAnimation eye;
        EXPECT_EQ(eye.Load(name, 0, 0), 0);
        EXPECT_FALSE(eye.IsActive());
    }
}

TEST(ZoomObjects, ShowsTheSourceRectangleStretchedAtTheDestination) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Resources res(f);
        game::Scene scene;
        auto& zooms = scene.Zooms();
        zooms.Create(2);
        game::ZoomObject& z = *zooms.At(0);
        EXPECT_EQ(z.active, 1);
        EXPECT_EQ(z.visible, 0);
        EXPECT_EQ(z.dst.x, 580);
        EXPECT_EQ(z.dst.w, 200);
        EXPECT_EQ(z.src.w, 800);
        EXPECT_EQ(z.src.h, 600);

        auto picture = MakeTarget(4, 2, f, kBlack);
        const uint32_t top[] = {kRed, kGreen, kBlue, kWhite};
        for (int x = 0; x < 4; ++x) picture->FillRect(x, 0, 1, 1, top[x] >> 16, top[x] >> 8 & 0xFF, top[x] & 0xFF);
        zooms.SetSrc(0, 1, 0, 2, 1);
        zooms.SetDst(0, 1, 1, 4, 2);
        auto target = MakeTarget(6, 3, f, kYellow);
        scene.DrawOverlays(*picture, *target);  // invisible: nothing
        EXPECT_EQ(Row(*target, 1, 0, 6), Packed(f, std::vector<uint32_t>(6, kYellow)));
        zooms.SetVisible(0, true);
        scene.DrawOverlays(*picture, *target);
        for (int y : {1, 2})
            EXPECT_EQ(Row(*target, y, 0, 6), Packed(f, {kYellow, kGreen, kGreen, kBlue, kBlue, kYellow}));
        EXPECT_EQ(Row(*target, 0, 0, 6), Packed(f, std::vector<uint32_t>(6, kYellow)));

        zooms.Init(0);
        EXPECT_EQ(z.dst.w, 0);
        EXPECT_EQ(z.src.w, 0);
        EXPECT_EQ(z.visible, 0);
        EXPECT_EQ(zooms.SetVisible(2, true), 0);
    }
}

TEST(ZoomObjects, AViewMakesItsOpaquePictureWhenItFirstDraws) {
    Resources res(PixelFormatCode::Argb8888);
    game::Scene scene;
    auto& zooms = scene.Zooms();
    zooms.Create(3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(zooms.At(i)->surface->GetMainImage().HasSurface());
    auto picture = MakeTarget(8, 8, PixelFormatCode::Argb8888, kRed);
    auto target = MakeTarget(8, 8, PixelFormatCode::Argb8888, kBlack);
    zooms.SetSrc(1, 0, 0, 8, 8);
    zooms.SetDst(1, 0, 0, 4, 4);
    zooms.SetVisible(1, true);
    scene.DrawOverlays(*picture, *target);
    engine::CDirectDrawSurface& made = zooms.At(1)->surface->GetMainImage();
    ASSERT_TRUE(made.HasSurface());
    EXPECT_EQ(made.GetWidth(), 800);
    EXPECT_EQ(made.GetHeight(), 600);
    EXPECT_EQ(made.GetAlphaPlane().GetRow(599)[799], 255);
    EXPECT_FALSE(zooms.At(0)->surface->GetMainImage().HasSurface());
    EXPECT_FALSE(zooms.At(2)->surface->GetMainImage().HasSurface());
    EXPECT_EQ(Get(*target, 3, 3), 0xFF0000u);
}

TEST(ZoomObjects, DrawsBeforeItStepsItsMovements) {
    Resources res(PixelFormatCode::Argb8888);
    game::Scene scene;
    auto& zooms = scene.Zooms();
    zooms.Create(1);
    game::ZoomObject& z = *zooms.At(0);
    auto picture = MakeTarget(2, 2, PixelFormatCode::Argb8888, kRed);
    zooms.SetSrc(0, 0, 0, 2, 2);
    zooms.SetDst(0, 4, 0, 2, 2);
    zooms.Move(0, 2, game::ZoomPair::DstPos, 0, 0, game::Ease::Linear, game::Ease::Linear, game::Instant::No);
    EXPECT_TRUE(scene.IsAnimating());
    // A fade-in over 0 frames: the first draw is at opacity 0 (nothing), then it is complete.
    zooms.Fade(0, 0, true, game::Instant::No);
    std::vector<int> xs;
    std::vector<bool> drawn;
    for (int i = 0; i < 3; ++i) {
        auto target = MakeTarget(6, 2, PixelFormatCode::Argb8888, kBlack);
        const int at = z.dst.x;
        scene.DrawOverlays(*picture, *target);
        drawn.push_back(Get(*target, at, 0) == 0xFF0000);
        xs.push_back(z.dst.x);
    }
    EXPECT_EQ(xs, (std::vector<int>{4, 2, 0}));
    EXPECT_EQ(drawn, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(z.opacity, 255);

    zooms.Move(0, 5, game::ZoomPair::SrcSize, 9, 7, game::Ease::Linear, game::Ease::Linear, game::Instant::Yes);
    EXPECT_EQ(z.src.w, 9);
    EXPECT_EQ(z.src.h, 7);
    EXPECT_FALSE(game::ZoomPairFromName("Middle"));
    EXPECT_EQ(game::ZoomPairFromName("dstsize"), game::ZoomPair::DstSize);
}

}  // namespace
}  // namespace scene_test
