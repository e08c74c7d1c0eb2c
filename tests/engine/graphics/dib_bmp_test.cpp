// BMP decoding and writing of CDIB, reading by name through the resource reader and from files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/dib.h"
#include "engine/graphics/image_source.h"
#include "engine/platform/cp932.h"
#include "support/test_support.h"

namespace engine {
namespace {

// 3 x 2 pixels, 24 bits, bfReserved1 = 1: the pixel rows are followed by alpha rows.
// clang-format off
const std::vector<uint8_t> kBmp24Alpha = {
    'B', 'M',                // magic
    84, 0, 0, 0,             // file size: 54 + 2 rows x 12 + 6 alpha bytes
    1, 0,                    // bfReserved1: alpha rows follow
    0, 0,                    // bfReserved2
    54, 0, 0, 0,             // bfOffBits
    40, 0, 0, 0,             // biSize
    3, 0, 0, 0,              // width
    2, 0, 0, 0,              // height (positive: bottom-up)
    1, 0,                    // planes
    24, 0,                   // bit count
    0, 0, 0, 0,              // compression
    24, 0, 0, 0,             // image size
    0, 0, 0, 0, 0, 0, 0, 0,  // resolution
    0, 0, 0, 0, 0, 0, 0, 0,  // palette counts
    1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,            // bottom row (y = 1), padded to 12
    10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0,   // top row (y = 0)
    0x10, 0x20, 0x30,                              // alpha of the bottom row
    0x40, 0x50, 0x60,                              // alpha of the top row
};
// clang-format on

// 2 x 2 pixels, 32 bits: blue, green, red, alpha per pixel, rows of 8 bytes, bottom-up.
// clang-format off
const std::vector<uint8_t> kBmp32 = {
    'B', 'M', 70, 0, 0, 0,   // magic, file size 54 + 16
    0, 0, 0, 0,              // reserved words
    54, 0, 0, 0,             // bfOffBits
    40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,  // biSize, width, height
    1, 0, 32, 0,             // planes, bit count
    0, 0, 0, 0, 16, 0, 0, 0, // compression, image size
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 2, 3, 0xFF, 4, 5, 6, 0x80,     // bottom row
    7, 8, 9, 0x00, 10, 11, 12, 0x7F,  // top row
};
// clang-format on

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    if (at + 4 > b.size()) return;
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::vector<uint8_t> Bytes(const CDIB& dib, int y, int n) {
    return std::vector<uint8_t>(dib.GetRow(y), dib.GetRow(y) + n);
}
std::vector<uint8_t> AlphaRow(const CDIB& dib, int y) {
    const uint8_t* p = dib.GetAlphaPlane().GetRow(y);
    return std::vector<uint8_t>(p, p + dib.GetWidth());
}

TEST(DibBmp, Decodes24BitsWithAlphaRowsBottomUp) {
    CDIB dib;
    ASSERT_EQ(dib.DecodeFromMemory(kBmp24Alpha.data(), kBmp24Alpha.size(), true), 0);
    EXPECT_EQ(dib.GetWidth(), 3);
    EXPECT_EQ(dib.GetHeight(), 2);
    EXPECT_EQ(dib.GetStride(), 12);
    EXPECT_EQ(dib.GetHasAlpha(), 1);
    EXPECT_EQ(Bytes(dib, 0, 9), (std::vector<uint8_t>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(Bytes(dib, 1, 9), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The first alpha byte of the file belongs to the bottom-left pixel.
    EXPECT_EQ(AlphaRow(dib, 1), (std::vector<uint8_t>{0x10, 0x20, 0x30}));
    EXPECT_EQ(AlphaRow(dib, 0), (std::vector<uint8_t>{0x40, 0x50, 0x60}));
    // The two spare rows exist and are zero.
    EXPECT_EQ(Bytes(dib, 3, 12), std::vector<uint8_t>(12, 0));
    EXPECT_EQ(dib.PixelAddress(2, 1), dib.GetRow(1) + 6);
    EXPECT_EQ(dib.PixelAddress(3, 0), nullptr);
    EXPECT_EQ(dib.PixelAddress(0, -1), nullptr);
}

TEST(DibBmp, Decodes24BitsWithoutAlphaAsZeroPlane) {
    std::vector<uint8_t> bmp = kBmp24Alpha;
    bmp[6] = 0;  // bfReserved1: no alpha rows
    CDIB dib;
    ASSERT_EQ(dib.DecodeFromMemory(bmp.data(), bmp.size() - 6, true), 0);
    EXPECT_EQ(dib.GetHasAlpha(), 0);
    EXPECT_EQ(Bytes(dib, 0, 9), (std::vector<uint8_t>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(AlphaRow(dib, 0), std::vector<uint8_t>(3, 0));
    EXPECT_EQ(AlphaRow(dib, 1), std::vector<uint8_t>(3, 0));
}

TEST(DibBmp, Decodes32BitsFourthByteIntoAlpha) {
    CDIB dib;
    ASSERT_EQ(dib.DecodeFromMemory(kBmp32.data(), kBmp32.size(), true), 0);
    EXPECT_EQ(dib.GetHasAlpha(), 1);
    EXPECT_EQ(dib.GetStride(), 8);  // 2 x 3 = 6, rounded up to 4
    EXPECT_EQ(Bytes(dib, 0, 6), (std::vector<uint8_t>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(Bytes(dib, 1, 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(AlphaRow(dib, 0), (std::vector<uint8_t>{0x00, 0x7F}));
    EXPECT_EQ(AlphaRow(dib, 1), (std::vector<uint8_t>{0xFF, 0x80}));
}

TEST(DibBmp, RejectsWhatItCannotReadAndStaysEmpty) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    auto with = [](std::vector<uint8_t> b, size_t at, uint32_t v, int width = 4) {
        if (width == 2) {
            b[at] = static_cast<uint8_t>(v);
            b[at + 1] = static_cast<uint8_t>(v >> 8);
        } else {
            Put32(b, at, v);
        }
        return b;
    };
    std::vector<uint8_t> cut_pixels(kBmp32.begin(), kBmp32.end() - 1);
    std::vector<uint8_t> cut_alpha(kBmp24Alpha.begin(), kBmp24Alpha.end() - 1);
    std::vector<uint8_t> header_only(kBmp32.begin(), kBmp32.begin() + 54);
    const Case cases[] = {
        {"8 bits", with(kBmp32, 28, 8, 2)},
        {"16 bits", with(kBmp32, 28, 16, 2)},
        {"1 bit", with(kBmp32, 28, 1, 2)},
        {"pixel rows cut short", cut_pixels},
        {"alpha rows cut short", cut_alpha},
        // A header that claims 131168 x 4096 pixels over no data at all must be refused
        // before anything is allocated.
        {"huge claim", with(with(header_only, 18, 131168), 22, 4096)},
        {"offset past the end", with(kBmp32, 10, 0xFFFFFFF0u)},
        {"zero width", with(kBmp32, 18, 0)},
        {"negative height", with(kBmp32, 22, 0xFFFFFFFEu)},
        {"core header", with(kBmp32, 14, 12)},
        {"shorter than the headers", std::vector<uint8_t>(kBmp32.begin(), kBmp32.begin() + 40)},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDIB dib;
        EXPECT_EQ(dib.DecodeFromMemory(c.bytes.data(), c.bytes.size(), true), dib_error::kBadFormat);
        // The check made before decoding refuses what the decoder refuses.
        EXPECT_EQ(CDIB::CheckBmp(c.bytes.data(), c.bytes.size()), dib_error::kBadFormat);
        EXPECT_FALSE(dib.IsCreated());
        EXPECT_EQ(dib.GetBits(), nullptr);
        EXPECT_TRUE(dib.GetAlphaPlane().IsEmpty());
    }
}

TEST(DibBmp, DecodingIntoAHeldImageFailsAndKeepsIt) {
    CDIB dib;
    ASSERT_EQ(dib.DecodeFromMemory(kBmp32.data(), kBmp32.size(), true), 0);
    EXPECT_EQ(dib.DecodeFromMemory(kBmp24Alpha.data(), kBmp24Alpha.size(), true), dib_error::kAlreadyHolds);
    EXPECT_EQ(dib.GetWidth(), 2);
    EXPECT_EQ(AlphaRow(dib, 1), (std::vector<uint8_t>{0xFF, 0x80}));
    dib.Release();
    EXPECT_FALSE(dib.IsCreated());
    EXPECT_EQ(dib.GetFileName(), "");
    EXPECT_EQ(dib.DecodeFromMemory(kBmp24Alpha.data(), kBmp24Alpha.size(), true), 0);
}

TEST(DibBmp, WritesA24BitBottomUpFileThatReadsBack) {
    CDIB dib;
    ASSERT_EQ(dib.DecodeFromMemory(kBmp24Alpha.data(), kBmp24Alpha.size(), true), 0);
    const auto dir = testing_support::ScratchDir("dib_write");
    SetImageBaseDirectory(dir);
    ASSERT_EQ(dib.Write("out.bmp"), 0);
    std::ifstream in(dir / "out.bmp", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The headers are the ones read above, except that the reserved word is 0 and the
    // alpha rows are not written.
    std::vector<uint8_t> want(kBmp24Alpha.begin(), kBmp24Alpha.end() - 6);
    want[2] = 78;  // file size 54 + 24
    want[6] = 0;
    EXPECT_EQ(file, want);

    CDIB back;
    ASSERT_EQ(back.Read("out.bmp", kPlainFile), 0);
    EXPECT_EQ(Bytes(back, 0, 9), Bytes(dib, 0, 9));
    EXPECT_EQ(back.GetFileName(), "out.bmp");
    SetImageBaseDirectory(".");
}

TEST(DibRead, ChoosesTheDecoderByExtension) {
    struct Case {
        const char* name;
        bool png;
    };
    // clang-format off
    const Case cases[] = {
        {"a.png", true},     {"A.PNG", true},      {"bg\\x.Png", true}, {"a.pngx", true},
        {"a.bmp", false},    {"png", false},       {"a.pn", false},     {"dir.png\\a.bmp", false},
        {"a.png.bmp", false}, {"noext", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPngFileName(c.name), c.png);
    }
    // A BMP under a ".PNG" name goes to the PNG decoder and fails its signature test.
    SetResourceReader([](const std::string&, int) { return std::optional<std::vector<uint8_t>>(kBmp32); });
    CDIB dib;
    EXPECT_EQ(dib.Read("pic.PNG", kImageSlot), dib_error::kPngSignature);
    EXPECT_EQ(dib.Read("pic.bmp", kImageSlot), 0);
    EXPECT_EQ(dib.GetFileName(), "pic.bmp");
    SetResourceReader({});
}

TEST(DibRead, ReportsMissingResourcesAndLogsUnsupportedFormats) {
    std::vector<uint8_t> palette = kBmp32;
    palette[28] = 8;
    int asked_slot = -1;
    SetResourceReader([&](const std::string& name, int slot) -> std::optional<std::vector<uint8_t>> {
        asked_slot = slot;
        if (name == "pal.bmp") return palette;
        return std::nullopt;
    });
    CDIB dib;
    EXPECT_EQ(dib.Read("absent.bmp", 1), dib_error::kMissing);
    EXPECT_EQ(asked_slot, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(dib.Read("pal.bmp", 2), dib_error::kBadFormat);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(platform::Utf8ToCp932("CDIB::Readで無効なフォーマットのファイル pal.bmp")), std::string::npos)
        << log;
    EXPECT_EQ(asked_slot, 2);
    EXPECT_FALSE(dib.IsCreated());
    SetResourceReader({});
    EXPECT_EQ(dib.Read("pal.bmp", 1), dib_error::kMissing);  // no reader installed
    EXPECT_EQ(dib.Read("no such file.bmp", kPlainFile), dib_error::kMissing);
}

TEST(DibRead, FetchingABmpReportsWhatReadingItReports) {
    std::vector<uint8_t> palette = kBmp32;
    palette[28] = 8;
    SetResourceReader([&](const std::string& name, int) -> std::optional<std::vector<uint8_t>> {
        if (name == "pal.bmp") return palette;
        if (name == "a.bmp") return kBmp24Alpha;
        if (name == "b.bmp") return kBmp32;
        if (name == "empty.bmp") return std::vector<uint8_t>{};
        return std::nullopt;
    });
    for (const char* name : {"absent.bmp", "empty.bmp", "pal.bmp", "a.bmp", "b.bmp"}) {
        SCOPED_TRACE(name);
        CDIB read;
        testing::internal::CaptureStderr();
        const int read_rc = read.Read(name, kImageSlot);
        const std::string read_log = testing::internal::GetCapturedStderr();
        std::vector<uint8_t> bytes{1, 2, 3};
        testing::internal::CaptureStderr();
        const int fetch_rc = CDIB::FetchBmp(name, kImageSlot, bytes);
        const std::string fetch_log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(fetch_rc, read_rc);
        EXPECT_EQ(fetch_log, read_log);
        if (read_rc != 0) {
            EXPECT_TRUE(bytes.empty());
            continue;
        }
        // The bytes fetched decode to the picture a read gives, of the size the check tells.
        int w = 0, h = 0;
        EXPECT_EQ(CDIB::CheckBmp(bytes.data(), bytes.size(), &w, &h), 0);
        EXPECT_EQ(w, read.GetWidth());
        EXPECT_EQ(h, read.GetHeight());
        CDIB later;
        ASSERT_EQ(later.DecodeFromMemory(bytes.data(), bytes.size(), true), 0);
        for (int y = 0; y < h; ++y) {
            EXPECT_EQ(Bytes(later, y, w * 3), Bytes(read, y, w * 3));
            EXPECT_EQ(AlphaRow(later, y), AlphaRow(read, y));
        }
        EXPECT_EQ(later.GetHasAlpha(), read.GetHasAlpha());
    }
    SetResourceReader({});
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// BMPs written by another project's tools, with larger info headers: the 24- and 32-bit
// ones decode (the first row of the picture is the last row of the file), the palette
// ones are refused.
TEST(DibBmp, ReadsBitmapsOfOtherTools) {
    const auto root = testing_support::TestDataDir("libsdl2-tests");
    if (root.empty()) GTEST_SKIP() << "test data libsdl2-tests is not unpacked";
    int decoded = 0, refused = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".bmp") continue;
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream in(e.path(), std::ios::binary);
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(file.size(), 54u);
        const int bits = file[28];
        const int width = file[18] | file[19] << 8, height = file[22] | file[23] << 8;
        const size_t off = file[10] | file[11] << 8;
        CDIB dib;
        const int rc = dib.DecodeFromMemory(file.data(), file.size(), true);
        if (bits != 24 && bits != 32) {
            EXPECT_EQ(rc, dib_error::kBadFormat);
            ++refused;
            continue;
        }
        ASSERT_EQ(rc, 0);
        ++decoded;
        EXPECT_EQ(dib.GetWidth(), width);
        EXPECT_EQ(dib.GetHeight(), height);
        const size_t row_bytes = bits == 24 ? (width * 3 + 3) / 4 * 4 : width * 4;
        const uint8_t* last = file.data() + off + (height - 1) * row_bytes;
        EXPECT_EQ(std::vector<uint8_t>(dib.GetRow(0), dib.GetRow(0) + 3), std::vector<uint8_t>(last, last + 3));
        EXPECT_EQ(dib.GetHasAlpha(), bits == 32 ? 1 : 0);
        if (bits == 32) {
            EXPECT_EQ(dib.GetAlphaPlane().GetRow(0)[0], last[3]);
        }
    }
    EXPECT_GT(decoded, 2);
    EXPECT_GT(refused, 2);
}

}  // namespace
}  // namespace engine
