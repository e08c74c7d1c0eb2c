// The row and bilinear kernels on 128-bit SSE2 registers (every x86-64 processor has them).
#include <emmintrin.h>

#include <cstring>
#include <vector>

#include "engine/graphics/blit/bilinear_rows.h"
#include "engine/graphics/blit/blend_rows.h"

namespace engine::blit {
namespace {

struct Sse2 {
    using R = __m128i;
    static constexpr int kBytes = 16;
    // Mask8 fills only the low 16 bits of the int, so a full mask is 0xFFFF and not -1.
    static constexpr int kFull = 0xFFFF;
    static R Load(const void* p) { return _mm_loadu_si128(static_cast<const R*>(p)); }
    static void Store(void* p, R v) { _mm_storeu_si128(static_cast<R*>(p), v); }
    static R Zero() { return _mm_setzero_si128(); }
    static R Ones() { return _mm_set1_epi32(-1); }
    static R Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static R Set8(int v) { return _mm_set1_epi8(static_cast<char>(v)); }
    static R Lo8(R a, R b) { return _mm_unpacklo_epi8(a, b); }
    static R Hi8(R a, R b) { return _mm_unpackhi_epi8(a, b); }
    static R Pack16(R a, R b) { return _mm_packus_epi16(a, b); }
    static R Mul16(R a, R b) { return _mm_mullo_epi16(a, b); }
    static R Add16(R a, R b) { return _mm_add_epi16(a, b); }
    static R Sub16(R a, R b) { return _mm_sub_epi16(a, b); }
    template <int N>
    static R Srl16(R a) {
        return _mm_srli_epi16(a, N);
    }
    template <int N>
    static R Sll16(R a) {
        return _mm_slli_epi16(a, N);
    }
    static R And(R a, R b) { return _mm_and_si128(a, b); }
    static R Or(R a, R b) { return _mm_or_si128(a, b); }
    static R AndNot(R a, R b) { return _mm_andnot_si128(a, b); }
    static R Eq8(R a, R b) { return _mm_cmpeq_epi8(a, b); }
    static R Eq16(R a, R b) { return _mm_cmpeq_epi16(a, b); }
    static R Gt16(R a, R b) { return _mm_cmpgt_epi16(a, b); }
    static int Mask8(R a) { return _mm_movemask_epi8(a); }
    static R All64(R m) {
        // SSE2 has no 64-bit compare, so both 32-bit halves are tested and each is ANDed with its
        // neighbour. A lane whose halves give ones and 0 becomes 0 in both, and only a fully set
        // lane stays set.
        const R t = _mm_cmpeq_epi32(m, Ones());
        return _mm_and_si128(t, _mm_shuffle_epi32(t, _MM_SHUFFLE(2, 3, 0, 1)));
    }
    static R Widen8(const uint8_t* p) {
        // Reads just 8 bytes, half of what the Avx2 version reads, matching the eight words of a
        // register.
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const R*>(p)), Zero());
    }
    static R Expand4(const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, 4);
        R x = _mm_cvtsi32_si128(v);
        // Doubling twice replaces the byte shuffle: weights a b c d become aabbccdd, then
        // aaaabbbbccccdddd.
        x = _mm_unpacklo_epi8(x, x);
        return _mm_unpacklo_epi16(x, x);
    }
    // With this false, SplitChannels, LoadIndex and Pick do no work, so a kernel must test the
    // constant before relying on them; k24 and kGather guard their functions in the same way.
    static constexpr bool kShuffle = false;
    template <PixelFormat F>
    static void SplitChannels(const uint8_t*, int, uint8_t**) {}
    using Index = R;
    static Index LoadIndex(const uint8_t*) { return Zero(); }
    static void Pick(const uint8_t*, int, int, Index, Index, R&, R&) {}
    static constexpr bool k24 = false;
    static void Widen24Group(uint32_t*, const uint8_t*) {}
    static void Narrow24Group(uint8_t*, const uint32_t*) {}
    static constexpr bool kGather = false;
    template <int Scale>
    static R Gather32(const uint8_t*, R) {
        return Zero();
    }
    static R Add32(R a, R b) { return _mm_add_epi32(a, b); }
    static R Set32(int v) { return _mm_set1_epi32(v); }
    static R MulHi16(R a, R b) { return _mm_mulhi_epu16(a, b); }
    static R Min16(R a, R b) { return _mm_min_epi16(a, b); }
    template <int N>
    static R Srl32(R a) {
        return _mm_srli_epi32(a, N);
    }
    template <int N>
    static R Sll32(R a) {
        return _mm_slli_epi32(a, N);
    }
    static R Pack32To16(R lo, R hi) { return _mm_packs_epi32(lo, hi); }
    static R Widen16Lo(R a) { return _mm_unpacklo_epi16(a, Zero()); }
    static R Widen16Hi(R a) { return _mm_unpackhi_epi16(a, Zero()); }
    // Pairing each word with itself widens 0xFFFF to 0xFFFFFFFF. This is right for masks only: a
    // value of 5 would become 0x00050005.
    static R WidenMask16Lo(R a) { return _mm_unpacklo_epi16(a, a); }
    static R WidenMask16Hi(R a) { return _mm_unpackhi_epi16(a, a); }
    // Writes 8 bytes, one for each word of v.
    static void StoreNarrow8(uint8_t* p, R v) { _mm_storel_epi64(reinterpret_cast<R*>(p), _mm_packus_epi16(v, v)); }
    // SSE2 has no byte shuffle: one overlapping 4-byte store per weight.
    static void Expand3Row(uint8_t* out, const uint8_t* w, int n) {
        for (int i = 0; i < n; ++i) {
            const uint32_t v = w[i] * 0x010101u;
            // Each store spills a 0 into the next pixel, which the following round overwrites, so
            // the order must be ascending; the last spill needs the spare byte at out[3 x n].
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

// Also the fallback of RowOpsFor when Avx2 is asked for but not supported.
const RowOps& RowOpsSse2() { return MakeRowOps<Sse2>(); }
const RowOps& PlainRowOpsSse2() { return MakePlainRowOps<Sse2>(); }
const BilinearOps& BilinearOpsSse2(PixelFormat format, BilinearJob::Mode mode) {
    return MakeBilinearOps<Sse2>(format, mode);
}

}  // namespace engine::blit
