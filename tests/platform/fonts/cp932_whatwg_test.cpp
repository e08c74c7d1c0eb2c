// The CP932 codec against the WHATWG Shift_JIS test vectors (every two-byte code decoded,
// every encodable character encoded). The game's platform differs from the WHATWG decoder
// in two ways, both checked here with what that platform gives: a lead byte and a trail
// byte in the trail range stay one character even when the pair has no mapping (the WHATWG
// decoder gives the trail byte back when it is ASCII), and the single bytes 0xA0 and
// 0xFD-0xFF have mappings of their own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/cp932.h"
#include "support/test_support.h"

namespace platform {
namespace {

const char* const kVectorDir = "usr/share/cargo/registry/encoding_rs-0.8.31/src/test_data";

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::filesystem::path Vectors() {
    const auto dir = testing_support::TestDataDir("librust-encoding-rs-dev");
    if (dir.empty()) return {};
    const auto sub = dir / kVectorDir;
    return std::filesystem::exists(sub / "shift_jis_in.txt") ? sub : std::filesystem::path();
}

std::string Hex(const std::string& s) {
    std::ostringstream o;
    for (unsigned char c : s) o << std::hex << std::uppercase << (c < 16 ? "0" : "") << int(c) << ' ';
    return o.str();
}

TEST(TextCp932, DecodesLikeTheWhatwgVectors) {
    const auto dir = Vectors();
    if (dir.empty()) GTEST_SKIP() << "test data package librust-encoding-rs-dev is not unpacked";
    const auto in = ReadLines(dir / "shift_jis_in.txt");
    const auto want = ReadLines(dir / "shift_jis_in_ref.txt");
    ASSERT_EQ(in.size(), want.size());
    ASSERT_GT(in.size(), 11000u);
    int bad = 0, unmapped_pairs = 0;
    const std::string replacement = "\xEF\xBF\xBD";
    for (size_t i = 0; i < in.size(); ++i) {
        std::string expected = want[i];
        if (in[i].size() == 2 && expected.size() == 4 && expected.compare(0, 3, replacement) == 0 &&
            static_cast<uint8_t>(in[i][1]) >= 0x40 && expected[3] == in[i][1]) {
            expected = replacement;  // the pair stays together
            ++unmapped_pairs;
        }
        const std::string got = Cp932ToUtf8(in[i]);
        if (got != expected && ++bad <= 10)
            ADD_FAILURE() << "line " << i + 1 << ": " << Hex(in[i]) << "gives " << Hex(got) << "want " << Hex(expected);
    }
    EXPECT_EQ(bad, 0);
    EXPECT_GT(unmapped_pairs, 0);  // the vectors do hold such pairs
}

TEST(TextCp932, EncodesLikeTheWhatwgVectors) {
    const auto dir = Vectors();
    if (dir.empty()) GTEST_SKIP() << "test data package librust-encoding-rs-dev is not unpacked";
    const auto in = ReadLines(dir / "shift_jis_out.txt");
    const auto want = ReadLines(dir / "shift_jis_out_ref.txt");
    ASSERT_EQ(in.size(), want.size());
    ASSERT_GT(in.size(), 7000u);
    int bad = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const std::string got = Utf8ToCp932(in[i]);
        if (got != want[i] && ++bad <= 10)
            ADD_FAILURE() << "line " << i + 1 << ": " << Hex(in[i]) << "gives " << Hex(got) << "want " << Hex(want[i]);
    }
    EXPECT_EQ(bad, 0);
}

struct SingleByteCase {
    uint8_t byte;
    char32_t code_point;
};
// The platform's own single bytes, which the WHATWG decoder rejects (or, for 0x80, agrees on).
constexpr SingleByteCase kSingleBytes[] = {
    {0x80, 0x0080}, {0xA0, 0x00A0}, {0xFD, 0xF8F0}, {0xFE, 0xF8F1}, {0xFF, 0xF8F2},
};

TEST(TextCp932, PlatformSingleBytesRoundTrip) {
    for (const auto& c : kSingleBytes) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(Cp932CharToUtf32(c.byte), c.code_point);
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(Utf8ToCp932(Cp932ToUtf8(byte)), byte);
    }
    // Half-width katakana are single bytes, "あ" and the NEC and IBM extensions pairs.
    EXPECT_EQ(Cp932CharToUtf32(0xB1), U'\uFF71');
    EXPECT_EQ(Cp932CharToUtf32(0x82A0), U'\u3042');
    EXPECT_EQ(Cp932CharToUtf32(0x8740), U'\u2460');
    EXPECT_EQ(Cp932CharToUtf32(0xFA40), U'\u2170');
}

}  // namespace
}  // namespace platform
