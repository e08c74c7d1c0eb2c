// CDirectDrawSurface over plain memory: creation, loading, fills, negation, DIB copies,
// the stretching copy, dirty rectangles and the registry, in each of the four formats.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/dd_result.h"
#include "engine/graphics/direct_draw_surface.h"
#include "engine/graphics/image_source.h"
#include "engine/graphics/surface_registry.h"
#include "support/test_support.h"

namespace engine {
namespace {

// PixelFormatCode::None is left out because loading with it makes no surface but keeps the decoded
// image, which DibModeSurfaceIsTheDecodedImage covers.
constexpr PixelFormatCode kFormats[] = {PixelFormatCode::Rgb565, PixelFormatCode::Rgb555, PixelFormatCode::Rgb888,
                                        PixelFormatCode::Argb8888};

std::string Name(PixelFormatCode code) { return std::to_string(static_cast<int>(code)); }

// The stored value of pixel (x, y): 2, 3 or 4 little-endian bytes.
uint32_t PixelAt(CDirectDrawSurface& s, int x, int y) {
    const int bpp = BytesPerPixel(s.GetPixelFormatCode());
    const uint8_t* p = s.Lock() + y * s.GetPitch() + x * bpp;
    uint32_t v = 0;
    // Building the value byte by byte needs no alignment, which 3-byte pixels lack. The bytes 56
    // 34 12 give 0x123456.
    for (int i = 0; i < bpp; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

// Writes straight into the memory, so neither the dirty rectangle nor the alpha plane changes; the
// Negate and StretchBlt tests rely on that. Bits of v beyond the pixel's size are dropped.
void SetPixel(CDirectDrawSurface& s, int x, int y, uint32_t v) {
    const int bpp = BytesPerPixel(s.GetPixelFormatCode());
    uint8_t* p = s.Lock() + y * s.GetPitch() + x * bpp;
    for (int i = 0; i < bpp; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A 24-bit BMP of 2 x 1 pixels: (red 0x12, green 0x34, blue 0x56) and white.
// clang-format off
const std::vector<uint8_t> kTwoPixelBmp = {
    'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,    // file header: size, reserved, offset 54
    40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,  // biSize, 2 x 1, planes, 24 bits
    0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0, 0,  // blue, green, red of each pixel; padding
};
// clang-format on

TEST(DirectDrawSurface, CreatesTwoSpareRowsAndAZeroAlphaPlane) {
    for (PixelFormatCode code : kFormats) {
        SCOPED_TRACE(Name(code));
        CDirectDrawSurface s;
        ASSERT_EQ(s.Create(100, 50, kDdsCapsSystemMemory, code), 0);
        // Creating over a live surface is refused with 1; Release has to come first.
        EXPECT_EQ(s.Create(100, 50, kDdsCapsSystemMemory, code), 1);
        EXPECT_EQ(s.GetWidth(), 100);
        EXPECT_EQ(s.GetHeight(), 50);
        EXPECT_GE(s.GetPitch(), 100 * BytesPerPixel(code));
        EXPECT_EQ(s.GetPixelFormatCode(), code);
        EXPECT_EQ(s.GetAlphaPlane().GetWidth(), 100);
        EXPECT_EQ(s.GetAlphaPlane().GetHeight(), 50);
        // A created surface counts as having alpha although its plane is all zero, unlike one
        // loaded from a 24-bit BMP.
        EXPECT_EQ(s.GetHasAlpha(), 1);
        int nonzero = 0;
        for (int i = 0; i < 100 * 50; ++i) nonzero += s.GetAlphaPlane().GetData()[i] != 0;
        EXPECT_EQ(nonzero, 0);
        EXPECT_FALSE(s.IsDirty());
        // Rows 50 and 51 are the spare rows and lie inside the memory (the sanitizers check).
        s.GetRowAddress(51)[s.GetPitch() - 1] = 1;
        EXPECT_EQ(s.GetSourceFileName(), "");
    }
    CDirectDrawSurface bad;
    EXPECT_EQ(bad.Create(0, 10, kDdsCapsSystemMemory, PixelFormatCode::Rgb565), kDdErrInvalidParams);
    EXPECT_EQ(bad.Create(10, 10, kDdsCapsSystemMemory, static_cast<PixelFormatCode>(16)), kDdErrInvalidParams);
    EXPECT_FALSE(bad.HasSurface());
}

TEST(DirectDrawSurface, FillWritesTheFormatsWordAndLeavesAlpha) {
    struct Case {
        PixelFormatCode code;
        uint8_t r, g, b;
        uint32_t want;
    };
    // clang-format off
    const Case cases[] = {
        {PixelFormatCode::Rgb555, 255, 255, 255, 0x7FFF},   {PixelFormatCode::Rgb565, 255, 255, 255, 0xFFFF},
        {PixelFormatCode::Rgb888, 255, 255, 255, 0xFFFFFF}, {PixelFormatCode::Argb8888, 255, 255, 255, 0x00FFFFFF},
        // 0x12 >> 3 = 2, 0x34 >> 3 = 6 (>> 2 = 13), 0x56 >> 3 = 10
        {PixelFormatCode::Rgb555, 0x12, 0x34, 0x56, 2 << 10 | 6 << 5 | 10},
        {PixelFormatCode::Rgb565, 0x12, 0x34, 0x56, 2 << 11 | 13 << 5 | 10},
        {PixelFormatCode::Rgb888, 0x12, 0x34, 0x56, 0x123456},  // bytes 56 34 12
        {PixelFormatCode::Argb8888, 0x12, 0x34, 0x56, 0x00123456},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.code) + " " + std::to_string(c.r));
        CDirectDrawSurface s;
        ASSERT_EQ(s.Create(5, 3, kDdsCapsSystemMemory, c.code), 0);
        s.GetAlphaPlane().Fill(7);
        // Gives the last pixel a nonzero top byte, so the check below can't pass just because new
        // memory is blank.
        if (c.code == PixelFormatCode::Argb8888) SetPixel(s, 4, 2, 0xAB000000);
        EXPECT_EQ(s.Fill(c.r, c.g, c.b), 0);
        EXPECT_EQ(PixelAt(s, 0, 0), c.want);
        EXPECT_EQ(PixelAt(s, 4, 2), c.want);  // fills write the top byte of 8888 as 0
        EXPECT_EQ(s.GetAlphaPlane().GetRow(2)[4], 7);
        // Right and bottom are exclusive, so a full 5 x 3 fill gives 5 and 3.
        EXPECT_EQ(s.GetDirtyRect(), (DirtyRect{0, 0, 5, 3}));
    }
}

TEST(DirectDrawSurface, FillRectClipsAndMarksWhatItWrote) {
    for (PixelFormatCode code : kFormats) {
        SCOPED_TRACE(Name(code));
        CDirectDrawSurface s;
        ASSERT_EQ(s.Create(6, 4, kDdsCapsSystemMemory, code), 0);
        // The arguments are x, y, width, height. Columns -2 to 1 clip to 0 and 1, and rows 3 to 11
        // clip to row 3 alone, so the dirty rectangle is 0, 3, 2, 4. The three pixels checked
        // below lie just inside it, to its right and above it.
        EXPECT_EQ(s.FillRect(-2, 3, 4, 9, 255, 255, 255), 0);
        EXPECT_EQ(s.GetDirtyRect(), (DirtyRect{0, 3, 2, 4}));
        EXPECT_NE(PixelAt(s, 1, 3), 0u);
        EXPECT_EQ(PixelAt(s, 2, 3), 0u);
        EXPECT_EQ(PixelAt(s, 1, 2), 0u);
        // Column 6 is the first one outside a surface 6 wide, so nothing is left to fill. That
        // returns 2, as a zero width does, and leaves the dirty rectangle alone.
        EXPECT_EQ(s.FillRect(6, 0, 3, 3, 1, 1, 1), 2);
        EXPECT_EQ(s.FillRect(0, 0, 0, 3, 1, 1, 1), 2);
        EXPECT_EQ(s.GetDirtyRect(), (DirtyRect{0, 3, 2, 4}));
    }
    CDirectDrawSurface none;
    EXPECT_EQ(none.FillRect(0, 0, 1, 1, 0, 0, 0), 3);
    EXPECT_EQ(none.Negate(), 3);
}

TEST(DirectDrawSurface, DirtyRectangleGrowsToTheUnion) {
    struct Case {
        const char* name;
        std::vector<DirtyRect> added;
        DirtyRect want;
    };
    // The union takes the smaller left and top and the larger right and bottom: 10, 10, 20, 20
    // with 5, 15, 8, 40 gives 5, 10, 20, 40. An all-zero rectangle means empty and must not be
    // merged as a point at the origin, or the last case would give 0, 0, 5, 6.
    const Case cases[] = {
        {"one", {{10, 10, 20, 20}}, {10, 10, 20, 20}},
        {"union", {{10, 10, 20, 20}, {5, 15, 8, 40}}, {5, 10, 20, 40}},
        {"inside leaves it", {{10, 10, 20, 20}, {12, 12, 13, 13}}, {10, 10, 20, 20}},
        {"zero size at the origin stays empty", {{0, 0, 0, 0}}, {}},
        {"zero size then a real one", {{0, 0, 0, 0}, {3, 4, 5, 6}}, {3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDirectDrawSurface s;
        // Dirty rectangles are kept without a surface, so this test needs no Create.
        for (const DirtyRect& r : c.added) s.AddDirtyRect(r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(s.GetDirtyRect(), c.want);
        EXPECT_EQ(s.IsDirty(), !(c.want == DirtyRect{}));
        s.ClearDirtyRect();
        EXPECT_FALSE(s.IsDirty());
    }
}

TEST(DirectDrawSurface, LoadConvertsTwentyFourBitPixelsToEachFormat) {
    struct Case {
        PixelFormatCode code;
        uint32_t first, white;
    };
    // The 16-bit words for the first pixel are 4096 + 416 + 10 = 0x11AA in 565 and 2048 + 192 + 10
    // = 0x08CA in 555, the same as Fill writes for that colour.
    const Case cases[] = {
        {PixelFormatCode::Rgb565, 2 << 11 | 13 << 5 | 10, 0xFFFF},
        {PixelFormatCode::Rgb555, 2 << 10 | 6 << 5 | 10, 0x7FFF},
        {PixelFormatCode::Rgb888, 0x123456, 0xFFFFFF},
        {PixelFormatCode::Argb8888, 0x00123456, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.code));
        CDirectDrawSurface s;
        ASSERT_EQ(
            s.LoadImageFromMemory("two.bmp", kTwoPixelBmp.data(), kTwoPixelBmp.size(), kDdsCapsSystemMemory, c.code),
            0);
        EXPECT_EQ(s.GetWidth(), 2);
        EXPECT_EQ(s.GetHeight(), 1);
        EXPECT_EQ(PixelAt(s, 0, 0), c.first);
        EXPECT_EQ(PixelAt(s, 1, 0), c.white);
        EXPECT_EQ(s.GetHasAlpha(), 0);  // a 24-bit BMP brings no alpha
        EXPECT_EQ(s.GetAlphaPlane().GetRow(0)[1], 0);
        EXPECT_EQ(s.GetSourceFileName(), "two.bmp");
        // Like Create, loading over a live surface returns 1.
        EXPECT_EQ(
            s.LoadImageFromMemory("two.bmp", kTwoPixelBmp.data(), kTwoPixelBmp.size(), kDdsCapsSystemMemory, c.code),
            1);
    }
}

TEST(DirectDrawSurface, LoadTakesTheImagesAlphaAndFailsCleanly) {
    std::vector<uint8_t> bmp32 = kTwoPixelBmp;
    // Byte 28 is the low byte of the bit count: 14 bytes of file header plus 14 into the info
    // header. The eight pixel bytes then split into 56 34 12 FF and FF FF 00 00, which gives the
    // alphas 0xFF and 0x00 below.
    bmp32[28] = 32;  // the same bytes read as one 32-bit pixel per 4 bytes: 2 x 1 needs 8
    CDirectDrawSurface s;
    ASSERT_EQ(s.LoadImageFromMemory("a.bmp", bmp32.data(), bmp32.size(), kDdsCapsSystemMemory, PixelFormatCode::Rgb565),
              0);
    EXPECT_EQ(s.GetHasAlpha(), 1);
    EXPECT_EQ(s.GetAlphaPlane().GetRow(0)[0], 0xFF);  // fourth byte of the first pixel
    EXPECT_EQ(s.GetAlphaPlane().GetRow(0)[1], 0x00);

    std::vector<uint8_t> pal = kTwoPixelBmp;
    pal[28] = 8;
    CDirectDrawSurface t;
    EXPECT_EQ(t.LoadImageFromMemory("p.bmp", pal.data(), pal.size(), kDdsCapsSystemMemory, PixelFormatCode::Rgb565),
              dib_error::kBadFormat);
    EXPECT_FALSE(t.HasSurface());
    // The name's extension selects the decoder, not the content, so BMP bytes under a .png name
    // fail at the PNG signature. The failed load before this one left no surface, so t can be used
    // again.
    EXPECT_EQ(t.LoadImageFromMemory("p.png", kTwoPixelBmp.data(), kTwoPixelBmp.size(), kDdsCapsSystemMemory,
                                    PixelFormatCode::Rgb565),
              dib_error::kPngSignature);
    EXPECT_FALSE(t.HasSurface());
}

TEST(DirectDrawSurface, LoadAndCreateSurfaceUseTheRegistry) {
    // The registry, its format and the resource reader are shared by all tests in the process. A
    // surface left over from elsewhere would upset the exact lists compared below.
    SurfaceRegistry::Clear();
    SurfaceRegistry::SetPixelFormatCode(PixelFormatCode::Rgb555);
    // Knows one name in one slot; for anything else it returns nullopt, which Load reports as 1.
    SetResourceReader([](const std::string& name, int slot) -> std::optional<std::vector<uint8_t>> {
        if (name == "bg.bmp" && slot == kImageSlot) return kTwoPixelBmp;
        return std::nullopt;
    });
    {
        // The inner scope destroys the surfaces before the registry is checked for being empty.
        CDirectDrawSurface a, b, missing;
        ASSERT_EQ(a.Load("bg.bmp"), 0);
        EXPECT_EQ(a.GetPixelFormatCode(), PixelFormatCode::Rgb555);
        EXPECT_EQ(a.GetMemoryType(), kDdsCapsSystemMemory);
        EXPECT_EQ(PixelAt(a, 1, 0), 0x7FFFu);
        EXPECT_EQ(missing.Load("none.bmp"), 1);
        ASSERT_EQ(b.CreateSurface(8, 8, kDdsCapsSystemMemory), 0);
        // Surfaces are listed in the order they were made, and the failed load is absent. Release
        // takes a surface out at once, and loading it again puts it at the end, so a moves from
        // before b to after it.
        EXPECT_EQ(SurfaceRegistry::Surfaces(), (std::vector<CDirectDrawSurface*>{&a, &b}));
        a.Release();
        EXPECT_FALSE(a.HasSurface());
        EXPECT_EQ(a.GetSourceFileName(), "");
        EXPECT_EQ(SurfaceRegistry::Surfaces(), (std::vector<CDirectDrawSurface*>{&b}));
        ASSERT_EQ(a.Load("bg.bmp"), 0);  // a released surface can be made again
        EXPECT_EQ(SurfaceRegistry::Surfaces(), (std::vector<CDirectDrawSurface*>{&b, &a}));
    }
    EXPECT_TRUE(SurfaceRegistry::Surfaces().empty());  // destroyed surfaces leave
    // Undoes this test's settings, so that later tests don't load through its reader or in Rgb555.
    SetResourceReader({});
    SurfaceRegistry::SetPixelFormatCode(PixelFormatCode::Argb8888);
}

TEST(DirectDrawSurface, NegateInvertsColourBitsOnly) {
    struct Case {
        PixelFormatCode code;
        uint32_t in, want;
    };
    const Case cases[] = {
        {PixelFormatCode::Rgb555, 0x1234, 0x6DCB},  // NOT 1234 AND 7FFF
        {PixelFormatCode::Rgb565, 0x1234, 0xEDCB},
        {PixelFormatCode::Rgb888, 0x123456, 0xEDCBA9},
        {PixelFormatCode::Argb8888, 0xAB123456, 0x00EDCBA9},  // top byte cleared
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.code));
        CDirectDrawSurface s;
        ASSERT_EQ(s.Create(3, 2, kDdsCapsSystemMemory, c.code), 0);
        // The last pixel of the last row shows that the whole surface is covered.
        SetPixel(s, 2, 1, c.in);
        s.GetAlphaPlane().Fill(5);
        EXPECT_EQ(s.Negate(), 0);
        EXPECT_EQ(PixelAt(s, 2, 1), c.want);
        EXPECT_EQ(s.GetAlphaPlane().GetRow(1)[2], 5);
        // Unlike Fill, Negate does not mark what it changed, so a caller that wants it presented
        // must do so.
        EXPECT_FALSE(s.IsDirty());
    }
}

TEST(DirectDrawSurface, CopiesDibsInAndOut) {
    for (PixelFormatCode code : kFormats) {
        SCOPED_TRACE(Name(code));
        CDIB dib, narrow;
        ASSERT_EQ(dib.DecodeFromMemory(kTwoPixelBmp.data(), kTwoPixelBmp.size(), true), 0);
        ASSERT_EQ(narrow.Create(1, 1), 0);
        CDirectDrawSurface s;
        ASSERT_EQ(s.Create(2, 1, kDdsCapsSystemMemory, code), 0);
        // Sizes must match in both directions. A 1 x 1 image against a 2 x 1 surface returns 1,
        // with no pixel written and nothing marked dirty.
        EXPECT_EQ(s.CopyFromDIB(narrow), 1);
        EXPECT_EQ(PixelAt(s, 1, 0), 0u);
        EXPECT_FALSE(s.IsDirty());
        ASSERT_EQ(s.CopyFromDIB(dib), 0);
        EXPECT_EQ(s.GetDirtyRect(), (DirtyRect{0, 0, 2, 1}));
        EXPECT_NE(PixelAt(s, 1, 0), 0u);

        // Back to 24 bits: 5- and 6-bit channels widen by repeating their high bits,
        // so white stays white and 0x12 (5 bits: 2) becomes 0x10 | 0x00 = 0x10.
        CDIB out;
        ASSERT_EQ(out.Create(2, 1), 0);
        EXPECT_EQ(narrow.CopyFromSurface(s), 1);
        ASSERT_EQ(out.CopyFromSurface(s), 0);
        const uint8_t* p = out.GetRow(0);
        // The second pixel is white: a 5-bit 31 widens to 248 | 7 = 255. A plain shift would stop
        // at 248.
        EXPECT_EQ((std::vector<uint8_t>(p + 3, p + 6)), (std::vector<uint8_t>{255, 255, 255}));
        const bool deep = code == PixelFormatCode::Rgb888 || code == PixelFormatCode::Argb8888;
        // Red has five bits in both 16-bit formats, so one value serves for them. Green would need
        // two: 0x34 comes back as 0x34 from 565 but as 0x31 from 555.
        EXPECT_EQ(p[2], deep ? 0x12 : 0x10);
    }
}

TEST(DirectDrawSurface, SaveBitmapWritesWhatReadsBack) {
    CDirectDrawSurface s;
    ASSERT_EQ(s.Create(3, 2, kDdsCapsSystemMemory, PixelFormatCode::Rgb565), 0);
    ASSERT_EQ(s.FillRect(1, 1, 1, 1, 255, 0, 0), 0);
    const auto dir = testing_support::ScratchDir("surface_save");
    // Saving and reading back both resolve the bare file name against this directory. It is
    // process-wide, so it is set back to the current directory below.
    SetImageBaseDirectory(dir);
    ASSERT_EQ(s.SaveBitmap("s.bmp"), 0);
    CDIB back;
    ASSERT_EQ(back.Read("s.bmp", kPlainFile), 0);
    EXPECT_EQ((std::vector<uint8_t>(back.PixelAddress(1, 1), back.PixelAddress(1, 1) + 3)),
              (std::vector<uint8_t>{0, 0, 255}));
    EXPECT_EQ(back.PixelAddress(0, 0)[2], 0);
    SetImageBaseDirectory(".");
    CDirectDrawSurface none;
    EXPECT_EQ(none.SaveBitmap("x.bmp"), 2);
}

TEST(DirectDrawSurface, StretchBltScalesByNearestPixelAndClips) {
    for (PixelFormatCode code : kFormats) {
        SCOPED_TRACE(Name(code));
        CDirectDrawSurface src, dst;
        ASSERT_EQ(src.Create(2, 2, kDdsCapsSystemMemory, code), 0);
        ASSERT_EQ(dst.Create(5, 5, kDdsCapsSystemMemory, code), 0);
        // The values 1 to 4 fit every format and tell which source pixel each copied one came
        // from.
        SetPixel(src, 0, 0, 1);
        SetPixel(src, 1, 0, 2);
        SetPixel(src, 0, 1, 3);
        SetPixel(src, 1, 1, 4);
        // Target column x reads source column x * 2 / 4, so columns 0 to 3 read 0, 0, 1, 1, and
        // rows likewise. Row 4 and column 4 of the target lie outside the copy and must stay 0.
        ASSERT_EQ(dst.StretchBlt(0, 0, 4, 4, src, 0, 0, 2, 2), 0);
        const uint32_t want[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(PixelAt(dst, x, y), (x < 4 && y < 4) ? want[y][x] : 0u) << x << "," << y;
            }
        }
        EXPECT_FALSE(dst.IsDirty());  // callers mark what they need presented
        // Off the right edge: the left 2 columns of a 2x upscale land (source column 0).
        ASSERT_EQ(dst.Fill(0, 0, 0), 0);
        // Of target columns 3 to 6 only 3 and 4 exist. Clipping must keep the original scale, so
        // both read source column 0 and hold 1. Scaling the source into the two visible columns
        // would put 2 in column 4.
        ASSERT_EQ(dst.StretchBlt(3, 0, 4, 2, src, 0, 0, 2, 1), 0);
        EXPECT_EQ(PixelAt(dst, 3, 0), 1u);
        EXPECT_EQ(PixelAt(dst, 4, 0), 1u);
        EXPECT_EQ(PixelAt(dst, 4, 1), 1u);
        // A zero size returns 1, while a target wholly outside the surface returns 2.
        EXPECT_EQ(dst.StretchBlt(0, 0, 0, 4, src, 0, 0, 2, 2), 1);
        EXPECT_EQ(dst.StretchBlt(5, 0, 4, 4, src, 0, 0, 2, 2), 2);
    }
}

TEST(DirectDrawSurface, BackBufferRepaintsOnPaint) {
    int presents = 0;
    // The hook is static and captures a local by reference, so it must be cleared before this test
    // returns.
    CDirectDrawSurface::SetBackBufferPaintHook([&] { ++presents; });
    CDirectDrawSurface back, other;
    ASSERT_EQ(back.Create(8, 6, kDdsCapsSystemMemory, PixelFormatCode::Rgb565), 0);
    ASSERT_EQ(other.Create(8, 6, kDdsCapsSystemMemory, PixelFormatCode::Rgb565), 0);
    back.SetBackBuffer(true);
    // Only WM_PAINT on the surface flagged as back buffer calls the hook, which leaves the count
    // at 1. It also marks the whole surface dirty, so the full picture is sent again.
    back.WndProc(platform::WM_PAINT, 0, 0);
    other.WndProc(platform::WM_PAINT, 0, 0);
    back.WndProc(platform::WM_DESTROY, 0, 0);
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(back.GetDirtyRect(), (DirtyRect{0, 0, 8, 6}));
    EXPECT_FALSE(other.IsDirty());
    CDirectDrawSurface::SetBackBufferPaintHook({});
}

// With PixelFormatCode::None the surface stays a plain DIB: Lock returns the decoded 24-bit rows
// and HasSurface is false, yet the size and source name are set.
TEST(DirectDrawSurface, DibModeSurfaceIsTheDecodedImage) {
    CDirectDrawSurface s;
    ASSERT_EQ(s.LoadImageFromMemory("d.bmp", kTwoPixelBmp.data(), kTwoPixelBmp.size(), kDdsCapsSystemMemory,
                                    PixelFormatCode::None),
              0);
    EXPECT_FALSE(s.HasSurface());
    EXPECT_EQ(s.GetWidth(), 2);
    // Two pixels take 6 bytes, and rows are padded to a multiple of 4.
    EXPECT_EQ(s.GetPitch(), 8);
    EXPECT_EQ(s.GetSourceFileName(), "d.bmp");
    EXPECT_EQ(s.Lock(), s.GetBits());
    EXPECT_EQ(s.Fill(1, 2, 3), 3);  // the pixel operations need a surface
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Pictures of a screen's size take their memory differently from small ones; whichever way,
// a surface made again where a written one was released is blank, spare rows and alpha too.
TEST(DirectDrawSurface, IsBlankWhenMadeAgainAfterAWrittenOneWasReleased) {
    struct Size {
        int w, h;
    };
    constexpr Size kSizes[] = {{47, 33}, {160, 100}, {800, 600}, {1600, 600}};
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        // Each round checks a new surface in full, overwrites it, releases it and samples the next
        // one. Repeating this gives memory written earlier the chance to be handed out again.
        for (int round = 0; round < 3; ++round) {
            CDirectDrawSurface s;
            ASSERT_EQ(s.Create(size.w, size.h, kDdsCapsSystemMemory, PixelFormatCode::Argb8888), 0);
            const uint8_t* pixels = s.Lock();
            // Counts whole rows with their padding, plus the two spare rows below the picture.
            const size_t bytes = static_cast<size_t>(s.GetPitch()) * (size.h + 2);
            size_t nonzero = 0;
            for (size_t i = 0; i < bytes; ++i) nonzero += pixels[i] != 0;
            const uint8_t* alpha = s.GetAlphaPlane().GetData();
            for (size_t i = 0; i < static_cast<size_t>(size.w) * (size.h + 2); ++i) nonzero += alpha[i] != 0;
            EXPECT_EQ(nonzero, 0u) << "round " << round;
            // Both fill values are nonzero, so any reused memory that was not cleared shows up.
            std::memset(s.Lock(), 0xA5, bytes);
            s.GetAlphaPlane().Fill(0x5A);
            s.Release();
            EXPECT_FALSE(s.HasSurface());
            ASSERT_EQ(s.Create(size.w, size.h, kDdsCapsSystemMemory, PixelFormatCode::Argb8888), 0);
            // Two samples are enough here, one from the middle of the pixels and one from the end
            // of the last visible alpha row.
            EXPECT_EQ(s.Lock()[bytes / 2], 0) << "round " << round;
            EXPECT_EQ(s.GetAlphaPlane().GetRow(size.h - 1)[size.w - 1], 0) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace engine
