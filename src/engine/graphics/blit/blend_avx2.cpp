// The row and bilinear kernels on 256-bit AVX2 registers, chosen at run time on processors
// that have them. Everything this file includes comes before the target switch, so no
// inline code of a shared header is ever compiled for AVX2 here.
#include <immintrin.h>

#include <cstring>
#include <vector>

#include "engine/graphics/blit/bilinear_rows.h"
#include "engine/graphics/blit/blend_rows.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace engine::blit {
namespace {

// Wraps AVX2 instructions as static functions on one register type, from which the included kernel
// templates are built; the functions at the end hand out the finished tables. Sse2 offers the same
// names at half the width, so a changed meaning here has to hold there too. kShuffle, k24 and
// kGather are true because the functions that go with them have real bodies here. Many of these
// instructions treat each 128-bit half separately, and that decides where lanes end up.
struct Avx2 {
    using R = __m256i;
    static constexpr int kBytes = 32;
    // Mask8 of a register with every byte set has all 32 bits on, which is -1 as an int.
    static constexpr int kFull = -1;
    static R Load(const void* p) { return _mm256_loadu_si256(static_cast<const R*>(p)); }
    static void Store(void* p, R v) { _mm256_storeu_si256(static_cast<R*>(p), v); }
    static R Zero() { return _mm256_setzero_si256(); }
    static R Ones() { return _mm256_set1_epi32(-1); }
    static R Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static R Set8(int v) { return _mm256_set1_epi8(static_cast<char>(v)); }
    // Takes the low eight bytes of each 128-bit half: bytes 0..7 and 16..23, while Hi8 takes 8..15
    // and 24..31. Pack16 of the two results undoes this split, so the sequence keeps byte order
    // without a permute.
    static R Lo8(R a, R b) { return _mm256_unpacklo_epi8(a, b); }
    static R Hi8(R a, R b) { return _mm256_unpackhi_epi8(a, b); }
    // Reads the words as signed and clamps to 0..255: 300 becomes 255, but 0x8000 and above become
    // 0.
    static R Pack16(R a, R b) { return _mm256_packus_epi16(a, b); }
    static R Mul16(R a, R b) { return _mm256_mullo_epi16(a, b); }
    static R Add16(R a, R b) { return _mm256_add_epi16(a, b); }
    static R Sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
    template <int N>
    static R Srl16(R a) {
        // The shift is logical because s x w + d x (255 - w) can reach 65025, which is negative as
        // a signed word; 65025 >> 8 has to give 254.
        return _mm256_srli_epi16(a, N);
    }
    template <int N>
    static R Sll16(R a) {
        return _mm256_slli_epi16(a, N);
    }
    static R And(R a, R b) { return _mm256_and_si256(a, b); }
    static R Or(R a, R b) { return _mm256_or_si256(a, b); }
    static R AndNot(R a, R b) { return _mm256_andnot_si256(a, b); }
    static R Eq8(R a, R b) { return _mm256_cmpeq_epi8(a, b); }
    static R Eq16(R a, R b) { return _mm256_cmpeq_epi16(a, b); }
    static R Gt16(R a, R b) { return _mm256_cmpgt_epi16(a, b); }
    static int Mask8(R a) { return _mm256_movemask_epi8(a); }
    // One clear byte in the mask turns its whole 64-bit lane to 0, which fits the 8-byte blocks
    // that blend_bytes copies whole.
    static R All64(R m) { return _mm256_cmpeq_epi64(m, Ones()); }
    static R Widen8(const uint8_t* p) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static R Expand4(const uint8_t* p) {
        int64_t v;
        std::memcpy(&v, p, 8);
        // The eight weights go into both halves because the byte shuffle cannot cross between
        // them, and the upper half needs weights 4..7.
        const R x = _mm256_set1_epi64x(v);
        const R spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6,
                                          6, 6, 7, 7, 7, 7);
        return _mm256_shuffle_epi8(x, spread);
    }
    static constexpr bool kShuffle = true;
    template <PixelFormat F>
    static void SplitChannels(const uint8_t* px, int n, uint8_t** planes) {
        int i = 0;
        if constexpr (F == PixelFormat::Argb8888) {
            // Bytes of four pixels gathered by channel, then four such registers transposed.
            const __m128i by_channel = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
            for (; i + 16 <= n; i += 16) {
                __m128i x[4];
                for (int k = 0; k < 4; ++k)
                    x[k] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 4 * i + 16 * k)),
                                            by_channel);
                // Each x[k] now holds four blues, four greens, four reds and four top bytes. That
                // makes bg01 B0..7 G0..7 and ra01 R0..7 followed by top bytes, so joining low or
                // high halves gives 16 bytes of one channel. The top bytes are not stored.
                const __m128i bg01 = _mm_unpacklo_epi32(x[0], x[1]), bg23 = _mm_unpacklo_epi32(x[2], x[3]);
                const __m128i ra01 = _mm_unpackhi_epi32(x[0], x[1]), ra23 = _mm_unpackhi_epi32(x[2], x[3]);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[2] + i), _mm_unpacklo_epi64(bg01, bg23));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[1] + i), _mm_unpackhi_epi64(bg01, bg23));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[0] + i), _mm_unpacklo_epi64(ra01, ra23));
            }
        } else if constexpr (F == PixelFormat::Rgb888) {
            // Three 16-byte loads per 16 pixels; each plane byte is shuffled out of the load
            // that holds it (masks: byte 3p + channel offset of the 48, or none).
            static const auto masks = [] {
                struct Masks {
                    alignas(16) int8_t m[3][3][16];
                } t{};
                for (int c = 0; c < 3; ++c)
                    for (int k = 0; k < 3; ++k)
                        for (int p = 0; p < 16; ++p) {
                            // For red (c = 0) of pixel 5 the byte is 3 x 5 + 2 = 17: b is 17 for
                            // load 0, 1 for load 1 and -15 for load 2, so only load 1 supplies it.
                            // The others get -128, whose set top bit makes the shuffle write 0,
                            // and the three results can be ORed.
                            const int b = 3 * p + (2 - c) - 16 * k;  // red is the third byte
                            t.m[c][k][p] = static_cast<int8_t>(b >= 0 && b < 16 ? b : -128);
                        }
                return t;
            }();
            for (; i + 16 <= n; i += 16) {
                __m128i x[3];
                for (int k = 0; k < 3; ++k)
                    x[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 3 * i + 16 * k));
                for (int c = 0; c < 3; ++c) {
                    __m128i v = _mm_setzero_si128();
                    for (int k = 0; k < 3; ++k)
                        v = _mm_or_si128(
                            v, _mm_shuffle_epi8(x[k], _mm_load_si128(reinterpret_cast<const __m128i*>(masks.m[c][k]))));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[c] + i), v);
                }
            }
        } else if constexpr (F == PixelFormat::Rgb565 || F == PixelFormat::Rgb555) {
            constexpr bool k565 = F == PixelFormat::Rgb565;
            const R m31 = Set16(31), mg = Set16(k565 ? 63 : 31);
            for (; i + 16 <= n; i += 16) {
                const R v = Load(px + 2 * i);
                // On 565 the shift leaves red alone in 0..31. On 555 the unused bit 15 would
                // survive it: 0xFFFF >> 10 is 63, and the mask brings that to 31.
                const R r = k565 ? _mm256_srli_epi16(v, 11) : And(_mm256_srli_epi16(v, 10), m31);
                const R g = And(_mm256_srli_epi16(v, 5), mg);
                const R b = And(v, m31);
                StoreNarrow8(planes[0] + i, r);
                StoreNarrow8(planes[1] + i, g);
                StoreNarrow8(planes[2] + i, b);
            }
        }
        using L = FormatLayout<F>;
        for (; i < n; ++i) {
            const uint8_t* p = px + i * L::kBpp;
            const uint32_t v = L::kBpp == 2 ? static_cast<uint32_t>(p[0] | p[1] << 8)
                                            : static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
            for (int k = 0; k < 3; ++k)
                planes[k][i] = static_cast<uint8_t>((v >> L::kShift[k]) & ((1u << L::kBits[k]) - 1));
        }
    }
    using Index = __m128i;
    static Index LoadIndex(const uint8_t* idx) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(idx)); }
    // Fetches two neighbours for 16 output pixels: c0 through i0 and c1 through i1. Index bytes
    // 0..7 count from b0 and bytes 8..15 from b1, each reaching at most 15 bytes on; the blend
    // constant 0xC takes the upper eight from the second window. Both loads read 16 bytes whatever
    // the indices are, so the plane must be readable that far.
    static void Pick(const uint8_t* plane, int b0, int b1, Index i0, Index i1, R& c0, R& c1) {
        const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + b0));
        const __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + b1));
        c0 = _mm256_cvtepu8_epi16(_mm_blend_epi32(_mm_shuffle_epi8(w0, i0), _mm_shuffle_epi8(w1, i0), 0xC));
        c1 = _mm256_cvtepu8_epi16(_mm_blend_epi32(_mm_shuffle_epi8(w0, i1), _mm_shuffle_epi8(w1, i1), 0xC));
    }
    // 16 24-bit pixels (48 bytes) to 32-bit ones (top byte 0) and back.
    static constexpr bool k24 = true;
    static void Widen24Group(uint32_t* out, const uint8_t* p) {
        const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
        const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i x2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        __m128i* o = reinterpret_cast<__m128i*>(out);
        _mm_storeu_si128(o, _mm_shuffle_epi8(x0, spread));
        // Four pixels take 12 bytes, so the groups start at bytes 0, 12, 24 and 36. Those at 12
        // and 24 straddle two loads and are joined first; the last is shifted down within x2, so
        // that nothing past byte 47 is read.
        _mm_storeu_si128(o + 1, _mm_shuffle_epi8(_mm_alignr_epi8(x1, x0, 12), spread));
        _mm_storeu_si128(o + 2, _mm_shuffle_epi8(_mm_alignr_epi8(x2, x1, 8), spread));
        _mm_storeu_si128(o + 3, _mm_shuffle_epi8(_mm_srli_si128(x2, 4), spread));
    }
    static void Narrow24Group(uint8_t* p, const uint32_t* in) {
        const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
        const __m128i* i = reinterpret_cast<const __m128i*>(in);
        const __m128i g0 = _mm_shuffle_epi8(_mm_loadu_si128(i), pack);
        const __m128i g1 = _mm_shuffle_epi8(_mm_loadu_si128(i + 1), pack);
        const __m128i g2 = _mm_shuffle_epi8(_mm_loadu_si128(i + 2), pack);
        const __m128i g3 = _mm_shuffle_epi8(_mm_loadu_si128(i + 3), pack);
        __m128i* o = reinterpret_cast<__m128i*>(p);
        // Each g holds 12 packed bytes and four zeros, so the three stores combine 12 + 4, 8 + 8
        // and 4 + 12 bytes, exactly 48. All input is loaded before the first store.
        _mm_storeu_si128(o, _mm_or_si128(g0, _mm_slli_si128(g1, 12)));
        _mm_storeu_si128(o + 1, _mm_or_si128(_mm_srli_si128(g1, 4), _mm_slli_si128(g2, 8)));
        _mm_storeu_si128(o + 2, _mm_or_si128(_mm_srli_si128(g2, 8), _mm_slli_si128(g3, 4)));
    }
    static constexpr bool kGather = true;
    template <int Scale>
    static R Gather32(const uint8_t* base, R idx) {
        // Every lane reads four bytes at base + idx x Scale, even if the pixel is narrower, so the
        // bytes after it must be readable too.
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), idx, Scale);
    }
    static R Add32(R a, R b) { return _mm256_add_epi32(a, b); }
    static R Set32(int v) { return _mm256_set1_epi32(v); }
    static R MulHi16(R a, R b) { return _mm256_mulhi_epu16(a, b); }
    static R Min16(R a, R b) { return _mm256_min_epi16(a, b); }
    template <int N>
    static R Srl32(R a) {
        return _mm256_srli_epi32(a, N);
    }
    template <int N>
    static R Sll32(R a) {
        return _mm256_slli_epi32(a, N);
    }
    // The packs and unpacks work within 128-bit halves; the permutes keep lanes in order.
    static R Pack32To16(R lo, R hi) {
        // The pack yields quarters lo0, hi0, lo1, hi1, and the permute swaps the middle two.
        // Values outside the signed 16-bit range are clamped.
        return _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), _MM_SHUFFLE(3, 1, 2, 0));
    }
    static R Widen16Lo(R a) { return _mm256_cvtepu16_epi32(_mm256_castsi256_si128(a)); }
    static R Widen16Hi(R a) { return _mm256_cvtepu16_epi32(_mm256_extracti128_si256(a, 1)); }
    // Sign extension turns a mask word 0xFFFF into 0xFFFFFFFF; zero extension would leave half the
    // lane clear.
    static R WidenMask16Lo(R a) { return _mm256_cvtepi16_epi32(_mm256_castsi256_si128(a)); }
    static R WidenMask16Hi(R a) { return _mm256_cvtepi16_epi32(_mm256_extracti128_si256(a, 1)); }
    static void StoreNarrow8(uint8_t* p, R v) {
        // Packing v with itself gives quarters A A B B; the permute makes them A B A B, so the low
        // half holds all 16 bytes in order.
        const R packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), _MM_SHUFFLE(3, 1, 2, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
    }
    static void Expand3Row(uint8_t* out, const uint8_t* w, int n) {
        // Output byte k takes weight k / 3, so the second store starts with weight 16 / 3 = 5 and
        // the third with 32 / 3 = 10.
        const __m128i s0 = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
        const __m128i s1 = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
        const __m128i s2 = _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
        int i = 0;
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i));
            __m128i* o = reinterpret_cast<__m128i*>(out + 3 * i);
            _mm_storeu_si128(o, _mm_shuffle_epi8(v, s0));
            _mm_storeu_si128(o + 1, _mm_shuffle_epi8(v, s1));
            _mm_storeu_si128(o + 2, _mm_shuffle_epi8(v, s2));
        }
        for (; i < n; ++i) {
            const uint32_t v = w[i] * 0x010101u;
            // The fourth byte stored is a 0 that the next, higher pixel overwrites. After the last
            // pixel it lands on out[3 x n], which is why the buffer needs one spare byte and the
            // loop must run upwards.
            std::memcpy(out + 3 * i, &v, 4);
        }
    }
};

// The row kernels first: the bilinear rows are built from them.
// clang-format off
#include "engine/graphics/blit/simd_rows.inl"
#include "engine/graphics/blit/bilinear_rows.inl"
// clang-format on

}  // namespace

// RowOpsFor asks SimdLevelSupported before it comes here, since these kernels need a processor
// with AVX2.
const RowOps& RowOpsAvx2() { return MakeRowOps<Avx2>(); }
// Serves the plain level when VectorLevel() is Avx2, so its results have to equal the table
// lookups bit for bit.
const RowOps& PlainRowOpsAvx2() { return MakePlainRowOps<Avx2>(); }
const BilinearOps& BilinearOpsAvx2(PixelFormat format, BilinearJob::Mode mode) {
    return MakeBilinearOps<Avx2>(format, mode);
}

}  // namespace engine::blit

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
