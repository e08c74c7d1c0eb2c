// The plain row kernels as they are defined, one pixel or byte at a time through the tables
// (the reference for their vector code), and the table of row operations for each level.
#include "engine/graphics/blit/blend_rows.h"

namespace engine::blit {

const RowOps& RowOpsSse2();
const RowOps& RowOpsAvx2();
const RowOps& PlainRowOpsSse2();
const RowOps& PlainRowOpsAvx2();

namespace {

void PlainBlend16(uint16_t* out, const uint16_t* s, const uint16_t* d, Weight16 w, int n, bool is565) {
    const uint16_t keep = is565 ? 0xFFFF : 0x7FFF;
    for (int i = 0; i < n; ++i) {
        const int A = Weight16At(w, i);
        // A = 0 and A = 256 give d and s, so they need no arithmetic; 555 still loses the
        // unused top bit, as the channel formula does.
        if (A == 0) {
            out[i] = d[i] & keep;
        } else if (A == 256) {
            out[i] = s[i] & keep;
        } else {
            out[i] = is565 ? Blend565(s[i], d[i], A) : Blend555(s[i], d[i], A);
        }
    }
}

void PlainBlendBytes(uint8_t* out, const uint8_t* s, const uint8_t* d, const uint8_t* w, int nbytes) {
    TableBlendTail(out, s, d, w, 0, nbytes);
}

void PlainBlendPx4(uint8_t* out, const uint8_t* s, const uint8_t* d, const uint8_t* w, int npix) {
    for (int i = 0; i < npix; ++i) {
        const int a = w[i];
        uint8_t* o = out + 4 * i;
        const uint8_t* sp = s + 4 * i;
        const uint8_t* dp = d + 4 * i;
        // T1[0] is all 0 and T2[0][v] = v; T1[255][v] = v and T2[255] is all 0.
        if (a == 0) {
            if (o != dp)
                for (int k = 0; k < 4; ++k) o[k] = dp[k];
            continue;
        }
        if (a == 255) {
            for (int k = 0; k < 4; ++k) o[k] = sp[k];
            continue;
        }
        const uint8_t* t1 = T1[a];
        const uint8_t* t2 = T2[a];
        for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>(t1[sp[k]] + t2[dp[k]]);
    }
}

void PlainBlendConst(uint8_t* out, const uint8_t* s, const uint8_t* d, int g, int nbytes) {
    const uint8_t* t1 = T1[g];
    const uint8_t* t2 = T2[g];
    for (int i = 0; i < nbytes; ++i) out[i] = static_cast<uint8_t>(t1[s[i]] + t2[d[i]]);
}

void PlainOpacityWeights(uint8_t* out, const uint8_t* a, int n, int O) { OpacityWeightsScalar(out, a, 0, n, O); }

void PlainCross16(uint16_t* out, const uint16_t* from, const uint16_t* to, int n, int g, bool is565) {
    Cross16Scalar(out, from, to, 0, n, g, is565);
}

void PlainExpand3(uint8_t* out, const uint8_t* w, int n) { Expand3Scalar(out, w, 0, n); }

const RowOps kPlainOps = {PlainBlend16,        PlainBlendBytes, PlainBlendPx4, PlainBlendConst,
                          PlainOpacityWeights, PlainCross16,    PlainExpand3};

}  // namespace

const RowOps& RowOpsFor(SimdLevel level) {
    switch (level) {
    case SimdLevel::Plain:
        if (CurrentKernelCode() == KernelCode::Scalar) return kPlainOps;
        return VectorLevel() == SimdLevel::Avx2 ? PlainRowOpsAvx2() : PlainRowOpsSse2();
    case SimdLevel::Avx2:
        if (SimdLevelSupported(SimdLevel::Avx2)) return RowOpsAvx2();
        return RowOpsSse2();
    case SimdLevel::Sse2: return RowOpsSse2();
    }
    return kPlainOps;
}

}  // namespace engine::blit
