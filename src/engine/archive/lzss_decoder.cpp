// LZSS decoding straight into the caller's buffer.
//
// The decoder needs no window of its own: the window always holds the last 4096 bytes
// written, so window position p read at output position pos is the output byte pos - d,
// with d = (0xFEE + pos - p) mod 4096 counted as 4096 when it is 0. Positions before the
// first output byte are the zeroed start of the window.
#include <cstring>

#include "engine/archive/lzss.h"

namespace engine {
namespace {

// A whole group (flag byte and eight items) takes at most 17 input bytes and writes at most
// 144 output bytes. Inside a group references are copied in 8-byte blocks, so they may write
// up to 13 bytes past their end. Those bytes are overwritten by the items that follow, and
// the extra input demanded here guarantees that enough follow even if the member is cut
// short, so a truncated member leaves the buffer exactly as the byte-wise decoder would.
constexpr size_t kGroupInput = 17;
constexpr size_t kGroupOutput = 144;
constexpr size_t kFastInput = 2 * kGroupInput;
constexpr size_t kFastOutput = kGroupOutput + 16;

inline void Copy8(uint8_t* dst, const uint8_t* src) { std::memcpy(dst, src, 8); }

// A reference at a distance of 1 to 7, all of it inside the output: its bytes repeat the d
// bytes before it. The repeating pattern is built in a register and every 8-byte block of
// the reference is shifted out of it, so nothing just written is read back (a load that
// straddles recent stores waits for them). Writes 16 or 24 bytes from `to`, as the longer
// distances do.
inline void CopyShortReference(uint8_t* to, size_t d, size_t len) {
    const uint8_t* from = to - d;
    uint64_t p;  // bytes i = 0..7 hold from[i mod d] (little-endian)
    if (d == 1) {
        p = from[0] * 0x0101010101010101ull;
    } else if (d == 2) {
        uint16_t v;
        std::memcpy(&v, from, 2);
        p = v * 0x0001000100010001ull;
    } else if (d == 3) {
        uint32_t v = 0;
        std::memcpy(&v, from, 3);
        p = v | uint64_t{v} << 24 | uint64_t{v} << 48;
    } else {
        // 4..7: the d bytes (two 4-byte loads inside them), then the first 8 - d again.
        uint32_t lo, hi;
        std::memcpy(&lo, from, 4);
        std::memcpy(&hi, from + d - 4, 4);
        const uint64_t bytes = lo | uint64_t{hi} << (8 * (d - 4));
        p = bytes | bytes << (8 * d);
    }
    // m: the largest multiple of d up to 8; byte j of the pattern equals byte j - m. The
    // block at phase k (< d) is p >> 8k with its top k bytes refilled from p << 8(m - k).
    const unsigned m = static_cast<unsigned>(8 / d * d);
    auto block = [p, m](unsigned k) { return k == 0 ? p : (p >> (8 * k)) | (p << (8 * (m - k))); };
    const uint64_t b0 = p, b1 = block(static_cast<unsigned>(8 % d)), b2 = block(static_cast<unsigned>(16 % d));
    std::memcpy(to, &b0, 8);
    std::memcpy(to + 8, &b1, 8);
    if (len > 16) std::memcpy(to + 16, &b2, 8);
}

// Distance back from output position pos to window position p.
inline size_t Distance(size_t pos, size_t p) {
    size_t d = (kLzssWindowStart + pos - p) & (kLzssWindowSize - 1);
    return d == 0 ? kLzssWindowSize : d;
}

// One reference, byte by byte, cut at `limit`; handles the zeroed window start and overlap.
inline size_t CopyReference(uint8_t* out, size_t pos, size_t limit, size_t d, size_t len) {
    size_t end = pos + len < limit ? pos + len : limit;
    for (; pos < end; ++pos) out[pos] = pos >= d ? out[pos - d] : 0;
    return pos;
}

}  // namespace

size_t LzssDecode(std::span<const uint8_t> in, std::span<uint8_t> out) {
    const uint8_t* src = in.data();
    const uint8_t* const src_end = src + in.size();
    uint8_t* const dst = out.data();
    const size_t n = out.size();
    size_t pos = 0;

    // Fast path: whole groups with room to spare on both sides.
    while (static_cast<size_t>(src_end - src) >= kFastInput && n - pos >= kFastOutput) {
        unsigned flags = *src++;
        if (flags == 0xFF) {
            std::memcpy(dst + pos, src, 8);
            src += 8;
            pos += 8;
            continue;
        }
        for (int item = 0; item < 8; ++item, flags >>= 1) {
            if (flags & 1) {
                dst[pos++] = *src++;
                continue;
            }
            const size_t p = src[0] | ((src[1] & 0xF0u) << 4);
            const size_t len = (src[1] & 0x0Fu) + kLzssMinMatch;
            src += 2;
            const size_t d = Distance(pos, p);
            if (d > pos) {
                pos = CopyReference(dst, pos, n, d, len);
            } else if (d >= 8) {
                uint8_t* to = dst + pos;
                const uint8_t* from = to - d;
                Copy8(to, from);
                Copy8(to + 8, from + 8);
                if (len > 16) Copy8(to + 16, from + 16);
                pos += len;
            } else {
                CopyShortReference(dst + pos, d, len);
                pos += len;
            }
        }
    }

    // Exact tail: stops at the end of the input or of the output, whichever comes first.
    unsigned flags = 0;
    while (pos < n) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (src == src_end) break;
            flags = *src++ | 0xFF00u;
        }
        if (flags & 1) {
            if (src == src_end) break;
            dst[pos++] = *src++;
        } else {
            if (src_end - src < 2) break;
            const size_t p = src[0] | ((src[1] & 0xF0u) << 4);
            const size_t len = (src[1] & 0x0Fu) + kLzssMinMatch;
            src += 2;
            pos = CopyReference(dst, pos, n, Distance(pos, p), len);
        }
    }
    return pos;
}

}  // namespace engine
