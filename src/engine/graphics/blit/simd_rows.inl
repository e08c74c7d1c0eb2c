// The SIMD row kernels, written once over a vector traits class V and compiled once per
// level (blend_sse2.cpp, blend_avx2.cpp). Included only inside an anonymous namespace, so
// every instance stays in its own object file with its own target options.
//
// V gives: R (register), kBytes, kFull (movemask of an all-true compare), Load, Store,
// Zero, Ones, Set16, Set8, Lo8, Hi8, Pack16, Mul16, Add16, Sub16, Srl16<n>, Sll16<n>,
// And, Or, AndNot, Eq8, Eq16, Gt16, Mask8, All64 (per 64-bit lane: all bytes true),
// Widen8 (kBytes/2 bytes to 16-bit lanes), Expand4 (kBytes/4 bytes, each to 4 bytes) and
// Expand3Row (a row of weights, each to 3 bytes, as RowOps::expand3).

template <class V>
inline typename V::R BlendBytesV(typename V::R s, typename V::R d, typename V::R w) {
    using R = typename V::R;
    const R z = V::Zero();
    const R k255 = V::Set16(255);
    const R wl = V::Lo8(w, z), wh = V::Hi8(w, z);
    const R lo = V::template Srl16<8>(V::Add16(V::Mul16(V::Lo8(s, z), wl), V::Mul16(V::Lo8(d, z), V::Sub16(k255, wl))));
    const R hi = V::template Srl16<8>(V::Add16(V::Mul16(V::Hi8(s, z), wh), V::Mul16(V::Hi8(d, z), V::Sub16(k255, wh))));
    return V::Pack16(lo, hi);
}

// One register of bytes with per-byte weights and the 8-byte block rules.
template <class V>
inline void BlendBlockRulesV(uint8_t* out, const uint8_t* s, const uint8_t* d, typename V::R w) {
    using R = typename V::R;
    const R zero_w = V::Eq8(w, V::Zero());
    const R full_w = V::Eq8(w, V::Ones());
    if (V::Mask8(zero_w) == V::kFull) {
        if (out != d) V::Store(out, V::Load(d));
        return;
    }
    if (V::Mask8(full_w) == V::kFull) {
        V::Store(out, V::Load(s));
        return;
    }
    const R sv = V::Load(s), dv = V::Load(d);
    const R mixed = BlendBytesV<V>(sv, dv, w);
    const R keep = V::All64(zero_w), take = V::All64(full_w);
    const R res = V::Or(V::AndNot(V::Or(keep, take), mixed), V::Or(V::And(keep, dv), V::And(take, sv)));
    V::Store(out, res);
}

template <class V>
void SimdBlendBytes(uint8_t* out, const uint8_t* s, const uint8_t* d, const uint8_t* w, int nbytes) {
    int i = 0;
    for (; i + V::kBytes <= nbytes; i += V::kBytes) BlendBlockRulesV<V>(out + i, s + i, d + i, V::Load(w + i));
    BlendBytesTail(out, s, d, w, i, nbytes);
}

template <class V>
void SimdBlendPx4(uint8_t* out, const uint8_t* s, const uint8_t* d, const uint8_t* w, int npix) {
    constexpr int kPix = V::kBytes / 4;
    int i = 0;
    for (; i + kPix <= npix; i += kPix) BlendBlockRulesV<V>(out + 4 * i, s + 4 * i, d + 4 * i, V::Expand4(w + i));
    // The last pixels: whole 8-byte blocks (pixel pairs), then an odd pixel by the tables.
    uint8_t rep[V::kBytes];
    const int left = npix - i;
    for (int k = 0; k < left; ++k)
        for (int b = 0; b < 4; ++b) rep[4 * k + b] = w[i + k];
    BlendBytesTail(out + 4 * i, s + 4 * i, d + 4 * i, rep, 0, 4 * left);
}

template <class V>
void SimdBlendConst(uint8_t* out, const uint8_t* s, const uint8_t* d, int g, int nbytes) {
    const typename V::R w = V::Set8(g);
    int i = 0;
    for (; i + V::kBytes <= nbytes; i += V::kBytes)
        V::Store(out + i, BlendBytesV<V>(V::Load(s + i), V::Load(d + i), w));
    BlendConstTail(out, s, d, g, i, nbytes);
}

template <class V>
void SimdBlend16Whole(uint16_t* out, const uint16_t* s, const uint16_t* d, Weight16 w, int n, bool is565) {
    using R = typename V::R;
    constexpr int kPix = V::kBytes / 2;
    const R z = V::Zero();
    const R k256 = V::Set16(256);
    const R m63 = V::Set16(63), m31 = V::Set16(31);
    const R keep = V::Set16(is565 ? 0xFFFF : 0x7FFF);
    const bool scale = w.alpha && w.opacity >= 0 && w.opacity < 256;
    const R opacity = V::Set16(scale ? w.opacity : 0);
    int i = 0;
    for (; i + kPix <= n; i += kPix) {
        R A;
        if (!w.alpha) {
            A = V::Set16(w.constant);
        } else {
            const R a = V::Widen8(w.alpha + i);
            A = V::Sub16(a, V::Gt16(a, z));  // a + 1 where a > 0
            if (scale) A = V::template Srl16<8>(V::Mul16(A, opacity));
        }
        // Weights all 0 or all 256 give d or s; 555 still loses its unused top bit there,
        // as the channel formula does, so only 565 may skip the store.
        if (V::Mask8(V::Eq16(A, z)) == V::kFull) {
            if (!is565) V::Store(out + i, V::And(V::Load(d + i), keep));
            else if (out != d) V::Store(out + i, V::Load(d + i));
            continue;
        }
        if (V::Mask8(V::Eq16(A, k256)) == V::kFull) {
            V::Store(out + i, V::And(V::Load(s + i), keep));
            continue;
        }
        const R B = V::Sub16(k256, A);
        const R sv = V::Load(s + i), dv = V::Load(d + i);
        R sr, dr, sg, dg;
        if (is565) {
            sr = V::template Srl16<11>(sv);
            dr = V::template Srl16<11>(dv);
            sg = V::And(V::template Srl16<5>(sv), m63);
            dg = V::And(V::template Srl16<5>(dv), m63);
        } else {
            sr = V::And(V::template Srl16<10>(sv), m31);
            dr = V::And(V::template Srl16<10>(dv), m31);
            sg = V::And(V::template Srl16<5>(sv), m31);
            dg = V::And(V::template Srl16<5>(dv), m31);
        }
        const R sb = V::And(sv, m31), db = V::And(dv, m31);
        const R r = V::template Srl16<8>(V::Add16(V::Mul16(sr, A), V::Mul16(dr, B)));
        const R g = V::template Srl16<8>(V::Add16(V::Mul16(sg, A), V::Mul16(dg, B)));
        const R b = V::template Srl16<8>(V::Add16(V::Mul16(sb, A), V::Mul16(db, B)));
        const R rg = is565 ? V::Or(V::template Sll16<11>(r), V::template Sll16<5>(g))
                           : V::Or(V::template Sll16<10>(r), V::template Sll16<5>(g));
        V::Store(out + i, V::Or(rg, b));
    }
}

// Whole registers, then the last pixels in a register of their own: every pixel's result
// depends on that pixel alone, so the bits are those of the scalar formula.
template <class V>
void SimdBlend16(uint16_t* out, const uint16_t* s, const uint16_t* d, Weight16 w, int n, bool is565) {
    constexpr int kPix = V::kBytes / 2;
    const int whole = n / kPix * kPix;
    SimdBlend16Whole<V>(out, s, d, w, whole, is565);
    const int left = n - whole;
    if (left == 0) return;
    alignas(32) uint16_t ts[kPix] = {}, td[kPix] = {};
    alignas(32) uint8_t ta[kPix] = {};
    std::memcpy(ts, s + whole, sizeof(uint16_t) * left);
    std::memcpy(td, d + whole, sizeof(uint16_t) * left);
    Weight16 tw = w;
    if (w.alpha) {
        std::memcpy(ta, w.alpha + whole, static_cast<size_t>(left));
        tw.alpha = ta;
    }
    SimdBlend16Whole<V>(td, ts, td, tw, kPix, is565);
    std::memcpy(out + whole, td, sizeof(uint16_t) * left);
}

template <class V>
void SimdOpacityWeights(uint8_t* out, const uint8_t* a, int n, int O) {
    using R = typename V::R;
    const R z = V::Zero();
    const R o = V::Set16(O);
    int i = 0;
    for (; i + V::kBytes <= n; i += V::kBytes) {
        const R av = V::Load(a + i);
        R lo = V::Lo8(av, z), hi = V::Hi8(av, z);
        lo = V::Sub16(lo, V::Gt16(lo, z));  // a + 1 where a > 0
        hi = V::Sub16(hi, V::Gt16(hi, z));
        // O < 256: O x A fits 16 bits. O = 256 leaves A, which the saturating pack turns
        // into min(255, A).
        if (O < 256) {
            lo = V::template Srl16<8>(V::Mul16(lo, o));
            hi = V::template Srl16<8>(V::Mul16(hi, o));
        }
        V::Store(out + i, V::Pack16(lo, hi));
    }
    OpacityWeightsScalar(out, a, i, n, O);
}

// The plain path's operations: the tables' floor(v x a / 255) and its complement computed
// in 16-bit lanes, as (x + 1 + (x >> 8)) >> 8, which is exact for every x up to 255 x 255.

template <class V>
inline typename V::R Div255V(typename V::R x) {
    return V::template Srl16<8>(V::Add16(V::Add16(x, V::Set16(1)), V::template Srl16<8>(x)));
}

// T1[w][s] + T2[w][d] = s w / 255 + d - d w / 255 (floored quotients), per 16-bit lane.
template <class V>
inline typename V::R TableBlend16V(typename V::R s, typename V::R d, typename V::R w) {
    return V::Sub16(V::Add16(Div255V<V>(V::Mul16(s, w)), d), Div255V<V>(V::Mul16(d, w)));
}

// The same per byte.
template <class V>
inline typename V::R TableBlendV(typename V::R s, typename V::R d, typename V::R w) {
    const typename V::R z = V::Zero();
    return V::Pack16(TableBlend16V<V>(V::Lo8(s, z), V::Lo8(d, z), V::Lo8(w, z)),
                     TableBlend16V<V>(V::Hi8(s, z), V::Hi8(d, z), V::Hi8(w, z)));
}

template <class V>
void TableBlendBytes(uint8_t* out, const uint8_t* s, const uint8_t* d, const uint8_t* w, int nbytes) {
    int i = 0;
    for (; i + V::kBytes <= nbytes; i += V::kBytes)
        V::Store(out + i, TableBlendV<V>(V::Load(s + i), V::Load(d + i), V::Load(w + i)));
    TableBlendTail(out, s, d, w, i, nbytes);
}

template <class V>
void TableBlendPx4(uint8_t* out, const uint8_t* s, const uint8_t* d, const uint8_t* w, int npix) {
    constexpr int kPix = V::kBytes / 4;
    int i = 0;
    for (; i + kPix <= npix; i += kPix)
        V::Store(out + 4 * i, TableBlendV<V>(V::Load(s + 4 * i), V::Load(d + 4 * i), V::Expand4(w + i)));
    for (; i < npix; ++i) {
        const uint8_t a = w[i];
        for (int k = 4 * i; k < 4 * i + 4; ++k) out[k] = static_cast<uint8_t>(T1[a][s[k]] + T2[a][d[k]]);
    }
}

template <class V>
void TableBlendConst(uint8_t* out, const uint8_t* s, const uint8_t* d, int g, int nbytes) {
    const typename V::R w = V::Set8(g);
    int i = 0;
    for (; i + V::kBytes <= nbytes; i += V::kBytes)
        V::Store(out + i, TableBlendV<V>(V::Load(s + i), V::Load(d + i), w));
    for (; i < nbytes; ++i) out[i] = static_cast<uint8_t>(T1[g][s[i]] + T2[g][d[i]]);
}

template <class V>
inline typename V::R Mix16V(typename V::R f, typename V::R t, typename V::R gf, typename V::R gt) {
    return V::template Srl16<8>(V::Add16(V::Mul16(f, gf), V::Mul16(t, gt)));
}

template <class V>
void Cross16V(uint16_t* out, const uint16_t* from, const uint16_t* to, int n, int g, bool is565) {
    using R = typename V::R;
    constexpr int kPix = V::kBytes / 2;
    const R gf = V::Set16(255 - g), gt = V::Set16(is565 ? g + 1 : g);
    const R m63 = V::Set16(63), m31 = V::Set16(31);
    int i = 0;
    for (; i + kPix <= n; i += kPix) {
        const R f = V::Load(from + i), t = V::Load(to + i);
        R res;
        if (is565) {
            const R r = Mix16V<V>(V::template Srl16<11>(f), V::template Srl16<11>(t), gf, gt);
            const R gr = Mix16V<V>(V::And(V::template Srl16<5>(f), m63), V::And(V::template Srl16<5>(t), m63), gf, gt);
            const R b = Mix16V<V>(V::And(f, m31), V::And(t, m31), gf, gt);
            res = V::Or(V::Or(V::template Sll16<11>(r), V::template Sll16<5>(gr)), b);
        } else {
            const R r = Mix16V<V>(V::And(V::template Srl16<10>(f), m31), V::And(V::template Srl16<10>(t), m31), gf, gt);
            const R gr = Mix16V<V>(V::And(V::template Srl16<5>(f), m31), V::And(V::template Srl16<5>(t), m31), gf, gt);
            const R b = Mix16V<V>(V::And(f, m31), V::And(t, m31), gf, gt);
            res = V::Or(V::Or(V::template Sll16<10>(r), V::template Sll16<5>(gr)), b);
        }
        V::Store(out + i, res);
    }
    Cross16Scalar(out, from, to, i, n, g, is565);
}

template <class V>
const RowOps& MakeRowOps() {
    static const RowOps ops = {SimdBlend16<V>,        SimdBlendBytes<V>, SimdBlendPx4<V>, SimdBlendConst<V>,
                               SimdOpacityWeights<V>, Cross16V<V>,       V::Expand3Row};
    return ops;
}

// The plain path: the 16-bit blend and the opacity weights are the same formulas on both
// paths; the byte blends follow the tables everywhere, without the block rules.
template <class V>
const RowOps& MakePlainRowOps() {
    static const RowOps ops = {SimdBlend16<V>,        TableBlendBytes<V>, TableBlendPx4<V>, TableBlendConst<V>,
                               SimdOpacityWeights<V>, Cross16V<V>,        V::Expand3Row};
    return ops;
}
