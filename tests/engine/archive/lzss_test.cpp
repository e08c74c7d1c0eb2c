// LZSS: hand-typed streams, a plain window-based decoder to hold the fast one against, and
// the encoder's round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "engine/archive/lzss.h"

namespace {

using engine::LzssDecode;
using engine::LzssEncode;
using Bytes = std::vector<uint8_t>;

// The decoder exactly as the format describes it: a 4096-byte window written at 0xFEE on.
size_t WindowDecode(const Bytes& in, uint8_t* out, size_t n) {
    uint8_t window[4096] = {};
    size_t r = 0xFEE, pos = 0, i = 0;
    unsigned flags = 0;
    while (pos < n) {
        flags >>= 1;
        if (!(flags & 0x100)) {
            if (i >= in.size()) break;
            flags = in[i++] | 0xFF00;
        }
        if (flags & 1) {
            if (i >= in.size()) break;
            out[pos++] = window[r] = in[i++];
            r = (r + 1) & 0xFFF;
        } else {
            if (i + 2 > in.size()) break;
            size_t p = in[i] | ((in[i + 1] & 0xF0) << 4), len = (in[i + 1] & 0x0F) + 3;
            i += 2;
            for (size_t k = 0; k < len && pos < n; ++k) {
                uint8_t c = window[(p + k) & 0xFFF];
                out[pos++] = window[r] = c;
                r = (r + 1) & 0xFFF;
            }
        }
    }
    return pos;
}

Bytes Decode(const Bytes& in, size_t n, uint8_t fill = 0xCD) {
    Bytes out(n, fill);
    EXPECT_EQ(LzssDecode(in, out), WindowDecode(in, Bytes(n).data(), n));
    return out;
}

TEST(ArchiveLzss, DecodesHandTypedStreams) {
    struct Case {
        const char* name;
        Bytes in;
        size_t n;
        Bytes want;
    };
    const Case cases[] = {
        {"flag 0xFF introduces eight literals", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        // Position 0xFEE, length 3, before anything was written: the zeroed window.
        {"reference into the zeroed window", {0x00, 0xEE, 0xF0}, 3, {0, 0, 0}},
        // Position 0xFFF (length 0 + 3) reads the window's last byte, still zero.
        {"reference to the window's end", {0x00, 0xFF, 0xF0}, 3, {0, 0, 0}},
        // 'a' goes to 0xFEE; a reference to 0xFEE of length 18 overlaps its own output.
        {"overlapping reference repeats the last byte", {0x01, 'a', 0xEE, 0xFF}, 19, Bytes(19, 'a')},
        // "ab" then a reference to 0xFEE of length 4: period-two overlap.
        {"overlap with period two", {0x03, 'a', 'b', 0xEE, 0xF1}, 6, Bytes{'a', 'b', 'a', 'b', 'a', 'b'}},
        {"output length 0 reads nothing", {0xFF, 'x'}, 0, {}},
        // The reference would write 18 bytes; the output holds 5.
        {"reference cut at the output's end", {0x01, 'z', 0xEE, 0xFF}, 5, Bytes(5, 'z')},
        // The input ends in the middle of a reference: the rest keeps its old contents.
        {"truncated reference", {0x01, 'q', 0xEE}, 4, {'q', 0xCD, 0xCD, 0xCD}},
        {"no input at all", {}, 3, {0xCD, 0xCD, 0xCD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.in, c.n), c.want);
    }
}

Bytes RandomBytes(std::mt19937& rng, size_t n, int alphabet) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng() % alphabet);
    return b;
}

// Random streams, cut anywhere, must decode as the window decoder does: this exercises the
// block-copying fast path against every odd case (window start, short overlaps, cuts).
TEST(ArchiveLzss, FastDecoderAgreesWithWindowDecoder) {
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        Bytes in = RandomBytes(rng, 10 + rng() % 3000, 256);
        // Bias some flag bytes towards references so long copies happen.
        for (size_t i = 0; i < in.size(); i += 17) in[i] &= static_cast<uint8_t>(rng());
        const size_t n = rng() % 20000;
        const size_t cut = rng() % (in.size() + 1);
        Bytes part(in.begin(), in.begin() + cut);
        Bytes want(n, 0x5A), got(n, 0x5A);
        EXPECT_EQ(LzssDecode(part, got), WindowDecode(part, want.data(), n));
        EXPECT_EQ(got, want);
    }
}

// Builds a stream item by item: literals and references, eight to a flag byte.
class StreamBuilder {
public:
    void Literal(uint8_t c) { Item(true, {c}); }
    void Reference(size_t p, size_t len) {
        Item(false, {static_cast<uint8_t>(p), static_cast<uint8_t>((p >> 4 & 0xF0) | (len - 3))});
    }
    const Bytes& Stream() const { return m_out; }

private:
    void Item(bool literal, std::initializer_list<uint8_t> bytes) {
        if (m_count % 8 == 0) {
            m_flag = m_out.size();
            m_out.push_back(0);
        }
        if (literal) m_out[m_flag] = static_cast<uint8_t>(m_out[m_flag] | 1u << (m_count % 8));
        m_out.insert(m_out.end(), bytes);
        ++m_count;
    }
    Bytes m_out;
    size_t m_flag = 0, m_count = 0;
};

// Every distance from 1 to 20 with every length, at output positions from the window's
// zeroed start (distances reaching before the first byte) to past its first wrap.
TEST(ArchiveLzss, ShortDistancesDecodeExactlyAtEveryLength) {
    std::mt19937 rng(5);
    for (size_t prefix : {size_t{0}, size_t{1}, size_t{5}, size_t{40}, size_t{4090}, size_t{4100}}) {
        SCOPED_TRACE(prefix);
        StreamBuilder sb;
        size_t pos = 0;
        for (; pos < prefix; ++pos) sb.Literal(static_cast<uint8_t>(rng()));
        for (size_t d = 1; d <= 20; ++d) {
            for (size_t len = 3; len <= 18; ++len) {
                for (int k = 0; k < 3; ++k, ++pos) sb.Literal(static_cast<uint8_t>(rng()));
                sb.Reference((0xFEE + pos - d) & 0xFFF, len);
                pos += len;
            }
        }
        for (size_t extra : {size_t{0}, size_t{200}}) {  // with and without room to spare
            const size_t n = pos + extra;
            Bytes want(n, 0x5A), got(n, 0x5A);
            ASSERT_EQ(WindowDecode(sb.Stream(), want.data(), n), pos);
            EXPECT_EQ(LzssDecode(sb.Stream(), got), pos);
            EXPECT_EQ(got, want);
        }
    }
}

TEST(ArchiveLzss, EncoderRoundTrips) {
    std::mt19937 rng(11);
    std::string text;
    for (int i = 0; i < 400; ++i) text += "Line " + std::to_string(i * 7919 % 1000) + ": the quick brown fox.\r\n";
    Bytes period3;
    for (int i = 0; i < 10000; ++i) period3.push_back(static_cast<uint8_t>("xyz"[i % 3]));
    Bytes ramp(70000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i / 3);
    Bytes zeros_then_noise(5000, 0);
    Bytes noise = RandomBytes(rng, 9000, 256);
    zeros_then_noise.insert(zeros_then_noise.end(), noise.begin(), noise.end());

    struct Case {
        const char* name;
        Bytes in;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0x42}},
        {"two bytes", {0, 0}},
        {"zeros", Bytes(20000, 0)},
        {"text", Bytes(text.begin(), text.end())},
        {"period three", period3},
        {"ramp longer than the window", ramp},
        {"zeros then noise", zeros_then_noise},
        {"small alphabet", RandomBytes(rng, 50000, 3)},
        {"noise", RandomBytes(rng, 30000, 256)},
    };
    for (const Case& c : cases) {
        for (auto effort : {engine::LzssEffort::Fast, engine::LzssEffort::Best}) {
            SCOPED_TRACE(std::string(c.name) + (effort == engine::LzssEffort::Fast ? " fast" : " best"));
            Bytes packed = LzssEncode(c.in, effort);
            Bytes out(c.in.size(), 0xEE);
            EXPECT_EQ(LzssDecode(packed, out), c.in.size());
            EXPECT_EQ(out, c.in);
            // Worst case: a flag byte per eight literals.
            EXPECT_LE(packed.size(), c.in.size() + (c.in.size() + 7) / 8);
        }
    }
}

TEST(ArchiveLzss, EncoderFindsLongMatches) {
    // 20000 zeros can all come from the zeroed window: 18 bytes per 2-byte reference, a flag
    // byte per eight references.
    Bytes packed = LzssEncode(Bytes(20000, 0));
    EXPECT_LE(packed.size(), (20000 / 18 + 1) * 17 / 8 + 2);
    // A 4000-byte block repeated once: the second copy costs references only.
    std::mt19937 rng(3);
    Bytes block = RandomBytes(rng, 4000, 256);
    Bytes twice = block;
    twice.insert(twice.end(), block.begin(), block.end());
    EXPECT_LT(LzssEncode(twice).size(), LzssEncode(block).size() + 4000 / 18 * 17 / 8 + 32);
}

}  // namespace
