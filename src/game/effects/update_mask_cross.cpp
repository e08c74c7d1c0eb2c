// The mask cross-fade.
#include "game/effects/update_mask_cross.h"

#include <cstring>

#include "base/log.h"

namespace game {
namespace {

// What a mask byte shows at the current threshold: the first picture, the second, or a mix
// with the first one's weight.
struct Choice {
    // The weight is read for Mix alone; the other two kinds copy the pixel and leave it 0.
    enum Kind : uint8_t { First, Second, Mix } kind;
    int weight;
};

// One pixel of the format: its channels widened to 8 bits and narrowed back.
template <int R, int G, int B, int RShift, int GShift>
struct Packed16 {
    // w is the share of a out of 255, and b gets the rest. The weights add up to 255 but the shift
    // divides by 256, so mixes round down: two red values of 31 widen to 248, give 63240 >> 8 =
    // 247 and narrow to 30.
    static uint16_t Mix(uint16_t a, uint16_t b, int w) {
        auto ch = [&](int shift, int bits) {
            const int mask = (1 << bits) - 1, widen = 8 - bits;
            const int ca = ((a >> shift) & mask) << widen, cb = ((b >> shift) & mask) << widen;
            // The shifts run left to right: the low bits are dropped before the channel moves into
            // place, so nothing spills into its neighbour.
            return ((ca * w + cb * (255 - w)) >> 8) >> widen << shift;
        };
        return static_cast<uint16_t>(ch(RShift, R) | ch(GShift, G) | ch(0, B));
    }
};
using P565 = Packed16<5, 6, 5, 11, 5>;
using P555 = Packed16<5, 5, 5, 10, 5>;

// Row addresses are fetched anew for each line, so the three surfaces may differ in pitch. Bit 15
// of a 555 pixel is copied with a whole pixel but comes out 0 in a mix.
template <class P>
void Rows16(engine::CDirectDrawSurface& dst, engine::CDirectDrawSurface& a, engine::CDirectDrawSurface& b,
            const engine::CAlphaPlane& mask, const Choice* choice) {
    for (int y = 0; y < kScreenHeight; ++y) {
        auto* out = reinterpret_cast<uint16_t*>(dst.GetRowAddress(y));
        const auto* pa = reinterpret_cast<const uint16_t*>(a.GetRowAddress(y));
        const auto* pb = reinterpret_cast<const uint16_t*>(b.GetRowAddress(y));
        const uint8_t* m = mask.GetRow(y);
        for (int x = 0; x < kScreenWidth; ++x) {
            const Choice& c = choice[m[x]];
            out[x] = c.kind == Choice::First    ? pa[x]
                     : c.kind == Choice::Second ? pb[x]
                                                : P::Mix(pa[x], pb[x], c.weight);
        }
    }
}

// 888 and 8888: every colour byte mixes; the fourth byte of 8888 carries no colour and comes
// with the second picture.
template <int Bpp>
void RowsWide(engine::CDirectDrawSurface& dst, engine::CDirectDrawSurface& a, engine::CDirectDrawSurface& b,
              const engine::CAlphaPlane& mask, const Choice* choice) {
    for (int y = 0; y < kScreenHeight; ++y) {
        uint8_t* out = dst.GetRowAddress(y);
        const uint8_t* pa = a.GetRowAddress(y);
        const uint8_t* pb = b.GetRowAddress(y);
        const uint8_t* m = mask.GetRow(y);
        for (int x = 0; x < kScreenWidth; ++x, out += Bpp, pa += Bpp, pb += Bpp) {
            const Choice& c = choice[m[x]];
            if (c.kind == Choice::First) {
                std::memcpy(out, pa, Bpp);
            } else if (c.kind == Choice::Second) {
                std::memcpy(out, pb, Bpp);
            } else {
                for (int i = 0; i < 3; ++i)
                    out[i] = static_cast<uint8_t>((pa[i] * c.weight + pb[i] * (255 - c.weight)) >> 8);
                // Applies to mixed pixels; a pixel taken whole from either picture keeps that
                // picture's fourth byte.
                if (Bpp == 4) out[3] = pb[3];
            }
        }
    }
}

}  // namespace

CUpdateMaskCross::CUpdateMaskCross() : TransitionTask("CUpdateMaskCross") { SetCallback(1, &CUpdateMaskCross::Step); }

int CUpdateMaskCross::Start(uint32_t duration, const engine::CAlphaPlane* mask, engine::CDirectDrawSurface* destination,
                            engine::CDirectDrawSurface* from, engine::CDirectDrawSurface* to, bool reverse,
                            Completion completion) {
    if (!AcceptSurfaces(destination, from, to)) return 0;
    if (!mask || mask->IsEmpty() || mask->GetWidth() < kScreenWidth || mask->GetHeight() < kScreenHeight) {
        LOG_WARN("effects", "CUpdateMaskCross: the mask does not cover the screen; not started");
        return 0;
    }
    m_mask = mask;
    m_reverse = reverse;
    // A zero duration counts as 1 ms, so a step at elapsed time 0 still draws a frame instead of
    // finishing at once.
    m_duration = duration ? duration : 1;
    Begin(std::move(completion));
    return 1;
}

// Decides all 256 mask values once per frame, so the pixel loops only look up a table. At
// threshold 100, bytes 0..100 take the second picture, 101..107 mix with first-picture weights
// 36..252, and 108 and up take the first.
void CUpdateMaskCross::Draw(int c) {
    Choice choice[256];
    for (int m = 0; m < 256; ++m) {
        if (m <= c) choice[m] = {Choice::Second, 0};
        else if (m - c > 7) choice[m] = {Choice::First, 0};
        else choice[m] = {Choice::Mix, EdgeWeight(m - c)};
    }
    // Normally the old picture waits above the threshold; reversed, the new one does.
    engine::CDirectDrawSurface& a = m_reverse ? *m_to : *m_from;
    // With the roles swapped and the threshold at 155, a mask byte of 200 already shows the new
    // picture, while one of 100 still shows the old.
    engine::CDirectDrawSurface& b = m_reverse ? *m_from : *m_to;
    switch (m_dst->GetPixelFormatCode()) {
    case engine::PixelFormatCode::Rgb565: Rows16<P565>(*m_dst, a, b, *m_mask, choice); break;
    case engine::PixelFormatCode::Rgb555: Rows16<P555>(*m_dst, a, b, *m_mask, choice); break;
    case engine::PixelFormatCode::Rgb888: RowsWide<3>(*m_dst, a, b, *m_mask, choice); break;
    case engine::PixelFormatCode::Argb8888: RowsWide<4>(*m_dst, a, b, *m_mask, choice); break;
    case engine::PixelFormatCode::None: return;
    }
    // The row loops write straight into the surface memory, so the changed area has to be reported
    // here.
    m_dst->AddDirtyRect(0, 0, kScreenWidth, kScreenHeight);
}

void CUpdateMaskCross::Step() {
    const uint32_t elapsed = Elapsed();
    // The final picture is shown whole because the threshold does not get all the way: unreversed
    // it stops at 254, where mask bytes of 255 still hold some of the old picture.
    if (m_skip || elapsed >= m_duration) {
        Show(m_to);
        Finish();
        return;
    }
    // The product is taken in 64 bits, since 32 would overflow once elapsed passes about 16.8
    // million ms. Elapsed is below the duration here, so c stays in 0..254.
    const int c = static_cast<int>(uint64_t{elapsed} * 255 / m_duration);
    Draw(m_reverse ? 255 - c : c);
}

}  // namespace game
