// The copy of what a window shows: the rectangle that really changed within a frame's dirty
// rectangle, in every pixel format, and the picture-less cases that send a frame whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <vector>

#include "engine/platform/present_path.h"
#include "engine/platform/shown_frame.h"

namespace platform {

// Every empty rectangle is the same answer: nothing to send.
bool operator==(const Rect& a, const Rect& b) {
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

}  // namespace platform

namespace {

using namespace platform;

constexpr PixelFormat kFormats[] = {PixelFormat::Rgb565, PixelFormat::Rgb555, PixelFormat::Rgb888,
                                    PixelFormat::Argb8888};

// A 47 x 33 picture with rows padded to a pitch the frame must honour.
struct Picture {
    static constexpr int kWidth = 47, kHeight = 33;
    PixelFormat format;
    int bpp = BytesPerPixel(format);
    int pitch = kWidth * bpp + 5;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(static_cast<size_t>(pitch) * kHeight);

    uint8_t* at(int x, int y) { return bytes.data() + y * pitch + x * bpp; }
    Frame frame(Rect dirty) const { return {bytes.data(), pitch, kWidth, kHeight, format, dirty}; }
};

TEST(ShownFrame, FindsTheSmallestRectangleThatChanged) {
    struct Case {
        const char* name;
        Rect dirty;
        std::vector<std::pair<int, int>> touched;  // pixels whose last byte flips
        Rect want;
    };
    const Case cases[] = {
        {"nothing drawn", {}, {{3, 3}}, {}},
        {"drawn but the same", {0, 0, 47, 33}, {}, {}},
        {"one pixel", {0, 0, 47, 33}, {{46, 32}}, {46, 32, 47, 33}},
        {"two corners", {0, 0, 47, 33}, {{5, 30}, {40, 2}}, {5, 2, 41, 31}},
        {"a change outside the dirty rectangle is not looked at",
         {10, 10, 20, 20},
         {{12, 11}, {30, 30}},
         {12, 11, 13, 12}},
        {"a dirty rectangle past the edges", {-5, -5, 99, 99}, {{0, 0}}, {0, 0, 1, 1}},
    };
    for (PixelFormat f : kFormats) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(PixelFormatCodeOf(f)) + " " + c.name);
            Picture p{f};
            ShownFrame shown;
            EXPECT_EQ(shown.take(p.frame({})), (Rect{0, 0, 47, 33}));  // the first frame goes whole
            // The last byte of a pixel: the middle of the 888 triple's neighbours stays put.
            for (auto [x, y] : c.touched) p.at(x, y)[p.bpp - 1] ^= 0x21;
            EXPECT_EQ(shown.take(p.frame(c.dirty)), c.want);
        }
    }
}

TEST(ShownFrame, KeepsWhatItTookAndNothingElse) {
    // Random pictures and dirty rectangles: the answer is the bounding box of the pixels that
    // differ inside the dirty rectangle from what was taken before, worked out pixel by pixel.
    std::mt19937 rng(1234);
    for (PixelFormat f : kFormats) {
        SCOPED_TRACE(PixelFormatCodeOf(f));
        Picture p{f};
        for (auto& b : p.bytes) b = static_cast<uint8_t>(rng());
        ShownFrame shown;
        shown.take(p.frame({}));
        std::vector<uint8_t> copy = p.bytes;  // what the window shows
        for (int round = 0; round < 200; ++round) {
            const int changes = static_cast<int>(rng() % 4);
            for (int i = 0; i < changes; ++i) {
                const int x = static_cast<int>(rng() % Picture::kWidth), y = static_cast<int>(rng() % Picture::kHeight);
                p.at(x, y)[rng() % static_cast<unsigned>(p.bpp)] ^= static_cast<uint8_t>(1 + rng() % 255);
            }
            Rect d;
            d.left = static_cast<int>(rng() % Picture::kWidth), d.top = static_cast<int>(rng() % Picture::kHeight);
            d.right = d.left + static_cast<int>(rng() % (Picture::kWidth + 1 - d.left));
            d.bottom = d.top + static_cast<int>(rng() % (Picture::kHeight + 1 - d.top));
            Rect want{Picture::kWidth, Picture::kHeight, 0, 0};
            for (int y = d.top; y < d.bottom; ++y)
                for (int x = d.left; x < d.right; ++x) {
                    uint8_t* now = p.at(x, y);
                    uint8_t* was = copy.data() + (now - p.bytes.data());
                    if (!std::equal(now, now + p.bpp, was)) {
                        want = {std::min(want.left, x), std::min(want.top, y), std::max(want.right, x + 1),
                                std::max(want.bottom, y + 1)};
                        std::copy(now, now + p.bpp, was);
                    }
                }
            ASSERT_EQ(shown.take(p.frame(d)), want) << "round " << round;
        }
        // Everything taken so far is in the copy: the whole picture, marked dirty, shows nothing new
        // where the window was told, and the rest comes now.
        Rect rest{Picture::kWidth, Picture::kHeight, 0, 0};
        for (int y = 0; y < Picture::kHeight; ++y)
            for (int x = 0; x < Picture::kWidth; ++x) {
                uint8_t* now = p.at(x, y);
                if (!std::equal(now, now + p.bpp, copy.data() + (now - p.bytes.data())))
                    rest = {std::min(rest.left, x), std::min(rest.top, y), std::max(rest.right, x + 1),
                            std::max(rest.bottom, y + 1)};
            }
        EXPECT_EQ(shown.take(p.frame({0, 0, Picture::kWidth, Picture::kHeight})), rest);
    }
}

TEST(ShownFrame, AnotherSizeOrFormatOrAForgottenCopyGoesWhole) {
    Picture p{PixelFormat::Rgb565};
    ShownFrame shown;
    shown.take(p.frame({}));
    EXPECT_EQ(shown.take(p.frame({0, 0, 47, 33})), (Rect{}));
    shown.forget();
    EXPECT_EQ(shown.take(p.frame({})), (Rect{0, 0, 47, 33}));
    Picture wider{PixelFormat::Rgb555};  // same bytes, another format
    EXPECT_EQ(shown.take(wider.frame({})), (Rect{0, 0, 47, 33}));
    Frame smaller = wider.frame({});
    smaller.height = 20;
    EXPECT_EQ(shown.take(smaller), (Rect{0, 0, 47, 20}));
}

TEST(ShownFrame, ColourIsWhatTheFormatShows) {
    for (PixelFormat f : kFormats) {
        SCOPED_TRACE(PixelFormatCodeOf(f));
        Picture p{f};
        ShownFrame shown;
        shown.take(p.frame({}));
        EXPECT_FALSE(shown.any_colour({0, 0, 47, 33}));
        // The bits no colour lives in: 555's top bit, 8888's top byte.
        if (f == PixelFormat::Rgb555) p.at(9, 9)[1] = 0x80;
        if (f == PixelFormat::Argb8888) p.at(9, 9)[3] = 0xFF;
        shown.take(p.frame({0, 0, 47, 33}));
        EXPECT_FALSE(shown.any_colour({0, 0, 47, 33}));
        p.at(9, 9)[0] = 0x01;
        shown.take(p.frame({0, 0, 47, 33}));
        EXPECT_TRUE(shown.any_colour({0, 0, 47, 33}));
        EXPECT_FALSE(shown.any_colour({10, 0, 47, 33}));
    }
}

TEST(PresentPath, NamesAndSoftwareDevices) {
    EXPECT_EQ(ParsePresentPath("auto"), PresentPath::Auto);
    EXPECT_EQ(ParsePresentPath("renderer"), PresentPath::Renderer);
    EXPECT_EQ(ParsePresentPath("surface"), PresentPath::Surface);
    EXPECT_FALSE(ParsePresentPath("Surface"));
    EXPECT_FALSE(ParsePresentPath(""));
    for (PresentPath p : {PresentPath::Auto, PresentPath::Renderer, PresentPath::Surface})
        EXPECT_EQ(ParsePresentPath(PresentPathName(p)), p);
    // Strings as Mesa and the drivers report them.
    EXPECT_TRUE(IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(IsSoftwareRenderer("softpipe"));
    EXPECT_TRUE(IsSoftwareRenderer("Mesa DRI swrast"));
    EXPECT_TRUE(IsSoftwareRenderer("Software Rasterizer"));
    EXPECT_TRUE(IsSoftwareRenderer("Google SwiftShader"));
    EXPECT_FALSE(IsSoftwareRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(IsSoftwareRenderer("NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2"));
    EXPECT_FALSE(IsSoftwareRenderer("AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)"));
    EXPECT_FALSE(IsSoftwareRenderer(""));
}

}  // namespace
