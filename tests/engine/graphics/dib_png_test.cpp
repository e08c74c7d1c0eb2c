// PNG decoding of CDIB: every colour type, the error codes, and real files no one here wrote.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/dib.h"
#include "png_fixture.h"
#include "support/test_support.h"

namespace engine {
namespace {

using graphics_test::EncodePng;
using graphics_test::PngSpec;

// The decoded image as blue, green, red, alpha per pixel, row by row.
std::vector<uint8_t> Bgra(const CDIB& dib) {
    std::vector<uint8_t> out;
    for (int y = 0; y < dib.GetHeight(); ++y) {
        for (int x = 0; x < dib.GetWidth(); ++x) {
            // Colour takes three bytes a pixel in the order blue, green, red, while alpha sits in
            // its own plane at one byte a pixel, hence x * 3 here and plain x below.
            const uint8_t* p = dib.GetRow(y) + x * 3;
            out.insert(out.end(), {p[0], p[1], p[2], dib.GetAlphaPlane().GetRow(y)[x]});
        }
    }
    return out;
}

// Binary mode keeps the stream from translating line ends, which would damage image data. A file
// that can't be opened comes back as an empty vector, not as an error.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each case goes through EncodePng, DecodeFromMemory and Bgra, and the result must match byte for
// byte. In the first case the indices 0, 2, 1 pick (10, 20, 30), (70, 80, 90) and (40, 50, 60),
// which come out reversed as 30, 20, 10, then 90, 80, 70, then 60, 50, 40.
TEST(DibPng, DecodesEveryColourTypeToBgrAndAlpha) {
    struct Case {
        const char* name;
        PngSpec spec;
        std::vector<uint8_t> want;  // b, g, r, a per pixel
    };
    // Alpha is 0 throughout when the file has neither an alpha channel nor tRNS. A tRNS colour key
    // gives 0 to the matching pixels and 255 to the rest, and it is matched before the samples are
    // cut to 8 bits: 0x1234 and 0x1235 both become 0x12, but only the first equals the key. Grey
    // below 8 bits is spread over the full range, so 1 out of 3 gives 0x55.
    const Case cases[] = {
        {"palette 2 bits, no transparency: alpha 0",
         {3, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {{0, 2, 1}}, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {}},
         {30, 20, 10, 0, 90, 80, 70, 0, 60, 50, 40, 0}},
        {"palette with tRNS shorter than the palette",
         {3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{0, 1, 2}}, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {0, 128}},
         {30, 20, 10, 0, 60, 50, 40, 128, 90, 80, 70, 255}},
        {"grey 1 bit", {2, 1, PNG_COLOR_TYPE_GRAY, 1, false, {{0, 1}}, {}, {}}, {0, 0, 0, 0, 255, 255, 255, 0}},
        {"grey 2 bits",
         {2, 1, PNG_COLOR_TYPE_GRAY, 2, false, {{1, 2}}, {}, {}},
         {0x55, 0x55, 0x55, 0, 0xAA, 0xAA, 0xAA, 0}},
        {"grey 4 bits becomes grey RGB with zero alpha",
         {2, 1, PNG_COLOR_TYPE_GRAY, 4, false, {{5, 15}}, {}, {}},
         {0x55, 0x55, 0x55, 0, 0xFF, 0xFF, 0xFF, 0}},
        {"grey 8 bits with a transparent key",
         {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {{7, 8}}, {}, {0, 7}},
         {7, 7, 7, 0, 8, 8, 8, 255}},
        {"grey 16 bits keeps the high byte",
         {1, 1, PNG_COLOR_TYPE_GRAY, 16, false, {{0x12FF}}, {}, {}},
         {0x12, 0x12, 0x12, 0}},
        {"grey 16 bits with a key compared at full depth",
         {2, 1, PNG_COLOR_TYPE_GRAY, 16, false, {{0x1234, 0x1235}}, {}, {0x12, 0x34}},
         {0x12, 0x12, 0x12, 0, 0x12, 0x12, 0x12, 255}},
        {"grey and alpha 8 bits",
         {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {{0x40, 0x80}}, {}, {}},
         {0x40, 0x40, 0x40, 0x80}},
        {"grey and alpha 16 bits",
         {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {{0xAB01, 0xCD02}}, {}, {}},
         {0xAB, 0xAB, 0xAB, 0xCD}},
        {"RGB 8 bits: alpha 0", {1, 1, PNG_COLOR_TYPE_RGB, 8, false, {{1, 2, 3}}, {}, {}}, {3, 2, 1, 0}},
        {"RGB 16 bits with a key",
         {2,
          1,
          PNG_COLOR_TYPE_RGB,
          16,
          false,
          {{0x0100, 0x0200, 0x0300, 0x0100, 0x0200, 0x0301}},
          {},
          {1, 0, 2, 0, 3, 0}},
         {3, 2, 1, 0, 3, 2, 1, 255}},
        {"RGBA 8 bits", {1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {{1, 2, 3, 4}}, {}, {}}, {3, 2, 1, 4}},
        {"RGBA 16 bits",
         {1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, {{0x1011, 0x2022, 0x3033, 0x4044}}, {}, {}},
         {0x30, 0x20, 0x10, 0x40}},
        {"interlaced RGB 3 x 3",
         {3,
          3,
          PNG_COLOR_TYPE_RGB,
          8,
          true,
          {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}, {19, 20, 21, 22, 23, 24, 25, 26, 27}},
          {},
          {}},
         {3,  2, 1,  0,  6,  5, 4,  0,  9,  8, 7,  0,  12, 11, 10, 0,  15, 14,
          13, 0, 18, 17, 16, 0, 21, 20, 19, 0, 24, 23, 22, 0,  27, 26, 25, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = EncodePng(c.spec);
        ASSERT_FALSE(file.empty());
        CDIB dib;
        // The last argument picks the decoder: false for PNG, true for BMP.
        ASSERT_EQ(dib.DecodeFromMemory(file.data(), file.size(), false), 0);
        EXPECT_EQ(dib.GetWidth(), c.spec.width);
        EXPECT_EQ(dib.GetHeight(), c.spec.height);
        EXPECT_EQ(dib.GetHasAlpha(), 1);  // every PNG, even without an alpha channel
        EXPECT_EQ(Bgra(dib), c.want);
    }
}

// A 2 x 2 RGB file whose chunks the tests below damage.
std::vector<uint8_t> SmallPng() {
    return EncodePng({2, 2, PNG_COLOR_TYPE_RGB, 8, false, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, {}, {}});
}

// Returns the offset of the chunk's length field, four bytes ahead of its type, or npos if no
// chunk has that type. Expects a well-formed PNG, since it starts behind the 8-byte signature and
// steps by the stored lengths. In SmallPng IHDR lies at 8 with 13 data bytes, so the next chunk
// starts at 8 + 12 + 13 = 33.
size_t FindChunk(const std::vector<uint8_t>& png, const char* type) {
    for (size_t i = 8; i + 8 <= png.size();) {
        const uint32_t len = png[i] << 24 | png[i + 1] << 16 | png[i + 2] << 8 | png[i + 3];
        if (std::equal(type, type + 4, png.begin() + static_cast<long>(i) + 4)) return i;
        // The 12 covers length, type and CRC, which the stored length leaves out.
        i += 12 + len;
    }
    return std::string::npos;
}

// The damaged files all derive from one good file, so only the damage can explain a failure. A
// failed decode must give the expected code and also leave no bits and no alpha plane.
TEST(DibPng, FailsWithACodeAndLeavesTheImageEmpty) {
    const std::vector<uint8_t> good = SmallPng();
    const size_t idat = FindChunk(good, "IDAT");
    ASSERT_NE(idat, std::string::npos);

    std::vector<uint8_t> bad_signature = good;
    bad_signature[1] = 'Q';
    // idat marks the length field, so 12 more bytes keep the length, the type and only four bytes
    // of pixel data.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(idat) + 12);
    std::vector<uint8_t> corrupt = good;
    corrupt[idat + 9] ^= 0x5A;  // inside the compressed data: the chunk's CRC no longer matches
    // An IHDR claiming 100000 x 100000 RGBA pixels (with a correct CRC) over a few bytes:
    // refused before 40 GB are asked for.
    std::vector<uint8_t> huge = good;
    // A chunk's CRC covers its type and data but not its length, so the array begins at the type.
    // 0x000186A0 is 100000, 8 the bit depth and 6 the colour type RGBA.
    const uint8_t ihdr[] = {'I', 'H', 'D', 'R', 0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0};
    // Offset 12 skips the signature and the length, which stays 13. The 17 bytes end at 29, where
    // the CRC begins in big-endian order.
    std::copy(std::begin(ihdr), std::end(ihdr), huge.begin() + 12);
    const uLong crc = crc32(0, ihdr, sizeof ihdr);
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int code;
    };
    // Fewer than 8 bytes count as a bad signature, while a complete signature with nothing behind
    // it counts as corrupt. The last 12 bytes are the IEND chunk, which has no data; without it
    // the pixels are still complete, so the decode succeeds.
    const Case cases[] = {
        {"signature", bad_signature, dib_error::kPngSignature},
        {"only the signature", std::vector<uint8_t>(good.begin(), good.begin() + 8), dib_error::kPngCorrupt},
        {"shorter than a signature", std::vector<uint8_t>(good.begin(), good.begin() + 5), dib_error::kPngSignature},
        {"cut after the first IDAT bytes", truncated, dib_error::kPngCorrupt},
        {"cut before IEND is accepted", std::vector<uint8_t>(good.begin(), good.end() - 12), 0},
        {"corrupt IDAT", corrupt, dib_error::kPngCorrupt},
        {"header claims too much", huge, dib_error::kPngCorrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDIB dib;
        EXPECT_EQ(dib.DecodeFromMemory(c.bytes.data(), c.bytes.size(), false), c.code);
        EXPECT_EQ(dib.IsCreated(), c.code == 0);
        if (c.code != 0) {
            EXPECT_EQ(dib.GetBits(), nullptr);
            EXPECT_TRUE(dib.GetAlphaPlane().IsEmpty());
        }
    }
}

// Every valid file of the PNG suite decodes to what the plain reading gives; every file
// whose name starts with 'x' (deliberately broken) is refused.
TEST(DibPng, PngSuite) {
    const auto root = testing_support::TestDataDir("libsixel-examples");
    if (root.empty()) GTEST_SKIP() << "test data libsixel-examples is not unpacked";
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.path().extension() == ".png" && e.path().string().find("/pngsuite/") != std::string::npos) {
            files.push_back(e.path());
        }
    }
    // Without a minimum count a wrong path or filter would let the loop below pass without
    // decoding anything.
    ASSERT_GT(files.size(), 100u) << "PNG suite not found under " << root;
    int broken = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::vector<uint8_t> bytes = ReadFile(path);
        CDIB dib;
        const int rc = dib.DecodeFromMemory(bytes.data(), bytes.size(), false);
        if (path.filename().string()[0] == 'x') {
            ++broken;
            EXPECT_NE(rc, 0);
            EXPECT_FALSE(dib.IsCreated());
            continue;
        }
        ASSERT_EQ(rc, 0);
        const auto ref = graphics_test::ReferenceDecode(bytes);
        ASSERT_EQ(dib.GetWidth(), ref.width);
        ASSERT_EQ(dib.GetHeight(), ref.height);
        // Comparing inside EXPECT_TRUE keeps the pixel data out of the failure message; the trace
        // names the file.
        EXPECT_TRUE(Bgra(dib) == ref.bgra);
    }
    EXPECT_GT(broken, 5);
}

// Damaged files collected by another image library's tests: nothing crashes, reads out of
// bounds or reports success with a half-made image.
TEST(DibPng, MalformedFilesOfOtherSuitesAreHandled) {
    const auto root = testing_support::TestDataDir("gdk-pixbuf-tests");
    if (root.empty()) GTEST_SKIP() << "test data gdk-pixbuf-tests is not unpacked";
    int seen = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".png" && ext != ".bmp") continue;
        const std::string dir = e.path().parent_path().filename().string();
        // The parent directory tells what to expect: files in fail must be refused, those in
        // randomly-modified may decode or not.
        if (dir != "fail" && dir != "randomly-modified") continue;
        SCOPED_TRACE(e.path().filename().string());
        ++seen;
        const std::vector<uint8_t> bytes = ReadFile(e.path());
        CDIB dib;
        const int rc = dib.DecodeFromMemory(bytes.data(), bytes.size(), ext == ".bmp");
        if (dir == "fail") {
            EXPECT_NE(rc, 0);
        }
        EXPECT_EQ(dib.IsCreated(), rc == 0);
    }
    EXPECT_GT(seen, 5);
}

}  // namespace
}  // namespace engine
