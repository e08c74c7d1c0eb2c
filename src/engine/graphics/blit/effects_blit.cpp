// Colour effects of single surfaces: colour blend, light blend, saturating stretched add,
// lines, noise and the grey view of a plane.
#include <emmintrin.h>

#include <cstdlib>

#include "engine/graphics/blit/blit_kernels.h"
#include "engine/graphics/blit/blit_tables.h"
#include "engine/graphics/blit/pixel_access.h"

namespace engine::blit {
namespace {

uint32_t g_noise_state = 1;

bool Is16(PixelFormat f) { return f == PixelFormat::Rgb565 || f == PixelFormat::Rgb555; }

// The colour blend of 24- and 32-bit bytes, T2[A][v] + k, in 16-bit lanes: T2[A][v] is
// v - floor(v A / 255), and floor(x / 255) = (x + 1 + (x >> 8)) >> 8 for every x up to
// 255 x 255. `pattern` holds the addend k of 48 bytes running (3 and 4 both divide 48); the
// sum never passes 255. \returns the bytes done, a multiple of 48.
int ColorBytesSse2(uint8_t* p, int nbytes, int A, const uint8_t* pattern) {
    const __m128i z = _mm_setzero_si128(), a = _mm_set1_epi16(static_cast<short>(A)), one = _mm_set1_epi16(1);
    __m128i k[3];
    for (int r = 0; r < 3; ++r) k[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + 16 * r));
    auto half = [&](__m128i v, __m128i kv) {
        const __m128i x = _mm_mullo_epi16(v, a);
        const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        return _mm_add_epi16(_mm_sub_epi16(v, q), kv);
    };
    int i = 0;
    for (; i + 48 <= nbytes; i += 48) {
        for (int r = 0; r < 3; ++r) {
            __m128i* q = reinterpret_cast<__m128i*>(p + i + 16 * r);
            const __m128i v = _mm_loadu_si128(q);
            const __m128i lo = half(_mm_unpacklo_epi8(v, z), _mm_unpacklo_epi8(k[r], z));
            const __m128i hi = half(_mm_unpackhi_epi8(v, z), _mm_unpackhi_epi8(k[r], z));
            _mm_storeu_si128(q, _mm_packus_epi16(lo, hi));
        }
    }
    return i;
}

// The colour blend of 16-bit pixels, eight at a time: each channel (A x k + c x (256 - A)) >> 8,
// which stays below 2^15 (63 x 256 at most), so 16-bit lanes hold it exactly. The unused top
// bit of 555 comes out clear, as the channel formula leaves it. \returns the pixels done, a
// multiple of 8.
int ColorPixels16Sse2(uint8_t* p, int npix, int A, const int k[3], bool is565) {
    const __m128i b = _mm_set1_epi16(static_cast<short>(256 - A));
    const __m128i m31 = _mm_set1_epi16(31), mg = _mm_set1_epi16(is565 ? 63 : 31);
    // A x k of each channel, added once per lane.
    const __m128i kr = _mm_set1_epi16(static_cast<short>(A * k[0]));
    const __m128i kg = _mm_set1_epi16(static_cast<short>(A * k[1]));
    const __m128i kb = _mm_set1_epi16(static_cast<short>(A * k[2]));
    const int rshift = is565 ? 11 : 10;
    const __m128i rs = _mm_cvtsi32_si128(rshift);
    int i = 0;
    for (; i + 8 <= npix; i += 8) {
        __m128i* q = reinterpret_cast<__m128i*>(p + 2 * i);
        const __m128i v = _mm_loadu_si128(q);
        const __m128i r = _mm_and_si128(_mm_srl_epi16(v, rs), m31);
        const __m128i g = _mm_and_si128(_mm_srli_epi16(v, 5), mg);
        const __m128i bl = _mm_and_si128(v, m31);
        const __m128i ro = _mm_srli_epi16(_mm_add_epi16(kr, _mm_mullo_epi16(r, b)), 8);
        const __m128i go = _mm_srli_epi16(_mm_add_epi16(kg, _mm_mullo_epi16(g, b)), 8);
        const __m128i bo = _mm_srli_epi16(_mm_add_epi16(kb, _mm_mullo_epi16(bl, b)), 8);
        _mm_storeu_si128(q, _mm_or_si128(_mm_or_si128(_mm_sll_epi16(ro, rs), _mm_slli_epi16(go, 5)), bo));
    }
    return i;
}

// Light blend of one pixel: every channel d + floor(s x (M - d) / (M + 1)); in 8888 the
// fourth byte too.
uint32_t Lighten(PixelFormat f, uint32_t s, uint32_t d) {
    if (!Is16(f)) {
        uint32_t out = 0;
        const int bytes = f == PixelFormat::Argb8888 ? 4 : 3;
        for (int k = 0; k < bytes; ++k) {
            const uint32_t sc = (s >> (8 * k)) & 0xFF, dc = (d >> (8 * k)) & 0xFF;
            out |= (dc + ((sc * (255 - dc)) >> 8)) << (8 * k);
        }
        return out;
    }
    uint32_t out = 0;
    for (const Channel& c : ChannelsOf(f).c) {
        const uint32_t sc = (s & c.mask) >> c.shift, dc = (d & c.mask) >> c.shift;
        out |= (dc + sc * (c.max - dc) / (c.max + 1)) << c.shift;
    }
    return out;
}

// Per-channel min(max, d + s); 888 and 8888 per byte, the fourth byte of 8888 included.
uint32_t AddSaturate(PixelFormat f, uint32_t s, uint32_t d) {
    if (Is16(f)) {
        uint32_t out = 0;
        for (const Channel& c : ChannelsOf(f).c) {
            const uint32_t v = ((s & c.mask) >> c.shift) + ((d & c.mask) >> c.shift);
            out |= (v > static_cast<uint32_t>(c.max) ? c.max : v) << c.shift;
        }
        return out;
    }
    uint32_t out = 0;
    const int bytes = f == PixelFormat::Argb8888 ? 4 : 3;
    for (int k = 0; k < bytes; ++k) {
        const uint32_t v = ((s >> (8 * k)) & 0xFF) + ((d >> (8 * k)) & 0xFF);
        out |= (v > 255 ? 255 : v) << (8 * k);
    }
    return out;
}

}  // namespace

uint32_t NoiseState() { return g_noise_state; }
void SetNoiseState(uint32_t state) { g_noise_state = state; }

void ColorBlendPixels(const PixelView& dst, const ClippedCopy& r, int a, int red, int green, int blue,
                      SimdLevel level) {
    const int bpp = dst.Bpp();
    red = Clamp(red, 0, 255), green = Clamp(green, 0, 255), blue = Clamp(blue, 0, 255);
    if (Is16(dst.format)) {
        const int A = Clamp(a, 0, 256);
        const bool is565 = dst.format == PixelFormat::Rgb565;
        const int k[3] = {red >> 3, is565 ? green >> 2 : green >> 3, blue >> 3};
        const ChannelSet ch = ChannelsOf(dst.format);
        const bool vector = CodeLevel(level) != SimdLevel::Plain;
        for (int j = 0; j < r.h; ++j) {
            uint8_t* p = dst.Row(r.dy + j) + r.dx * 2;
            const int done = vector ? ColorPixels16Sse2(p, r.w, A, k, is565) : 0;
            p += 2 * done;
            for (int i = done; i < r.w; ++i, p += 2) {
                const uint32_t v = LoadPixel(p, 2);
                uint32_t out = 0;
                for (int c = 0; c < 3; ++c) {
                    const uint32_t pc = (v & ch.c[c].mask) >> ch.c[c].shift;
                    out |= ((A * k[c] + pc * (256 - A)) >> 8) << ch.c[c].shift;
                }
                StorePixel(p, 2, out);
            }
        }
        return;
    }
    const int A = Clamp(a, 0, 255);
    const uint8_t* t2 = T2[A];
    // Bytes blue, green, red, and in 8888 the fourth byte, which is pulled towards A itself.
    const int k[4] = {T1[A][blue], T1[A][green], T1[A][red], T1[A][A]};
    const bool vector = CodeLevel(level) != SimdLevel::Plain;
    uint8_t pattern[48];
    for (int i = 0; i < 48; ++i) pattern[i] = static_cast<uint8_t>(k[i % bpp]);
    const int nbytes = r.w * bpp;
    for (int j = 0; j < r.h; ++j) {
        uint8_t* p = dst.Row(r.dy + j) + r.dx * bpp;
        const int done = vector ? ColorBytesSse2(p, nbytes, A, pattern) : 0;
        for (int i = done; i < nbytes; i += bpp)
            for (int b = 0; b < bpp; ++b) p[i + b] = static_cast<uint8_t>(t2[p[i + b]] + k[b]);
    }
}

void AddPixels(const PixelView& dst, const PixelView& src, const ClippedCopy& c) {
    const int bpp = dst.Bpp();
    for (int j = 0; j < c.h; ++j) {
        uint8_t* d = dst.Row(c.dy + j) + c.dx * bpp;
        const uint8_t* s = src.Row(c.sy + j) + c.sx * bpp;
        for (int i = 0; i < c.w; ++i) {
            const uint32_t sv = LoadPixel(s + i * bpp, bpp);
            if (IsKeyPixel(dst.format, sv)) continue;
            StorePixel(d + i * bpp, bpp, Lighten(dst.format, sv, LoadPixel(d + i * bpp, bpp)));
        }
    }
}

void StretchAddPixels(const PixelView& dst, const PixelView& src, const PlaneView& mask, int x, int y, int w, int h) {
    const ClippedCopy r = ClipRect(x, y, w, h, dst.width, dst.height);
    if (r.empty() || src.width <= 0 || src.height <= 0) return;
    const int bpp = dst.Bpp();
    const uint64_t step_x = (static_cast<uint64_t>(src.width) << 16) / static_cast<uint32_t>(w);
    const uint64_t step_y = (static_cast<uint64_t>(src.height) << 16) / static_cast<uint32_t>(h);
    for (int j = 0; j < r.h; ++j) {
        const int oy = r.dy + j;
        const int Y = static_cast<int>((step_y * static_cast<uint64_t>(oy - y)) >> 16);
        const uint8_t* srow = src.Row(Y);
        const uint8_t* mrow = (!mask.Empty() && oy < mask.height) ? mask.Row(oy) : nullptr;
        uint8_t* drow = dst.Row(oy);
        for (int i = 0; i < r.w; ++i) {
            const int ox = r.dx + i;
            if (mrow && ox < mask.width && mrow[ox] == 255) continue;
            const int X = static_cast<int>((step_x * static_cast<uint64_t>(ox - x)) >> 16);
            uint8_t* dp = drow + ox * bpp;
            StorePixel(dp, bpp, AddSaturate(dst.format, LoadPixel(srow + X * bpp, bpp), LoadPixel(dp, bpp)));
        }
    }
}

void NoisePixels(const PixelView& dst, const ClippedCopy& r) {
    const int bpp = dst.Bpp();
    for (int j = 0; j < r.h; ++j) {
        uint8_t* p = dst.Row(r.dy + j) + r.dx * bpp;
        for (int pair = 0; pair < r.w / 2; ++pair) {
            g_noise_state = g_noise_state * 1103515245u + 12345u;
            const uint32_t grey = GreyPixel(dst.format, (g_noise_state >> 16) & 0xFF);
            StorePixel(p, bpp, grey);
            StorePixel(p + bpp, bpp, grey);
            p += 2 * bpp;
        }
    }
}

void PlaneToPixels(const PixelView& dst, const PlaneView& plane, const ClippedCopy& c) {
    const int bpp = dst.Bpp();
    for (int j = 0; j < c.h; ++j) {
        uint8_t* d = dst.Row(c.dy + j) + c.dx * bpp;
        const uint8_t* a = plane.Row(c.sy + j) + c.sx;
        for (int i = 0; i < c.w; ++i) StorePixel(d + i * bpp, bpp, GreyPixel(dst.format, a[i]));
    }
}

}  // namespace engine::blit
