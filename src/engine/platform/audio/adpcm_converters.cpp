// IMA ADPCM and MS ADPCM block decoding to 16-bit PCM.
#include <algorithm>

#include "engine/platform/audio/converters.h"

namespace platform {
namespace {

// clang-format off
constexpr int16_t kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// clang-format on
constexpr int8_t kImaIndexStep[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// clang-format off
constexpr int32_t kMsAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                       768, 614, 512, 409, 307, 230, 230, 230};
// clang-format on
// The seven coefficient pairs every MS ADPCM encoder writes; used when a file has none.
// clang-format off
constexpr int32_t kMsDefaultCoefficients[7][2] = {{256, 0},   {512, -256}, {0, 0},   {192, 64},
                                                  {240, 0},   {460, -208}, {392, -232}};
// clang-format on

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

void Put16(uint8_t*& o, int32_t s) {
    *o++ = static_cast<uint8_t>(s);
    *o++ = static_cast<uint8_t>(s >> 8);
}

struct ImaState {
    int32_t predictor;
    int32_t index;
    int32_t expand(uint8_t nibble) {
        // The difference is (2n+1)*step/8 for the magnitude n, computed exactly; the
        // shift-and-add shortcut for it drops up to three units per sample.
        const int32_t step = kImaSteps[index];
        const int32_t diff = ((2 * (nibble & 7) + 1) * step) >> 3;
        predictor = Clamp16((nibble & 8) ? predictor - diff : predictor + diff);
        index = std::clamp(index + kImaIndexStep[nibble & 7], 0, 88);
        return predictor;
    }
};

// Decodes whole blocks from `in`; with `end` also a last partial block that still holds
// its header. Returns the bytes used.
template <typename DecodeBlock>
size_t DecodeBlocks(std::vector<uint8_t>& in, uint32_t block, uint32_t header, bool end, DecodeBlock&& decode) {
    size_t pos = 0;
    while (in.size() - pos >= block) {
        decode(in.data() + pos, block);
        pos += block;
    }
    if (end && in.size() - pos > header) {
        decode(in.data() + pos, static_cast<uint32_t>(in.size() - pos));
        pos = in.size();
    }
    in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(pos));
    return pos;
}

}  // namespace

// ---- IMA ADPCM ----

ImaAdpcmConverter::ImaAdpcmConverter(const WaveFormat& source, const WaveFormat& output)
    : QueuedConverter(source, output) {}

uint32_t ImaAdpcmConverter::SamplesInBlock(uint32_t bytes, uint32_t channels) {
    // A header of 4 bytes per channel carries the first sample; then groups of 4 bytes per
    // channel carry 8 samples each.
    if (bytes <= 4 * channels) return bytes == 4 * channels ? 1 : 0;
    return 1 + (bytes - 4 * channels) / (4 * channels) * 8;
}

uint32_t ImaAdpcmConverter::estimate_output(const uint8_t*, uint32_t bytes) const {
    const uint32_t block = source_format().block_align, ch = source_format().channels;
    const uint32_t rest = bytes % block;
    const uint64_t samples =
        uint64_t{bytes / block} * SamplesInBlock(block, ch) + (rest > 4 * ch ? SamplesInBlock(rest, ch) : 0);
    return static_cast<uint32_t>(std::min<uint64_t>(samples * ch * 2, 0xFFFFFFFFu));
}

void ImaAdpcmConverter::decode_block(const uint8_t* b, uint32_t bytes, std::vector<uint8_t>& out) const {
    const uint32_t ch = source_format().channels;
    const uint32_t samples = SamplesInBlock(bytes, ch);
    const size_t base = out.size();
    out.resize(base + size_t{samples} * ch * 2);
    uint8_t* o = out.data() + base;
    ImaState state[2];
    for (uint32_t c = 0; c < ch; ++c) {
        state[c].predictor = static_cast<int16_t>(ReadLe16(b + 4 * c));
        state[c].index = std::clamp<int32_t>(b[4 * c + 2], 0, 88);
    }
    for (uint32_t c = 0; c < ch; ++c) Put16(o, state[c].predictor);
    // Each group: 4 bytes (8 samples, low nibble first) for channel 0, then for channel 1.
    const uint8_t* p = b + 4 * ch;
    for (uint32_t group = 0; group < (samples - 1) / 8; ++group) {
        int16_t decoded[2][8];
        for (uint32_t c = 0; c < ch; ++c) {
            for (int k = 0; k < 4; ++k) {
                const uint8_t v = *p++;
                decoded[c][2 * k] = static_cast<int16_t>(state[c].expand(v & 0x0F));
                decoded[c][2 * k + 1] = static_cast<int16_t>(state[c].expand(v >> 4));
            }
        }
        for (int k = 0; k < 8; ++k)
            for (uint32_t c = 0; c < ch; ++c) Put16(o, decoded[c][k]);
    }
}

bool ImaAdpcmConverter::decode(std::vector<uint8_t>& in, std::vector<uint8_t>& out, bool end) {
    const uint32_t ch = source_format().channels;
    DecodeBlocks(in, source_format().block_align, 4 * ch, end,
                 [&](const uint8_t* b, uint32_t n) { decode_block(b, n, out); });
    return true;
}

// ---- MS ADPCM ----

MsAdpcmConverter::MsAdpcmConverter(const WaveFormat& source, const WaveFormat& output)
    : QueuedConverter(source, output) {
    // Extra bytes: samples per block (2), coefficient count (2), then the pairs.
    const auto& e = source.extra;
    if (e.size() >= 4) {
        const size_t count = std::min<size_t>(ReadLe16(e.data() + 2), (e.size() - 4) / 4);
        for (size_t i = 0; i < count; ++i)
            m_coefficients.push_back({static_cast<int16_t>(ReadLe16(e.data() + 4 + 4 * i)),
                                      static_cast<int16_t>(ReadLe16(e.data() + 6 + 4 * i))});
    }
    if (m_coefficients.empty())
        for (const auto& c : kMsDefaultCoefficients) m_coefficients.push_back({c[0], c[1]});
}

uint32_t MsAdpcmConverter::SamplesInBlock(uint32_t bytes, uint32_t channels) {
    // A header of 7 bytes per channel carries two samples; each further byte two nibbles.
    if (bytes < 7 * channels) return 0;
    return 2 + (bytes - 7 * channels) * 2 / channels;
}

uint32_t MsAdpcmConverter::estimate_output(const uint8_t*, uint32_t bytes) const {
    const uint32_t block = source_format().block_align, ch = source_format().channels;
    const uint32_t rest = bytes % block;
    const uint64_t samples =
        uint64_t{bytes / block} * SamplesInBlock(block, ch) + (rest > 7 * ch ? SamplesInBlock(rest, ch) : 0);
    return static_cast<uint32_t>(std::min<uint64_t>(samples * ch * 2, 0xFFFFFFFFu));
}

void MsAdpcmConverter::decode_block(const uint8_t* b, uint32_t bytes, std::vector<uint8_t>& out) const {
    const uint32_t ch = source_format().channels;
    const uint32_t samples = SamplesInBlock(bytes, ch);
    const size_t base = out.size();
    out.resize(base + size_t{samples} * ch * 2);
    uint8_t* o = out.data() + base;
    struct State {
        int32_t c1, c2, delta, s1, s2;
    } st[2];
    // Header fields come channel by channel for each field in turn.
    for (uint32_t c = 0; c < ch; ++c) {
        const uint32_t predictor = b[c];
        const auto& coef = predictor < m_coefficients.size() ? m_coefficients[predictor] : m_coefficients[0];
        st[c].c1 = coef[0];
        st[c].c2 = coef[1];
        st[c].delta = static_cast<int16_t>(ReadLe16(b + ch + 2 * c));
        st[c].s1 = static_cast<int16_t>(ReadLe16(b + 3 * ch + 2 * c));
        st[c].s2 = static_cast<int16_t>(ReadLe16(b + 5 * ch + 2 * c));
    }
    for (uint32_t c = 0; c < ch; ++c) Put16(o, st[c].s2);
    for (uint32_t c = 0; c < ch; ++c) Put16(o, st[c].s1);
    const uint8_t* p = b + 7 * ch;
    const uint32_t nibbles = (samples - 2) * ch;
    for (uint32_t n = 0; n < nibbles; ++n) {
        const uint8_t nibble = (n & 1) ? (p[n / 2] & 0x0F) : (p[n / 2] >> 4);
        State& s = st[ch == 2 ? (n & 1) : 0];
        const int32_t signed_nibble = nibble >= 8 ? nibble - 16 : nibble;
        // Coefficients and deltas come from the file, so the arithmetic is done wide enough
        // for any of them, and the delta is held below the point where it would overflow.
        const int64_t predicted = (int64_t{s.s1} * s.c1 + int64_t{s.s2} * s.c2) / 256;
        const int32_t value =
            static_cast<int32_t>(std::clamp<int64_t>(predicted + int64_t{signed_nibble} * s.delta, -32768, 32767));
        s.s2 = s.s1;
        s.s1 = value;
        s.delta = static_cast<int32_t>(
            std::clamp((kMsAdaptation[nibble] * int64_t{s.delta}) >> 8, int64_t{16}, int64_t{0x7FFFFFFF / 768}));
        Put16(o, value);
    }
}

bool MsAdpcmConverter::decode(std::vector<uint8_t>& in, std::vector<uint8_t>& out, bool end) {
    const uint32_t ch = source_format().channels;
    DecodeBlocks(in, source_format().block_align, 7 * ch, end,
                 [&](const uint8_t* b, uint32_t n) { decode_block(b, n, out); });
    return true;
}

}  // namespace platform
