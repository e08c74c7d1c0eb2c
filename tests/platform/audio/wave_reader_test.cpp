// RIFF WAVE reading over memory, on streams typed in from the chunk layout.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/audio/wave_reader.h"

namespace platform {
namespace {

// Little helpers to type a RIFF stream field by field.
struct Bytes {
    std::vector<uint8_t> v;
    // Appends exactly four characters, so shorter names need their trailing space, as in "fmt ".
    // No chunk size is computed or patched; each test types its own, which lets it type wrong
    // ones.
    Bytes& tag(const char* t) {
        v.insert(v.end(), t, t + 4);
        return *this;
    }
    Bytes& u32(uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
        return *this;
    }
    Bytes& u16(uint16_t x) {
        v.push_back(uint8_t(x));
        v.push_back(uint8_t(x >> 8));
        return *this;
    }
    Bytes& raw(std::initializer_list<uint8_t> b) {
        v.insert(v.end(), b);
        return *this;
    }
};

TEST(WaveReader, FindsFormatAndDataPastOtherAndOddSizedChunks) {
    Bytes b;
    // The RIFF size counts everything after its own field: 4 for WAVE, 12 for LIST, 28 for the
    // format and 14 for the data, 58 in all. LIST declares 3 bytes although 4 follow, so a reader
    // that ignores the pad byte would look for the next chunk one byte early.
    b.tag("RIFF")
        .u32(4 + (8 + 3 + 1) + (8 + 20) + (8 + 6))
        .tag("WAVE")
        .tag("LIST")
        .u32(3)
        .raw({1, 2, 3})
        .raw({0})  // odd size: one pad byte
        .tag("fmt ")
        .u32(20)
        .u16(0x11)
        .u16(2)
        .u32(22050)
        .u32(22311)
        .u16(1024)
        .u16(4)
        .u16(2)
        .u16(2041)  // IMA ADPCM + 2 extra
        .tag("data")
        .u32(6)
        .raw({9, 8, 7, 6, 5, 4});
    const WaveFile w = ReadWave(b.v.data(), b.v.size());
    ASSERT_EQ(w.status, WaveReadStatus::Ok);
    EXPECT_EQ(w.format.format_tag, 0x11);
    EXPECT_EQ(w.format.channels, 2);
    EXPECT_EQ(w.format.samples_per_sec, 22050u);
    EXPECT_EQ(w.format.block_align, 1024);
    EXPECT_EQ(w.format.bits_per_sample, 4);
    // The 20-byte format chunk is 16 bytes of fixed fields, a 2-byte count and the 2 extra bytes
    // it announces. 2041 is 0x07F9, stored low byte first.
    EXPECT_EQ(w.format.extra, (std::vector<uint8_t>{0xF9, 0x07}));
    EXPECT_EQ(w.data_size, 6u);
    // data points into the caller's bytes and is no copy, so the stream must outlive the WaveFile
    // and stay unchanged in size.
    EXPECT_EQ(w.data, b.v.data() + b.v.size() - 6);
}

TEST(WaveReader, ReportsWhatIsMissingAndCutsShortData) {
    struct Case {
        const char* name;
        // Held by value: the chained calls return a reference to a temporary, which is copied here
        // before it goes away.
        Bytes bytes;
        WaveReadStatus want;
        uint32_t data_size;
    };
    std::vector<Case> cases;
    cases.push_back({"not RIFF", Bytes().tag("RIFX").u32(4).tag("WAVE"), WaveReadStatus::NotWave, 0});
    cases.push_back({"RIFF but AVI", Bytes().tag("RIFF").u32(4).tag("AVI "), WaveReadStatus::NotWave, 0});
    cases.push_back(
        {"no fmt", Bytes().tag("RIFF").u32(16).tag("WAVE").tag("data").u32(4).u32(0), WaveReadStatus::NoFormat, 0});
    // 6 bytes of format cannot hold the 16 bytes of fixed fields, so the chunk counts as no format
    // at all.
    cases.push_back({"fmt too short", Bytes().tag("RIFF").u32(18).tag("WAVE").tag("fmt ").u32(6).u16(1).u16(1).u16(0),
                     WaveReadStatus::NoFormat, 0});
    // A stream reader finds 'data' only after 'fmt '.
    cases.push_back({"data before fmt",
                     Bytes()
                         .tag("RIFF")
                         .u32(4 + 12 + 24)
                         .tag("WAVE")
                         .tag("data")
                         .u32(4)
                         .u32(0)
                         .tag("fmt ")
                         .u32(16)
                         .u16(1)
                         .u16(1)
                         .u32(8000)
                         .u32(16000)
                         .u16(2)
                         .u16(16),
                     WaveReadStatus::NoData, 0});
    // The data chunk claims 1000 bytes but only 4 follow. That still reads as Ok, with data_size
    // giving the bytes present, not those claimed.
    cases.push_back({"data cut short",
                     Bytes()
                         .tag("RIFF")
                         .u32(4 + 24 + 8 + 1000)
                         .tag("WAVE")
                         .tag("fmt ")
                         .u32(16)
                         .u16(1)
                         .u16(1)
                         .u32(8000)
                         .u32(16000)
                         .u16(2)
                         .u16(16)
                         .tag("data")
                         .u32(1000)
                         .u32(0x01020304),
                     WaveReadStatus::Ok, 4});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WaveFile w = ReadWave(c.bytes.v.data(), c.bytes.v.size());
        EXPECT_EQ(w.status, c.want);
        EXPECT_EQ(w.data_size, c.data_size);
    }
    // A null pointer is refused even with a size that claims 100 readable bytes.
    EXPECT_EQ(ReadWave(nullptr, 100).status, WaveReadStatus::NotWave);
}

}  // namespace
}  // namespace platform
