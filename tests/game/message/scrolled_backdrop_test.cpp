// The scrolled backdrop: which rows and columns of "move.bmp" show through the mask, and where
// the scroll wraps.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/image_source.h"
#include "engine/graphics/pixel_conversion.h"
#include "engine/graphics/surface_registry.h"
#include "game/message/scrolled_backdrop.h"
#include "message_test_support.h"

namespace game {
namespace {

using engine::PixelFormatCode;

// "move.bmp": 810 x 12, so the scroll wraps after 10 steps. Red is the row (x 16), green and
// blue the column: every pixel says where it came from.
constexpr int kMoveW = 810, kMoveH = 12;
constexpr uint32_t MoveColour(int x, int y) {
    return static_cast<uint32_t>(y * 16) << 16 | static_cast<uint32_t>(x & 0xFF) << 8 | static_cast<uint32_t>(x >> 8);
}

uint32_t RgbAt(engine::CDirectDrawSurface& s, int x, int y) {
    uint8_t bgr[3];
    engine::ConvertRowToBgr24(s.GetPixelFormatCode(),
                              s.Lock() + y * s.GetPitch() + x * engine::BytesPerPixel(s.GetPixelFormatCode()), bgr, 1);
    return static_cast<uint32_t>(bgr[2]) << 16 | static_cast<uint32_t>(bgr[1]) << 8 | bgr[0];
}

TEST(ScrolledBackdrop, ShowsItsBandOfTheMovingPictureAndWrapsAtItsWidth) {
    struct Case {
        const char* name;
        ScrolledBackdrop::Band band;
        int first_row;   // of "move.bmp" behind the mask's first row
        int move_alpha;  // of every pixel of a 32-bit "move.bmp" (the mask alone decides); -1 24 bits
    };
    const Case cases[] = {{"top band", ScrolledBackdrop::Band::Top, 0, -1},
                          {"bottom band", ScrolledBackdrop::Band::Bottom, kMoveH - 3, -1},
                          {"bottom band, 32 bits, opaque", ScrolledBackdrop::Band::Bottom, kMoveH - 3, 255},
                          {"top band, 32 bits, clear", ScrolledBackdrop::Band::Top, 0, 0}};
    engine::SurfaceRegistry::SetPixelFormatCode(PixelFormatCode::Argb8888);
    message_testing::PictureFiles pictures;
    std::vector<uint32_t> move(static_cast<size_t>(kMoveW) * kMoveH);
    for (int y = 0; y < kMoveH; ++y)
        for (int x = 0; x < kMoveW; ++x) move[static_cast<size_t>(y) * kMoveW + x] = MoveColour(x, y);
    pictures.files["mask.bmp"] = message_testing::SolidBmp(6, 3, 0xFFFFFF);  // 6 x 3, all opaque
    pictures.files["frame.bmp"] = message_testing::SolidBmp(1, 1, 0, 0);     // shows nothing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pictures.files["move.bmp"] = message_testing::Bmp(kMoveW, kMoveH, move, c.move_alpha);
        ScrolledBackdrop backdrop;
        ASSERT_TRUE(backdrop.Load("frame.bmp", "mask.bmp", c.band));
        engine::CDirectDrawSurface target;
        ASSERT_EQ(target.Create(8, 5, engine::kDdsCapsSystemMemory, PixelFormatCode::Argb8888), 0);
        // Twelve frames: the backdrop starts at column 0, moves one column a frame and comes
        // back to column 0 after 810 - 800 = 10 of them.
        for (int frame = 0; frame < 12; ++frame) {
            SCOPED_TRACE(frame);
            target.Fill(0, 0, 0);
            backdrop.Draw(target, 1, 1, 255, 255, true);
            const int column = frame % 10;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 6; ++x)
                    ASSERT_EQ(RgbAt(target, 1 + x, 1 + y), MoveColour(column + x, c.first_row + y)) << x << "," << y;
            EXPECT_EQ(RgbAt(target, 7, 1), 0u);  // nothing right of the mask
            EXPECT_EQ(RgbAt(target, 1, 4), 0u);  // or below it
            EXPECT_EQ(backdrop.GetScroll(), (frame + 1) % 10);
        }
    }
}

TEST(ScrolledBackdrop, ReadsItsFilesWhenLoadedAndShowsThemWhenFirstDrawn) {
    engine::SurfaceRegistry::SetPixelFormatCode(PixelFormatCode::Argb8888);
    std::map<std::string, std::vector<uint8_t>> files;
    files["move.bmp"] = message_testing::SolidBmp(kMoveW, 4, 0x102030);
    files["mask.bmp"] = message_testing::SolidBmp(2, 2, 0xFFFFFF);
    files["frame.bmp"] = message_testing::SolidBmp(3, 3, 0x405060, 255);
    std::vector<std::string> asked;
    engine::SetResourceReader([&](const std::string& name, int) -> std::optional<std::vector<uint8_t>> {
        asked.push_back(name);
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    });
    ScrolledBackdrop backdrop;
    EXPECT_TRUE(backdrop.Load("frame.bmp", "mask.bmp", ScrolledBackdrop::Band::Top));
    // Every file is asked for while loading, in this order, and never again: a missing one
    // is reported then, not at some later frame.
    EXPECT_EQ(asked, (std::vector<std::string>{"move.bmp", "mask.bmp", "frame.bmp"}));
    files.clear();
    EXPECT_EQ(backdrop.GetWidth(), 3);
    EXPECT_EQ(backdrop.GetHeight(), 3);
    engine::CDirectDrawSurface target;
    ASSERT_EQ(target.Create(4, 4, engine::kDdsCapsSystemMemory, PixelFormatCode::Argb8888), 0);
    target.Fill(0, 0, 0);
    backdrop.Draw(target, 0, 0, 0, 255, false);
    EXPECT_EQ(RgbAt(target, 2, 2), 0x405060u);  // the frame over where the backdrop is unseen
    EXPECT_EQ(asked.size(), 3u);

    // A frame picture that is not there: the load says so at once and the mask sets the size.
    asked.clear();
    files["move.bmp"] = message_testing::SolidBmp(kMoveW, 4, 0x102030);
    files["mask.bmp"] = message_testing::SolidBmp(2, 2, 0xFFFFFF);
    EXPECT_FALSE(backdrop.Load("gone.bmp", "mask.bmp", ScrolledBackdrop::Band::Top));
    EXPECT_EQ(asked, (std::vector<std::string>{"move.bmp", "mask.bmp", "gone.bmp"}));
    EXPECT_EQ(backdrop.GetWidth(), 2);
    engine::SetResourceReader({});
}

}  // namespace
}  // namespace game
