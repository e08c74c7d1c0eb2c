// The row kernels on 256-bit AVX2 registers, chosen at run time on processors that have
// them. Everything this file includes comes before the target switch, so no inline code
// of a shared header is ever compiled for AVX2 here.
#include <immintrin.h>

#include <cstring>

#include "engine/graphics/blit/blend_rows.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace engine::blit {
namespace {

struct Avx2 {
    using R = __m256i;
    static constexpr int kBytes = 32;
    static constexpr int kFull = -1;
    static R Load(const void* p) { return _mm256_loadu_si256(static_cast<const R*>(p)); }
    static void Store(void* p, R v) { _mm256_storeu_si256(static_cast<R*>(p), v); }
    static R Zero() { return _mm256_setzero_si256(); }
    static R Ones() { return _mm256_set1_epi32(-1); }
    static R Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static R Set8(int v) { return _mm256_set1_epi8(static_cast<char>(v)); }
    static R Lo8(R a, R b) { return _mm256_unpacklo_epi8(a, b); }
    static R Hi8(R a, R b) { return _mm256_unpackhi_epi8(a, b); }
    static R Pack16(R a, R b) { return _mm256_packus_epi16(a, b); }
    static R Mul16(R a, R b) { return _mm256_mullo_epi16(a, b); }
    static R Add16(R a, R b) { return _mm256_add_epi16(a, b); }
    static R Sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
    template <int N> static R Srl16(R a) { return _mm256_srli_epi16(a, N); }
    template <int N> static R Sll16(R a) { return _mm256_slli_epi16(a, N); }
    static R And(R a, R b) { return _mm256_and_si256(a, b); }
    static R Or(R a, R b) { return _mm256_or_si256(a, b); }
    static R AndNot(R a, R b) { return _mm256_andnot_si256(a, b); }
    static R Eq8(R a, R b) { return _mm256_cmpeq_epi8(a, b); }
    static R Eq16(R a, R b) { return _mm256_cmpeq_epi16(a, b); }
    static R Gt16(R a, R b) { return _mm256_cmpgt_epi16(a, b); }
    static int Mask8(R a) { return _mm256_movemask_epi8(a); }
    static R All64(R m) { return _mm256_cmpeq_epi64(m, Ones()); }
    static R Widen8(const uint8_t* p) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    static R Expand4(const uint8_t* p) {
        int64_t v;
        std::memcpy(&v, p, 8);
        const R x = _mm256_set1_epi64x(v);
        const R spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                          4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
        return _mm256_shuffle_epi8(x, spread);
    }
    static void Expand3Row(uint8_t* out, const uint8_t* w, int n) {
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
            std::memcpy(out + 3 * i, &v, 4);
        }
    }
};

#include "engine/graphics/blit/simd_rows.inl"

}  // namespace

const RowOps& RowOpsAvx2() { return MakeRowOps<Avx2>(); }
const RowOps& PlainRowOpsAvx2() { return MakePlainRowOps<Avx2>(); }

}  // namespace engine::blit

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
