// The glyph renderer's state, its face lists and the walk over a text's characters. Each
// character is rasterised on its own into the glyph work image (at 1x, or at twice the font
// size for the supersampled styles) and handed to the routine of the entry, style and format.
#include "game/text/text_renderer.h"

#include <algorithm>
#include <climits>

#include "engine/platform/cp932.h"
#include "game/text/text_styles.h"

namespace game {
namespace {

constexpr size_t kMaxFaceBytes = 255;
// The glyph sits this far from the work image's corner at 1x (twice that at 2x), so that
// parts of it left of or above the character box and its outline still have room.
constexpr int kMargin = 4;
constexpr int kVerticalAngle = 2700;

}  // namespace

CTextRenderer::CTextRenderer() { SetDefaults(); }
CTextRenderer::~CTextRenderer() = default;

void CTextRenderer::SetDefaults() {
    m_strFace = platform::Utf8ToCp932("ＭＳ ゴシック");
    m_nCharWidth = 20;
    m_nFontHeight = 20;
    m_nWeight = 400;
    m_nAngle = 0;
    m_nRed = m_nGreen = m_nBlue = 255;
    m_nX = m_nY = 0;
    m_nStyle = 0;
}

void CTextRenderer::Init(platform::Fonts* fonts) {
    m_pFonts = fonts;
    m_HorizontalFaces.clear();
    m_VerticalFaces.clear();
    if (fonts) {
        m_HorizontalFaces = fonts->HorizontalFaces();
        m_VerticalFaces = fonts->VerticalFaces();
    }
    m_pGlyph = std::make_unique<GlyphImage>();
    m_pMarks = std::make_unique<GlyphImage>();
    SetDefaults();
}

void CTextRenderer::SetFace(std::string_view name) {
    size_t n = 0;
    while (n < name.size() && n < kMaxFaceBytes && name[n] != '\0') {
        const size_t len = platform::IsCp932LeadByte(static_cast<uint8_t>(name[n])) ? 2 : 1;
        if (n + len > kMaxFaceBytes || n + len > name.size()) break;
        n += len;
    }
    m_strFace.assign(name.substr(0, n));
}

void CTextRenderer::SetSize(int char_width, int font_height) {
    m_nCharWidth = std::max(0, char_width);
    m_nFontHeight = std::max(0, font_height);
}

void CTextRenderer::SetWeight(int n) { m_nWeight = n < 0 ? 0 : std::min(n, 10) * 100; }

void CTextRenderer::SetAngle(int n) {
    const long long tenths = static_cast<long long>(n) * 10;
    m_nAngle = static_cast<int>(std::clamp<long long>(tenths, INT_MIN, INT_MAX));
}

void CTextRenderer::SetColor(int red, int green, int blue) {
    m_nRed = std::clamp(red, 0, 255);
    m_nGreen = std::clamp(green, 0, 255);
    m_nBlue = std::clamp(blue, 0, 255);
}

void CTextRenderer::SetPosition(int x, int y) {
    m_nX = x;
    m_nY = y;
}

bool CTextRenderer::SetStyle(int style) {
    if (style < 0 || style > 5) return false;
    m_nStyle = style;
    return true;
}

int CTextRenderer::FindFace(std::string_view name) const {
    for (size_t i = 0; i < m_HorizontalFaces.size(); ++i)
        if (m_HorizontalFaces[i] == name) return static_cast<int>(i);
    return 0;
}

const std::string* CTextRenderer::GetFaceName(int index, bool vertical) const {
    const auto& list = vertical ? m_VerticalFaces : m_HorizontalFaces;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)];
}

int CTextRenderer::GetFaceCount(bool vertical) const {
    return static_cast<int>((vertical ? m_VerticalFaces : m_HorizontalFaces).size());
}

std::vector<CTextRenderer::Character> CTextRenderer::SplitText(std::string_view text, int pen_x, int char_width) {
    std::vector<Character> out;
    long long x = pen_x;
    size_t i = 0;
    while (i < text.size() && text[i] != '\0') {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        const bool pair = platform::IsCp932LeadByte(b) && i + 1 < text.size() && text[i + 1] != '\0';
        Character c;
        c.code = pair ? static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[i + 1])) : b;
        c.x = static_cast<int>(std::clamp<long long>(x, INT_MIN, INT_MAX));
        out.push_back(c);
        x += pair ? char_width : char_width / 2;
        i += pair ? 2 : 1;
    }
    return out;
}

bool CTextRenderer::DrawText(engine::CDirectDrawSurface& surface, std::string_view text) {
    DrawCharacters(surface, text, false, m_nStyle);
    return true;
}

bool CTextRenderer::DrawMessageText(engine::CDirectDrawSurface& surface, std::string_view text) {
    const long long w = surface.HasSurface() ? surface.GetWidth() : 0;
    const long long h = surface.HasSurface() ? surface.GetHeight() : 0;
    const long long x = m_nX, y = m_nY;
    if (x < 0 || y < 0 || x >= w || y >= h || x + m_nCharWidth >= w || y + m_nFontHeight >= h) return false;
    // Small text stays crisp: supersampling would only blur it.
    DrawCharacters(surface, text, true, m_nFontHeight <= 12 ? 0 : m_nStyle);
    return true;
}

void CTextRenderer::DrawCharacters(engine::CDirectDrawSurface& surface, std::string_view text, bool message,
                                   int style) {
    if (!m_pFonts || !m_pGlyph || !surface.HasSurface()) return;
    const engine::PixelFormatCode format = surface.GetPixelFormatCode();
    const text_styles::Routine routine =
        message ? text_styles::MessageTextRoutine(style, format) : text_styles::DrawTextRoutine(style, format);
    if (!routine) return;

    text_styles::Target target;
    target.pixels = surface.Lock();
    target.pitch = surface.GetPitch();
    target.width = surface.GetWidth();
    target.height = surface.GetHeight();
    target.format = format;
    engine::CAlphaPlane& plane = surface.GetAlphaPlane();
    if (message && !plane.IsEmpty() && plane.GetWidth() >= target.width && plane.GetHeight() >= target.height) {
        target.alpha = plane.GetData();
        target.alpha_pitch = plane.GetWidth();
    }
    if (!target.pixels) return;

    const bool doubled = text_styles::IsDoubled(message, style);
    const int scale = doubled ? 2 : 1;
    platform::GlyphRequest request;
    request.face = m_strFace;
    request.height = static_cast<int>(std::min<long long>(static_cast<long long>(m_nFontHeight) * scale, INT_MAX));
    request.weight = m_nWeight;
    request.escapement = m_nAngle;
    // Vertical writing turns the glyph about its reference point into the space left of it;
    // moving the reference point right by the font height brings it back into the box.
    const int shift = m_nAngle == kVerticalAngle ? std::min(request.height, GlyphImage::kWidth) : 0;

    for (const Character& ch : SplitText(text, m_nX, m_nCharWidth)) {
        request.code = ch.code;
        const platform::GlyphBitmap* bitmap = m_pFonts->RasterizeGlyph(request);
        if (!bitmap) continue;
        m_pGlyph->Clear();
        m_pMarks->Clear();
        m_pGlyph->Place(*bitmap, kMargin * scale + shift, kMargin * scale);
        if (m_pGlyph->empty()) continue;

        text_styles::Pass pass;
        pass.glyph = m_pGlyph.get();
        pass.marks = m_pMarks.get();
        pass.ox =
            static_cast<int>(std::clamp<long long>(static_cast<long long>(ch.x) - kMargin, INT_MIN / 2, INT_MAX / 2));
        pass.oy =
            static_cast<int>(std::clamp<long long>(static_cast<long long>(m_nY) - kMargin, INT_MIN / 2, INT_MAX / 2));
        pass.red = m_nRed, pass.green = m_nGreen, pass.blue = m_nBlue;
        const GlyphImage& g = *m_pGlyph;
        if (doubled) {
            // Output pixel X reads samples 2X - 1 .. 2X + 1 of the glyph, of its ring (which
            // reaches two samples further) and of the ring's neighbours.
            pass.x0 = std::max(0, (g.left() - 3) >> 1);
            pass.y0 = std::max(0, (g.top() - 3) >> 1);
            pass.x1 = std::min(GlyphImage::kWidth / 2, ((g.right() + 2) >> 1) + 1);
            pass.y1 = std::min(GlyphImage::kHeight / 2, ((g.bottom() + 2) >> 1) + 1);
        } else if (!message && style == 3) {
            // The edged style works on a copy of the region of twice the character width plus
            // 8 by the font height plus 8 and puts it back without its outermost pixel.
            const long long region_w = 2LL * m_nCharWidth + 8, region_h = static_cast<long long>(m_nFontHeight) + 8;
            pass.x0 = std::max(1, g.left() - 1);
            pass.y0 = std::max(1, g.top() - 1);
            pass.x1 = static_cast<int>(std::min<long long>({g.right() + 1LL, region_w - 1, GlyphImage::kWidth}));
            pass.y1 = static_cast<int>(std::min<long long>({g.bottom() + 1LL, region_h - 1, GlyphImage::kHeight}));
        } else {
            pass.x0 = g.left(), pass.y0 = g.top(), pass.x1 = g.right(), pass.y1 = g.bottom();
        }
        routine(target, pass);
    }
    surface.Unlock();
}

}  // namespace game
