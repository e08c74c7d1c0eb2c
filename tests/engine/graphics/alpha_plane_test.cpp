// CAlphaPlane and the two-area clip it shares with the blitters.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/graphics/alpha_plane.h"
#include "engine/graphics/dib.h"
#include "engine/graphics/image_source.h"
#include "engine/graphics/rect_clip.h"
#include "support/test_support.h"

namespace engine {
namespace {

// Copies row y into a vector, so that a whole row is compared, and printed on failure, in one
// expectation. y is not checked here and must lie inside the plane.
std::vector<uint8_t> Row(const CAlphaPlane& p, int y) { return {p.GetRow(y), p.GetRow(y) + p.GetWidth()}; }

// The bytes run row by row from the top, and there must be exactly w x h of them. The plane must
// still be empty, since Create answers 1 on a live one. A failed ASSERT leaves only this helper,
// so the calling test carries on.
void MakePlane(CAlphaPlane& p, int w, int h, const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(p.Create(w, h), 0);
    ASSERT_EQ(p.SetBytes(bytes.data(), bytes.size()), 0);
}

TEST(RectClip, ClipsToBothAreasKeepingTheCorrespondence) {
    struct Case {
        const char* name;
        int dx, dy, w, h, sx, sy;
        ClippedCopy want;
    };
    // A 16 x 16 source onto a 32 x 32 destination.
    const Case cases[] = {
        {"inside", 8, 8, 16, 16, 0, 0, {8, 8, 0, 0, 16, 16}},
        {"off the top left", -4, -4, 16, 16, 0, 0, {0, 0, 4, 4, 12, 12}},
        {"off the bottom right", 24, 20, 16, 16, 0, 0, {24, 20, 0, 0, 8, 12}},
        {"source starts outside", 0, 0, 16, 16, -3, 10, {3, 0, 0, 10, 13, 6}},
        {"fully outside", 40, 0, 16, 16, 0, 0, {}},
        {"zero width", 0, 0, 0, 16, 0, 0, {}},
        {"near INT_MAX", 0x7FFFFFF0, 0, 100, 16, 0, 0, {}},
    };
    // What is cut from one side moves the start on the other. A destination x of -4 becomes 0, the
    // source x becomes 4 and the width 16 - 4 = 12; a source x of -3 moves the destination to 3
    // and leaves 13 columns.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the last case x + w passes the largest int, so the clip must find the rectangle empty
        // without relying on that sum.
        const ClippedCopy got = ClipCopy(c.dx, c.dy, c.w, c.h, 32, 32, c.sx, c.sy, 16, 16);
        EXPECT_EQ(got.empty(), c.want.empty());
        // An empty result is checked for emptiness alone; its other fields carry no promise.
        if (c.want.empty()) continue;
        EXPECT_EQ(got.dx, c.want.dx);
        EXPECT_EQ(got.dy, c.want.dy);
        EXPECT_EQ(got.sx, c.want.sx);
        EXPECT_EQ(got.sy, c.want.sy);
        EXPECT_EQ(got.w, c.want.w);
        EXPECT_EQ(got.h, c.want.h);
    }
}

TEST(AlphaPlane, CreatesAlignedZeroedRowsWithSpareRows) {
    CAlphaPlane p;
    EXPECT_TRUE(p.IsEmpty());
    ASSERT_EQ(p.Create(7, 3), 0);
    // A second Create on a live plane is refused with 1, and the 7 x 3 block checked below is
    // still the first one.
    EXPECT_EQ(p.Create(7, 3), 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p.GetData()) % 8, 0u);
    // Rows lie 7 bytes apart with no padding, so the alignment to 8 holds for the block's start
    // and not for each row: row 1 begins at byte 7.
    for (int y = 0; y < 3; ++y) EXPECT_EQ(p.GetRows()[y], p.GetData() + y * 7);
    // Two spare rows after the last one belong to the block.
    for (int i = 0; i < 7 * 5; ++i) EXPECT_EQ(p.GetData()[i], 0);
    // The plane is emptied first, so that the 2s below report the size and not the 1 of a plane
    // that already exists.
    p.Destroy();
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_EQ(p.GetWidth(), 0);
    EXPECT_EQ(p.Create(0, 3), 2);
    EXPECT_EQ(p.Create(1 << 20, 1 << 20), 2);  // more than any picture could justify
}

TEST(AlphaPlane, CreateFromRowsTurnsBottomUpRowsOver) {
    const uint8_t rows[] = {1, 2, 3, 4, 5, 6};  // bottom row first
    CAlphaPlane p;
    ASSERT_EQ(p.CreateFromRows(3, 2, rows), 0);
    EXPECT_EQ(Row(p, 0), (std::vector<uint8_t>{4, 5, 6}));
    EXPECT_EQ(Row(p, 1), (std::vector<uint8_t>{1, 2, 3}));
    // The plane exists by now, so this is refused as a second Create is.
    EXPECT_EQ(p.CreateFromRows(3, 2, rows), 1);
}

TEST(AlphaPlane, FillRectClips) {
    CAlphaPlane p;
    ASSERT_EQ(p.Create(4, 3), 0);
    // Columns -1 to 1 are cut to 0 and 1, and rows 1 to 5 to 1 and 2. A partly clipped fill still
    // returns 0.
    EXPECT_EQ(p.FillRect(-1, 1, 3, 5, 9), 0);
    EXPECT_EQ(Row(p, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(Row(p, 1), (std::vector<uint8_t>{9, 9, 0, 0}));
    EXPECT_EQ(Row(p, 2), (std::vector<uint8_t>{9, 9, 0, 0}));
    // Column 4 is one past the last, so nothing is left to fill and the result is 1.
    EXPECT_EQ(p.FillRect(4, 0, 2, 2, 1), 1);
    p.Fill(200);
    EXPECT_EQ(Row(p, 2), (std::vector<uint8_t>{200, 200, 200, 200}));
}

TEST(AlphaPlane, CopyAddsWithSaturationOverWordsAndTail) {
    // Seven bytes: one whole 4-byte word and three single bytes, with the same cases in each.
    CAlphaPlane dst, src;
    MakePlane(dst, 7, 1, {100, 200, 27, 0, 100, 200, 255});
    MakePlane(src, 7, 1, {200, 56, 100, 0, 200, 56, 1});
    // The last argument, 1, selects adding. 200 + 56 = 256 is the smallest sum that overflows a
    // byte and would wrap to 0; 27 + 100 = 127 must pass unchanged, with no carry from its
    // neighbours.
    EXPECT_EQ(dst.Copy(0, 0, 7, 1, src, 0, 0, 1), 0);
    EXPECT_EQ(Row(dst, 0), (std::vector<uint8_t>{255, 255, 127, 0, 255, 255, 255}));

    // Every pair of byte values, through the word path, against the plain sum.
    CAlphaPlane a, b;
    ASSERT_EQ(a.Create(256, 256), 0);
    ASSERT_EQ(b.Create(256, 256), 0);
    // Row y of a holds y and column x of b holds x, so pixel (x, y) adds that one pair. A width of
    // 256 divides by four and leaves no tail.
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            a.GetRow(y)[x] = static_cast<uint8_t>(y);
            b.GetRow(y)[x] = static_cast<uint8_t>(x);
        }
    }
    ASSERT_EQ(a.Copy(0, 0, 256, 256, b, 0, 0, 1), 0);
    // Mismatches are counted, so that a broken sum gives one failure and not up to 65536.
    int wrong = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) wrong += a.GetRow(y)[x] != std::min(255, x + y);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(AlphaPlane, CopyClipsAndReportsEachFailure) {
    CAlphaPlane dst, src, empty;
    MakePlane(dst, 3, 2, {0, 0, 0, 0, 0, 0});
    MakePlane(src, 2, 2, {1, 2, 3, 4});
    EXPECT_EQ(dst.Copy(-1, 1, 2, 2, src, 0, 0, 0), 0);  // only source column 1, row 0 lands
    EXPECT_EQ(Row(dst, 0), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(Row(dst, 1), (std::vector<uint8_t>{2, 0, 0}));
    // These calls differ in what stops them: 2 is a destination without a plane, 3 a source
    // without one, 4 a rectangle clipped away entirely, and 1 the mode 2.
    EXPECT_EQ(empty.Copy(0, 0, 1, 1, src, 0, 0, 0), 2);
    EXPECT_EQ(dst.Copy(0, 0, 1, 1, empty, 0, 0, 0), 3);
    EXPECT_EQ(dst.Copy(3, 0, 1, 1, src, 0, 0, 0), 4);
    EXPECT_EQ(dst.Copy(0, 0, 1, 1, src, 0, 0, 2), 1);
}

TEST(AlphaPlane, CopyReplacingRewritesOnly127) {
    CAlphaPlane dst, src;
    MakePlane(dst, 5, 1, {9, 9, 9, 9, 9});
    MakePlane(src, 5, 1, {127, 0, 126, 128, 127});
    // The last argument is what 127 turns into. The neighbours 126 and 128 show that the
    // comparison is exact and not a threshold.
    EXPECT_EQ(dst.CopyReplacing(0, 0, 5, 1, src, 0, 0, 0), 0);
    EXPECT_EQ(Row(dst, 0), (std::vector<uint8_t>{0, 0, 126, 128, 0}));
    EXPECT_EQ(dst.CopyReplacing(0, 0, 5, 1, src, 0, 0, 77), 0);
    EXPECT_EQ(Row(dst, 0), (std::vector<uint8_t>{77, 0, 126, 128, 77}));
}

TEST(AlphaPlane, CopyMirroredReversesRows) {
    CAlphaPlane dst, src, empty;
    MakePlane(src, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(dst.Create(4, 2), 0);
    EXPECT_EQ(dst.CopyMirrored(0, 0, 4, 2, src, 0, 0), 0);
    EXPECT_EQ(Row(dst, 0), (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(Row(dst, 1), (std::vector<uint8_t>{8, 7, 6, 5}));
    // Clipped to the three columns 1..3 of the source at destination 0..2.
    dst.Fill(0);
    // Clipping comes before mirroring: source column 0 is dropped, then columns 1 to 3 are
    // reversed into 4, 3, 2. Mirroring first and clipping afterwards would give 3, 2, 1.
    EXPECT_EQ(dst.CopyMirrored(-1, 0, 4, 1, src, 0, 0), 0);
    EXPECT_EQ(Row(dst, 0), (std::vector<uint8_t>{4, 3, 2, 0}));
    // Onto itself.
    EXPECT_EQ(src.CopyMirrored(0, 0, 4, 1, src, 0, 0), 0);
    // Copying byte by byte within the row would read columns already overwritten and end as 4, 3,
    // 3, 4.
    EXPECT_EQ(Row(src, 0), (std::vector<uint8_t>{4, 3, 2, 1}));
    // The codes are not those of Copy: here 1 is the empty destination and 2 the empty source,
    // while 4 is again a rectangle clipped away.
    EXPECT_EQ(empty.CopyMirrored(0, 0, 1, 1, src, 0, 0), 1);
    EXPECT_EQ(dst.CopyMirrored(0, 0, 1, 1, empty, 0, 0), 2);
    EXPECT_EQ(dst.CopyMirrored(0, 5, 1, 1, src, 0, 0), 4);
}

TEST(AlphaPlane, SetBytesNeedsTheExactSize) {
    CAlphaPlane p;
    const uint8_t b[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(p.SetBytes(b, 6), 1);
    ASSERT_EQ(p.Create(3, 2), 0);
    // Five bytes for six pixels are refused, with a code distinct from the 1 of a plane not yet
    // created.
    EXPECT_EQ(p.SetBytes(b, 5), 2);
    EXPECT_EQ(p.SetBytes(b, 6), 0);
    EXPECT_EQ(Row(p, 1), (std::vector<uint8_t>{4, 5, 6}));
}

// A 2 x 1 grey 24-bit BMP: pixel bytes (blue, green, red) 10,10,10 and 200,200,200.
// clang-format off
const std::vector<uint8_t> kGreyBmp = {
    'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header: size 62, offset 54
    40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,  // biSize, 2 x 1, planes, 24 bits
    0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    10, 10, 10, 200, 200, 200, 0, 0,  // the one row, padded to 8
};
// clang-format on

TEST(AlphaPlane, LoadsMasksAndSavesThemAsGreyBitmaps) {
    SetResourceReader([](const std::string& name, int) -> std::optional<std::vector<uint8_t>> {
        if (name == "mask.bmp") return kGreyBmp;
        return std::nullopt;
    });
    CAlphaPlane mask;
    // A failed load leaves the plane fit for another try, as the next line shows on the same
    // object.
    EXPECT_EQ(mask.LoadMask("absent.bmp", kImageSlot), 1);
    ASSERT_EQ(mask.LoadMask("mask.bmp", kImageSlot), 0);
    EXPECT_EQ(Row(mask, 0), (std::vector<uint8_t>{10, 200}));
    SetResourceReader({});

    const auto dir = testing_support::ScratchDir("alpha_save");
    SetImageBaseDirectory(dir);
    ASSERT_EQ(mask.SaveBitmap("m.bmp"), 0);
    CDIB back;
    ASSERT_EQ(back.Read("m.bmp", kPlainFile), 0);
    // Each mask byte comes back as three equal colour bytes, so the two pixels 10 and 200 fill
    // six.
    EXPECT_EQ(std::vector<uint8_t>(back.GetRow(0), back.GetRow(0) + 6),
              (std::vector<uint8_t>{10, 10, 10, 200, 200, 200}));
    // The base directory outlives this test, so it is set back for those that follow.
    SetImageBaseDirectory(".");
}

}  // namespace
}  // namespace engine
