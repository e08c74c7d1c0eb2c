// The bilinear kernels (bilinear_rows.h), written once over a vector traits class V and
// compiled once per level, like simd_rows.inl, whose Div255V they use. Besides the traits
// that file names, V gives: kShuffle (SplitChannels<F>(pixels, n, planes): n pixels to
// planes of red, green and blue bytes; Pick(plane, b0, b1, i0, i1, c0, c1): kBytes / 2 bytes
// of a plane picked twice as 16-bit lanes, the first half at b0 + i[k], the second at
// b1 + i[k], with the indexes i0 and i1 from LoadIndex),
// kGather (Gather32<scale>(base, indices): 32-bit loads at base +
// scale x index), Set32, Add32, MulHi16 (unsigned high half), Min16, Srl32<n>, Sll32<n>,
// Pack32To16 (two registers of 32-bit lanes below 32768 to one of 16-bit lanes, in order),
// Widen16Lo / Widen16Hi (16-bit lanes to 32-bit, zero-extended, in order), WidenMask16Lo /
// WidenMask16Hi (the same, sign-extended), k24 (Widen24Group / Narrow24Group: 16 24-bit
// pixels to 32-bit ones and back) and StoreNarrow8 (16-bit lanes below 256 stored
// as kBytes / 2 bytes).

template <class V>
inline typename V::R SelectV(typename V::R mask, typename V::R a, typename V::R b) {
    return V::Or(V::And(mask, a), V::AndNot(mask, b));
}

// Channel k of kBytes / 2 pixels held as 32-bit values (two registers), in 16-bit lanes.
template <class V, PixelFormat F, int K>
inline typename V::R Channel16V(typename V::R lo, typename V::R hi) {
    using L = FormatLayout<F>;
    const typename V::R max = V::Set32((1 << L::kBits[K]) - 1);
    return V::Pack32To16(V::And(V::template Srl32<L::kShift[K]>(lo), max),
                         V::And(V::template Srl32<L::kShift[K]>(hi), max));
}

// The source pixels at X and X + 1 and their alpha for kBytes / 2 columns, as 32-bit lanes
// (two registers each). Reads the bytes the pixel loop reads, and with gathers up to two
// more alpha bytes after a(X + 1) (the spare rows hold them) when `wide_alpha` is set.
template <class V, PixelFormat F>
inline void GatherColumnsV(const uint8_t* row, const uint8_t* alpha_row, const int32_t* x, bool wide_alpha,
                           typename V::R* p0, typename V::R* p1, typename V::R* a0, typename V::R* a1) {
    using R = typename V::R;
    constexpr int kN = V::kBytes / 2;
    constexpr int kBpp = FormatLayout<F>::kBpp;
    constexpr int kQ = V::kBytes / 4;  // 32-bit lanes per register
    if constexpr (V::kGather) {
        const R m8 = V::Set32(0xFF), m16 = V::Set32(0xFFFF), m24 = V::Set32(0xFFFFFF);
        for (int h = 0; h < 2; ++h) {
            const R idx = V::Load(x + h * kQ);
            if constexpr (kBpp == 4) {
                p0[h] = V::template Gather32<4>(row, idx);
                p1[h] = V::template Gather32<4>(row + 4, idx);
            } else if constexpr (kBpp == 3) {
                const R idx3 = V::Add32(idx, V::Add32(idx, idx));
                p0[h] = V::And(V::template Gather32<1>(row, idx3), m24);
                p1[h] = V::template Srl32<8>(V::template Gather32<1>(row + 2, idx3));
            } else {
                const R v = V::template Gather32<2>(row, idx);
                p0[h] = V::And(v, m16);
                p1[h] = V::template Srl32<16>(v);
            }
            if (wide_alpha) {
                const R v = V::template Gather32<1>(alpha_row, idx);
                a0[h] = V::And(v, m8);
                a1[h] = V::And(V::template Srl32<8>(v), m8);
            }
        }
        if (wide_alpha) return;
    }
    alignas(32) uint32_t s0[kN], s1[kN], t0[kN], t1[kN];
    for (int k = 0; k < kN; ++k) {
        const uint8_t* p = row + x[k] * kBpp;
        if constexpr (kBpp == 4) {
            uint64_t v;
            std::memcpy(&v, p, 8);
            s0[k] = static_cast<uint32_t>(v);
            s1[k] = static_cast<uint32_t>(v >> 32);
        } else if constexpr (kBpp == 3) {
            uint32_t v0, v1;
            std::memcpy(&v0, p, 4);
            std::memcpy(&v1, p + 2, 4);
            s0[k] = v0 & 0xFFFFFF;
            s1[k] = v1 >> 8;
        } else {
            uint32_t v;
            std::memcpy(&v, p, 4);
            s0[k] = v & 0xFFFF;
            s1[k] = v >> 16;
        }
        t0[k] = alpha_row[x[k]];
        t1[k] = alpha_row[x[k] + 1];
    }
    for (int h = 0; h < 2; ++h) {
        if (!V::kGather) {
            p0[h] = V::Load(s0 + h * kQ);
            p1[h] = V::Load(s1 + h * kQ);
        }
        a0[h] = V::Load(t0 + h * kQ);
        a1[h] = V::Load(t1 + h * kQ);
    }
}

template <class V, PixelFormat F, int K>
inline void SampleChannelV(const typename V::R* p0, const typename V::R* p1, typename V::R gx, typename V::R fx,
                           uint16_t* out) {
    const typename V::R c0 = Channel16V<V, F, K>(p0[0], p0[1]);
    const typename V::R c1 = Channel16V<V, F, K>(p1[0], p1[1]);
    V::Store(out, V::Add16(V::Mul16(c0, gx), V::Mul16(c1, fx)));
}

template <class V, PixelFormat F>
void SampleRowV(const uint8_t* row, const uint8_t* alpha_row, const BilinearColumns& cols, const SampledRow& out) {
    using R = typename V::R;
    constexpr int kN = V::kBytes / 2;
    const R k255 = V::Set16(255);
    // Levels with a byte shuffle first split the columns read into planes of channel bytes,
    // from which groups of nearby columns are picked by shuffles instead of gathers.
    [[maybe_unused]] const uint8_t* planes[4] = {};
    if constexpr (V::kShuffle) {
        thread_local std::vector<uint8_t> scratch;
        const int count = cols.last - cols.first + 1;
        const size_t stride = static_cast<size_t>(count) + 32;
        if (scratch.size() < 4 * stride) scratch.resize(4 * stride);
        uint8_t* p[4] = {scratch.data(), scratch.data() + stride, scratch.data() + 2 * stride,
                         scratch.data() + 3 * stride};
        V::template SplitChannels<F>(row + static_cast<intptr_t>(cols.first) * FormatLayout<F>::kBpp, count, p);
        std::memcpy(p[3], alpha_row + cols.first, static_cast<size_t>(count));
        for (int k = 0; k < 4; ++k) planes[k] = p[k] - cols.first;
    }
    for (int i = 0, g = 0; i < cols.padded; i += kN, ++g) {
        const R fx = V::Load(cols.fx + i);
        const R gx = V::Sub16(k255, fx);
        R al0, al1;
        if constexpr (V::kShuffle) {
            if (cols.near[g]) {
                const int b0 = cols.base[2 * g], b1 = cols.base[2 * g + 1];
                const typename V::Index i0 = V::LoadIndex(cols.idx0 + kN * g);
                const typename V::Index i1 = V::LoadIndex(cols.idx1 + kN * g);
                for (int k = 0; k < 3; ++k) {
                    R c0, c1;
                    V::Pick(planes[k], b0, b1, i0, i1, c0, c1);
                    V::Store(out.c[k] + i, V::Add16(V::Mul16(c0, gx), V::Mul16(c1, fx)));
                }
                V::Pick(planes[3], b0, b1, i0, i1, al0, al1);
                V::Store(out.a + i, V::Add16(Div255V<V>(V::Mul16(al0, gx)), Div255V<V>(V::Mul16(al1, fx))));
                V::Store(out.a0 + i, al0);
                continue;
            }
        }
        R p0[2], p1[2], a0[2], a1[2];
        GatherColumnsV<V, F>(row, alpha_row, cols.x + i, cols.wide_alpha, p0, p1, a0, a1);
        SampleChannelV<V, F, 0>(p0, p1, gx, fx, out.c[0] + i);
        SampleChannelV<V, F, 1>(p0, p1, gx, fx, out.c[1] + i);
        SampleChannelV<V, F, 2>(p0, p1, gx, fx, out.c[2] + i);
        al0 = V::Pack32To16(a0[0], a0[1]);
        al1 = V::Pack32To16(a1[0], a1[1]);
        V::Store(out.a + i, V::Add16(Div255V<V>(V::Mul16(al0, gx)), Div255V<V>(V::Mul16(al1, fx))));
        V::Store(out.a0 + i, al0);
    }
}

// One channel of the blend. t and b are the sampled sums of the rows above and below; the
// pixel loop's interpolated value v (the channel in place, with fraction bits below it) is
// rebuilt as its channel part vh and its 16 fraction bits f, so that its blend
// (v w + d (255 - w)) >> 8, taken at the channel's bits, is (vh w + d (255 - w) + (f w >> 16)) >> 8.
template <class V, int Shift, int Bits, BilinearJob::Mode Mode>
inline typename V::R BlendChannelV(typename V::R t, typename V::R b, typename V::R gy, typename V::R fy,
                                   typename V::R d, typename V::R w, typename V::R wc) {
    using R = typename V::R;
    const R m255 = V::Set16(255);
    // The upper row step of the pixel loop shifts the channel below bit 8 first.
    if constexpr (Shift < 8) {
        t = V::template Srl16<8 - Shift>(t);
        b = V::template Srl16<8 - Shift>(b);
    }
    // t gy + b fy = 256 hi + lo, and m = hi + (lo >> 8): no part overflows 16 bits. At
    // shift 0, t and b are below 256 (255 x 255 >> 8), so hi is 0.
    R m;
    const R lo = Shift == 0 ? V::Add16(V::Mul16(t, gy), V::Mul16(b, fy))
                            : V::Add16(V::Mul16(V::And(t, m255), gy), V::Mul16(V::And(b, m255), fy));
    if constexpr (Shift == 0) {
        m = V::template Srl16<8>(lo);
    } else {
        const R hi = V::Add16(V::Mul16(V::template Srl16<8>(t), gy), V::Mul16(V::template Srl16<8>(b), fy));
        m = V::Add16(hi, V::template Srl16<8>(lo));
    }
    R vh, f;
    if constexpr (Shift >= 8) {
        // v = (t gy + b fy) x 2^Shift >> 16: its low 16 - Shift bits are gone.
        vh = V::template Srl16<8>(m);
        f = V::Or(V::template Sll16<8>(m), V::And(lo, m255));
        if constexpr (Shift < 16) f = V::And(f, V::Set16(0xFFFF & ~((1 << (16 - Shift)) - 1)));
    } else {
        vh = V::template Srl16<Shift>(m);
        if constexpr (Shift > 0) f = V::template Sll16<16 - Shift>(m);
        else f = V::Zero();
    }
    if constexpr (Mode == BilinearJob::Mode::Additive) {
        // The light blend of the weighted colour: d + floor(s x (M - d) / (M + 1)).
        const R s = V::template Srl16<8>(V::Mul16(vh, w));
        const R room = V::Sub16(V::Set16((1 << Bits) - 1), d);
        return V::Add16(d, V::template Srl16<Bits>(V::Mul16(s, room)));
    } else {
        const R sum = V::Add16(V::Add16(V::Mul16(vh, w), V::Mul16(d, wc)), V::MulHi16(f, w));
        return V::template Srl16<8>(sum);
    }
}

// Red, green and blue in 32-bit lanes joined into 24-bit pixels over `top` (the kept byte).
template <class V>
inline typename V::R JoinV(typename V::R r, typename V::R g, typename V::R b, typename V::R top) {
    return V::Or(V::Or(top, V::template Sll32<16>(r)), V::Or(V::template Sll32<8>(g), b));
}

// kBytes / 2 destination pixels; dst holds 32-bit pixels for 24- and 32-bit formats.
template <class V, PixelFormat F, BilinearJob::Mode Mode>
inline void BlendGroupV(uint8_t* dst, uint8_t* dst_alpha, const SampledRow& top, const SampledRow& bottom, int i,
                        typename V::R gy, typename V::R fy, int O) {
    using R = typename V::R;
    using L = FormatLayout<F>;
    const R z = V::Zero();
    const R k255 = V::Set16(255);
    const R a = V::Add16(Div255V<V>(V::Mul16(V::Load(top.a + i), gy)), Div255V<V>(V::Mul16(V::Load(bottom.a + i), fy)));
    const R skip = V::Eq16(V::Load(top.a0 + i), z);
    R w = a;
    if constexpr (Mode != BilinearJob::Mode::Alpha) {
        const R A = V::Sub16(a, V::Gt16(a, z));  // a + 1 where a > 0
        w = O == 256 ? V::Min16(A, k255) : V::template Srl16<8>(V::Mul16(A, V::Set16(O)));
    }
    const R wc = V::Sub16(k255, w);
    R d[3];
    R d_lo = z, d_hi = z, dv = z;
    if constexpr (L::kBpp == 2) {
        dv = V::Load(dst);
        const R m31 = V::Set16(31);
        d[0] = F == PixelFormat::Rgb565 ? V::template Srl16<11>(dv) : V::And(V::template Srl16<10>(dv), m31);
        d[1] = V::And(V::template Srl16<5>(dv), V::Set16((1 << L::kBits[1]) - 1));
        d[2] = V::And(dv, m31);
    } else {
        const uint32_t* p = reinterpret_cast<const uint32_t*>(dst);
        d_lo = V::Load(p);
        d_hi = V::Load(p + V::kBytes / 4);
        d[0] = Channel16V<V, F, 0>(d_lo, d_hi);
        d[1] = Channel16V<V, F, 1>(d_lo, d_hi);
        d[2] = Channel16V<V, F, 2>(d_lo, d_hi);
    }
    R res[3];
    res[0] = BlendChannelV<V, L::kShift[0], L::kBits[0], Mode>(V::Load(top.c[0] + i), V::Load(bottom.c[0] + i), gy, fy,
                                                               d[0], w, wc);
    res[1] = BlendChannelV<V, L::kShift[1], L::kBits[1], Mode>(V::Load(top.c[1] + i), V::Load(bottom.c[1] + i), gy, fy,
                                                               d[1], w, wc);
    res[2] = BlendChannelV<V, L::kShift[2], L::kBits[2], Mode>(V::Load(top.c[2] + i), V::Load(bottom.c[2] + i), gy, fy,
                                                               d[2], w, wc);
    if constexpr (L::kBpp == 2) {
        const R out = V::Or(V::Or(V::template Sll16<L::kShift[0]>(res[0]), V::template Sll16<5>(res[1])), res[2]);
        V::Store(dst, SelectV<V>(skip, dv, out));
    } else {
        const R keep = V::Set32(F == PixelFormat::Argb8888 ? static_cast<int>(0xFF000000u) : 0);
        const R lo = JoinV<V>(V::Widen16Lo(res[0]), V::Widen16Lo(res[1]), V::Widen16Lo(res[2]), V::And(d_lo, keep));
        const R hi = JoinV<V>(V::Widen16Hi(res[0]), V::Widen16Hi(res[1]), V::Widen16Hi(res[2]), V::And(d_hi, keep));
        uint32_t* p = reinterpret_cast<uint32_t*>(dst);
        V::Store(p, SelectV<V>(V::WidenMask16Lo(skip), d_lo, lo));
        V::Store(p + V::kBytes / 4, SelectV<V>(V::WidenMask16Hi(skip), d_hi, hi));
    }
    if (dst_alpha) {
        const R old = V::Widen8(dst_alpha);
        const R sum = V::Min16(V::Add16(old, a), k255);
        V::StoreNarrow8(dst_alpha, SelectV<V>(skip, old, sum));
    }
}

// 24-bit pixels to 32-bit ones and back: 4-byte moves for all but the last pixel.
inline void Widen24(uint32_t* out, const uint8_t* p, int m) {
    for (int k = 0; k + 1 < m; ++k) {
        std::memcpy(out + k, p + 3 * k, 4);
        out[k] &= 0xFFFFFF;
    }
    if (m > 0) out[m - 1] = static_cast<uint32_t>(p[3 * m - 3] | p[3 * m - 2] << 8 | p[3 * m - 1] << 16);
}

inline void Narrow24(uint8_t* p, const uint32_t* in, int m) {
    for (int k = 0; k + 1 < m; ++k) std::memcpy(p + 3 * k, in + k, 4);  // the next pixel rewrites byte 4
    if (m > 0) std::memcpy(p + 3 * m - 3, in + m - 1, 3);
}

// One group of m (up to kBytes / 2) destination pixels at d; 24-bit pixels and short groups
// are worked on in a staging group of their own.
template <class V, PixelFormat F, BilinearJob::Mode Mode>
inline void BlendStagedGroupV(uint8_t* d, uint8_t* da, int m, const SampledRow& top, const SampledRow& bottom, int i,
                              typename V::R gy, typename V::R fy, int O) {
    constexpr int kN = V::kBytes / 2;
    constexpr int kBpp = FormatLayout<F>::kBpp;
    if (kBpp != 3 && m == kN) {
        BlendGroupV<V, F, Mode>(d, da, top, bottom, i, gy, fy, O);
        return;
    }
    alignas(32) uint32_t pixels[kN];
    alignas(32) uint8_t alpha[kN];
    [[maybe_unused]] const bool whole24 = V::k24 && m == kN;
    if constexpr (kBpp == 3) {
        if (whole24) V::Widen24Group(pixels, d);
        else Widen24(pixels, d, m);
    } else std::memcpy(pixels, d, static_cast<size_t>(m) * kBpp);
    if (da) std::memcpy(alpha, da, static_cast<size_t>(m));
    BlendGroupV<V, F, Mode>(reinterpret_cast<uint8_t*>(pixels), da ? alpha : nullptr, top, bottom, i, gy, fy, O);
    if constexpr (kBpp == 3) {
        if (whole24) V::Narrow24Group(d, pixels);
        else Narrow24(d, pixels, m);
    } else {
        std::memcpy(d, pixels, static_cast<size_t>(m) * kBpp);
    }
    if (da) std::memcpy(da, alpha, static_cast<size_t>(m));
}

template <class V, PixelFormat F, BilinearJob::Mode Mode>
void BlendRowV(uint8_t* dst, uint8_t* dst_alpha, const SampledRow& top, const SampledRow& bottom, int fy, int n,
               int O) {
    constexpr int kN = V::kBytes / 2;
    constexpr int kBpp = FormatLayout<F>::kBpp;
    const typename V::R fyv = V::Set16(fy), gyv = V::Set16(255 - fy);
    for (int i = 0; i < n; i += kN) {
        // A group whose top-left alpha is 0 throughout leaves every pixel alone.
        if (V::Mask8(V::Eq16(V::Load(top.a0 + i), V::Zero())) == V::kFull) continue;
        BlendStagedGroupV<V, F, Mode>(dst + i * kBpp, dst_alpha ? dst_alpha + i : nullptr, n - i < kN ? n - i : kN, top,
                                      bottom, i, gyv, fyv, O);
    }
}

// At 1:1 every fraction is 0: a sampled row is each channel times 255 and the alpha itself,
// and the row below is weighted 0. So the groups are sampled straight from the source row.
template <class V, PixelFormat F, BilinearJob::Mode Mode>
void BlendRowDirectV(uint8_t* dst, uint8_t* dst_alpha, const uint8_t* src, const uint8_t* src_alpha, int n, int O) {
    using R = typename V::R;
    using L = FormatLayout<F>;
    constexpr int kN = V::kBytes / 2;
    constexpr int kQ = V::kBytes / 4;
    const R k255 = V::Set16(255), z = V::Zero();
    alignas(32) uint16_t c[3][kN];
    alignas(32) uint16_t a[kN];
    alignas(32) uint32_t pixels[kN];
    alignas(32) uint8_t alpha[kN] = {};
    const SampledRow row{{c[0], c[1], c[2]}, a, a};
    for (int i = 0; i < n; i += kN) {
        const int m = n - i < kN ? n - i : kN;
        const uint8_t* ap = src_alpha + i;
        if (m < kN) {
            std::memset(alpha, 0, sizeof alpha);
            std::memcpy(alpha, ap, static_cast<size_t>(m));
            ap = alpha;
        }
        const R av = V::Widen8(ap);
        if (V::Mask8(V::Eq16(av, z)) == V::kFull) continue;
        V::Store(a, av);
        const uint8_t* sp = src + i * L::kBpp;
        if (L::kBpp == 3 || m < kN) {
            if constexpr (L::kBpp == 3) {
                if (V::k24 && m == kN) V::Widen24Group(pixels, sp);
                else Widen24(pixels, sp, m);
            } else std::memcpy(pixels, sp, static_cast<size_t>(m) * L::kBpp);
            sp = reinterpret_cast<const uint8_t*>(pixels);
        }
        R ch[3];
        if constexpr (L::kBpp == 2) {
            const R v = V::Load(sp);
            const R m31 = V::Set16(31);
            ch[0] = F == PixelFormat::Rgb565 ? V::template Srl16<11>(v) : V::And(V::template Srl16<10>(v), m31);
            ch[1] = V::And(V::template Srl16<5>(v), V::Set16((1 << L::kBits[1]) - 1));
            ch[2] = V::And(v, m31);
        } else {
            const uint32_t* p = reinterpret_cast<const uint32_t*>(sp);
            const R lo = V::Load(p), hi = V::Load(p + kQ);
            ch[0] = Channel16V<V, F, 0>(lo, hi);
            ch[1] = Channel16V<V, F, 1>(lo, hi);
            ch[2] = Channel16V<V, F, 2>(lo, hi);
        }
        for (int k = 0; k < 3; ++k) V::Store(c[k], V::Mul16(ch[k], k255));
        BlendStagedGroupV<V, F, Mode>(dst + i * L::kBpp, dst_alpha ? dst_alpha + i : nullptr, m, row, row, 0, k255, z,
                                      O);
    }
}

template <class V, PixelFormat F>
const BilinearOps& BilinearOpsOf(BilinearJob::Mode mode) {
    using M = BilinearJob::Mode;
    static const BilinearOps alpha = {SampleRowV<V, F>, BlendRowV<V, F, M::Alpha>, BlendRowDirectV<V, F, M::Alpha>};
    static const BilinearOps weighted = {SampleRowV<V, F>, BlendRowV<V, F, M::Weighted>,
                                         BlendRowDirectV<V, F, M::Weighted>};
    static const BilinearOps additive = {SampleRowV<V, F>, BlendRowV<V, F, M::Additive>,
                                         BlendRowDirectV<V, F, M::Additive>};
    return mode == M::Alpha ? alpha : mode == M::Weighted ? weighted : additive;
}

template <class V>
const BilinearOps& MakeBilinearOps(PixelFormat format, BilinearJob::Mode mode) {
    switch (format) {
    case PixelFormat::Rgb565: return BilinearOpsOf<V, PixelFormat::Rgb565>(mode);
    case PixelFormat::Rgb555: return BilinearOpsOf<V, PixelFormat::Rgb555>(mode);
    case PixelFormat::Rgb888: return BilinearOpsOf<V, PixelFormat::Rgb888>(mode);
    case PixelFormat::Argb8888: break;
    }
    return BilinearOpsOf<V, PixelFormat::Argb8888>(mode);
}
