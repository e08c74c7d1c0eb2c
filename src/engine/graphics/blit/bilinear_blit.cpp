// Bilinear scaling with alpha: the loop behind ZoomAlphaBlt, ZoomBlt and StretchAlphaBlt.
//
// Steps through the source are 16.16 fixed point. Each destination pixel interpolates the
// four source pixels at (X, Y), (X + 1, Y), (X, Y + 1), (X + 1, Y + 1); the right and lower
// neighbours of the last column and row lie outside the rectangle, which is why surfaces and
// planes keep two spare rows. Colour channels are interpolated on their bits in place (red
// of 565 as value << 11) and masked only at the end, so the fraction bits below a channel
// carry through both interpolation steps and the final blend.
//
// The vector levels run the kernels of bilinear_rows.h, which give the same bits: the
// columns' source positions are worked out once, and each source row is sampled once for
// all the destination rows between which it lies.
#include <algorithm>
#include <vector>

#include "engine/graphics/blit/bilinear_rows.h"
#include "engine/graphics/blit/blit_kernels.h"
#include "engine/graphics/blit/blit_tables.h"
#include "engine/graphics/blit/pixel_access.h"

namespace engine::blit {

const BilinearOps& BilinearOpsSse2(PixelFormat format, BilinearJob::Mode mode);
const BilinearOps& BilinearOpsAvx2(PixelFormat format, BilinearJob::Mode mode);

const BilinearOps& BilinearOpsFor(SimdLevel level, PixelFormat format, BilinearJob::Mode mode) {
    if (level == SimdLevel::Avx2 && SimdLevelSupported(SimdLevel::Avx2)) return BilinearOpsAvx2(format, mode);
    return BilinearOpsSse2(format, mode);
}

namespace {

template <int kBpp>
void Run(const PixelView& dst, const PlaneView& dst_alpha, const PixelView& src, const PlaneView& src_alpha,
         const BilinearJob& job, int i0, int i1, int j0, int j1) {
    const uint64_t step_x = (static_cast<uint64_t>(job.sw) << 16) / static_cast<uint32_t>(job.dw);
    const uint64_t step_y = (static_cast<uint64_t>(job.sh) << 16) / static_cast<uint32_t>(job.dh);
    const ChannelSet ch = ChannelsOf(dst.format);
    const int O = job.opacity + (job.opacity > 0);
    const bool accumulate = job.accumulate && !dst_alpha.Empty();
    for (int j = j0; j < j1; ++j) {
        const uint64_t py = step_y * static_cast<uint64_t>(j);
        const int Y = job.sy + static_cast<int>(py >> 16);
        const uint32_t fy = (py >> 8) & 0xFF, gy = 255 - fy;
        const uint8_t* a0 = src_alpha.Row(Y);
        const uint8_t* a1 = src_alpha.Row(Y + 1);
        const uint8_t* r0 = src.Row(Y);
        const uint8_t* r1 = src.Row(Y + 1);
        const int out_y = job.y + j;
        uint8_t* drow = dst.Row(out_y);
        uint8_t* darow = accumulate ? dst_alpha.Row(out_y) : nullptr;
        for (int i = i0; i < i1; ++i) {
            const uint64_t px = step_x * static_cast<uint64_t>(i);
            const int X = job.sx + static_cast<int>(px >> 16);
            if (a0[X] == 0) continue;
            const uint32_t fx = (px >> 8) & 0xFF, gx = 255 - fx;
            const int top_a = P[a0[X]][gx] + P[a0[X + 1]][fx];
            const int bottom_a = P[a1[X]][gx] + P[a1[X + 1]][fx];
            const int a = P[top_a][gy] + P[bottom_a][fy];
            const uint32_t c00 = LoadPixel(r0 + X * kBpp, kBpp);
            const uint32_t c10 = LoadPixel(r0 + (X + 1) * kBpp, kBpp);
            const uint32_t c01 = LoadPixel(r1 + X * kBpp, kBpp);
            const uint32_t c11 = LoadPixel(r1 + (X + 1) * kBpp, kBpp);
            uint8_t* dp = drow + (job.x + i) * kBpp;
            const uint32_t d = LoadPixel(dp, kBpp);
            int W = 0;
            if (job.mode != BilinearJob::Mode::Alpha) {
                W = (O * (a + (a > 0))) >> 8;
                if (W > 255) W = 255;
            }
            uint32_t out = kBpp == 4 ? d & 0xFF000000u : 0;
            for (const Channel& cc : ch.c) {
                const uint64_t top = ((c00 & cc.mask) * uint64_t{gx} + (c10 & cc.mask) * uint64_t{fx}) >> 8;
                const uint64_t bottom = ((c01 & cc.mask) * uint64_t{gx} + (c11 & cc.mask) * uint64_t{fx}) >> 8;
                const uint64_t v = (top * gy + bottom * fy) >> 8;
                const uint64_t dc = d & cc.mask;
                if (job.mode == BilinearJob::Mode::Alpha) {
                    out |= static_cast<uint32_t>((v * a + dc * (255 - a)) >> 8) & cc.mask;
                } else if (job.mode == BilinearJob::Mode::Weighted) {
                    out |= static_cast<uint32_t>((v * W + dc * (255 - W)) >> 8) & cc.mask;
                } else {
                    // The light blend of the weighted colour: d + floor(s x (M - d) / (M + 1)).
                    const uint32_t s = ((static_cast<uint32_t>(v & cc.mask) >> cc.shift) * W) >> 8;
                    const uint32_t dv = static_cast<uint32_t>(dc) >> cc.shift;
                    const uint32_t lit = dv + s * (cc.max - dv) / (cc.max + 1);
                    out |= lit << cc.shift;
                }
            }
            StorePixel(dp, kBpp, out);
            if (darow) {
                const int sum = darow[job.x + i] + a;
                darow[job.x + i] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
            }
        }
    }
}

// The vector levels' loop: columns once, then each destination row from two sampled rows.
void RunVector(const PixelView& dst, const PlaneView& dst_alpha, const PixelView& src, const PlaneView& src_alpha,
               const BilinearJob& job, int i0, int i1, int j0, int j1, SimdLevel level) {
    const uint64_t step_x = (static_cast<uint64_t>(job.sw) << 16) / static_cast<uint32_t>(job.dw);
    const uint64_t step_y = (static_cast<uint64_t>(job.sh) << 16) / static_cast<uint32_t>(job.dh);
    const int n = i1 - i0;
    const BilinearOps& ops = BilinearOpsFor(level, dst.format, job.mode);
    const int O = job.opacity + (job.opacity > 0);
    const bool accumulate = job.accumulate && !dst_alpha.Empty();
    const int bpp = dst.Bpp();
    if (step_x == 0x10000 && step_y == 0x10000) {
        for (int j = j0; j < j1; ++j) {
            const int sy = job.sy + j, out_y = job.y + j;
            ops.blend_row_direct(dst.Row(out_y) + static_cast<intptr_t>(job.x + i0) * bpp,
                                 accumulate ? dst_alpha.Row(out_y) + job.x + i0 : nullptr,
                                 src.Row(sy) + static_cast<intptr_t>(job.sx + i0) * bpp,
                                 src_alpha.Row(sy) + job.sx + i0, n, O);
        }
        return;
    }
    const int padded = (n + kBilinearGroup - 1) / kBilinearGroup * kBilinearGroup;
    // Scratch per thread, grown as needed: the columns, then two sampled rows.
    thread_local std::vector<int32_t> columns;
    thread_local std::vector<uint16_t> scratch;
    if (columns.size() < static_cast<size_t>(padded)) columns.resize(padded);
    const size_t need = static_cast<size_t>(padded) * (1 + 2 * 5);
    if (scratch.size() < need) scratch.resize(need);
    int32_t* xs = columns.data();
    uint16_t* fxs = scratch.data();
    for (int i = 0; i < padded; ++i) {
        // Padding repeats the last column with no fraction: it reads what that column reads.
        const uint64_t px = step_x * static_cast<uint64_t>(i < n ? i0 + i : i1 - 1);
        xs[i] = job.sx + static_cast<int>(px >> 16);
        fxs[i] = i < n ? static_cast<uint16_t>((px >> 8) & 0xFF) : 0;
    }
    // Groups whose halves each read 16 source columns or fewer.
    const int groups = padded / kBilinearGroup;
    thread_local std::vector<uint8_t> group_bytes;
    thread_local std::vector<int32_t> group_base;
    group_bytes.resize(static_cast<size_t>(groups) * (1 + 2 * kBilinearGroup));
    group_base.resize(static_cast<size_t>(groups) * 2);
    uint8_t* near = group_bytes.data();
    uint8_t* idx0 = near + groups;
    uint8_t* idx1 = idx0 + static_cast<size_t>(groups) * kBilinearGroup;
    constexpr int kHalf = kBilinearGroup / 2;
    for (int g = 0; g < groups; ++g) {
        bool ok = true;
        for (int h = 0; h < 2; ++h) {
            const int first = g * kBilinearGroup + h * kHalf;
            group_base[2 * g + h] = xs[first];
            for (int k = first; k < first + kHalf; ++k) {
                const int off = xs[k] - xs[first];  // columns never go back
                const int next = fxs[k] ? off + 1 : off;
                ok = ok && next < 16;
                idx0[k] = static_cast<uint8_t>(off & 15);
                idx1[k] = static_cast<uint8_t>(next & 15);
            }
        }
        near[g] = ok;
    }
    // Wider alpha reads stay inside the spare rows when a row holds at least 4 bytes.
    BilinearColumns cols{xs, fxs, padded, src_alpha.width >= 4};
    cols.first = xs[0];
    cols.last = xs[padded - 1] + 1;
    cols.near = near;
    cols.base = group_base.data();
    cols.idx0 = idx0;
    cols.idx1 = idx1;
    SampledRow rows[2];
    int row_y[2] = {-1, -1};
    uint16_t* planes = scratch.data() + padded;
    for (int r = 0; r < 2; ++r) {
        uint16_t* base = planes + static_cast<size_t>(r) * 5 * padded;
        rows[r] = SampledRow{{base, base + padded, base + 2 * padded}, base + 3 * padded, base + 4 * padded};
    }
    // The slot holding source row y, sampling it into a slot not holding `keep` if needed.
    auto sampled = [&](int y, int keep) -> const SampledRow& {
        for (int r = 0; r < 2; ++r)
            if (row_y[r] == y) return rows[r];
        const int r = row_y[0] == keep ? 1 : 0;
        ops.sample_row(src.Row(y), src_alpha.Row(y), cols, rows[r]);
        row_y[r] = y;
        return rows[r];
    };
    for (int j = j0; j < j1; ++j) {
        const uint64_t py = step_y * static_cast<uint64_t>(j);
        const int Y = job.sy + static_cast<int>(py >> 16);
        const int fy = static_cast<int>((py >> 8) & 0xFF);
        const SampledRow& top = sampled(Y, Y + 1);
        // With no row fraction the row below is weighted 0: any sampled row gives its bits.
        const SampledRow& bottom = fy == 0 ? top : sampled(Y + 1, Y);
        const int out_y = job.y + j;
        uint8_t* drow = dst.Row(out_y) + static_cast<intptr_t>(job.x + i0) * bpp;
        uint8_t* darow = accumulate ? dst_alpha.Row(out_y) + job.x + i0 : nullptr;
        ops.blend_row(drow, darow, top, bottom, fy, n, O);
    }
}

}  // namespace

bool BilinearBlend(const PixelView& dst, const PlaneView& dst_alpha, const PixelView& src, const PlaneView& src_alpha,
                   const BilinearJob& job, SimdLevel level) {
    if (job.dw <= 0 || job.dh <= 0 || job.sw <= 0 || job.sh <= 0) return false;
    // The part of the destination rectangle inside the destination, as offsets into it.
    const int64_t i0 = std::max<int64_t>(0, -int64_t{job.x});
    const int64_t j0 = std::max<int64_t>(0, -int64_t{job.y});
    const int64_t i1 = std::min<int64_t>(job.dw, int64_t{dst.width} - job.x);
    const int64_t j1 = std::min<int64_t>(job.dh, int64_t{dst.height} - job.y);
    if (i1 <= i0 || j1 <= j0) return false;
    const int a = static_cast<int>(i0), b = static_cast<int>(i1);
    const int c = static_cast<int>(j0), d = static_cast<int>(j1);
    const SimdLevel code = CodeLevel(level);
    if (code != SimdLevel::Plain) {
        RunVector(dst, dst_alpha, src, src_alpha, job, a, b, c, d, code);
        return true;
    }
    switch (dst.Bpp()) {
    case 2: Run<2>(dst, dst_alpha, src, src_alpha, job, a, b, c, d); break;
    case 3: Run<3>(dst, dst_alpha, src, src_alpha, job, a, b, c, d); break;
    default: Run<4>(dst, dst_alpha, src, src_alpha, job, a, b, c, d); break;
    }
    return true;
}

}  // namespace engine::blit
