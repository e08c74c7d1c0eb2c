// Captions for the sample game's generated pictures.
#include "caption_text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/cp932.h"
#include "engine/platform/fonts/fonts.h"

namespace demo_builder {
namespace {

// Sets both the enlarged glyph height and the block side, so a fully set block counts 16 samples.
constexpr int kScale = 4;

// The CP932 characters of a text: one byte, or lead and trail together.
std::vector<uint16_t> Characters(std::string_view utf8) {
    const std::string s = platform::Utf8ToCp932(utf8);
    std::vector<uint16_t> out;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<uint8_t>(s[i]);
        // The gap between the two ranges, 0xA0 to 0xDF, holds the one-byte half-width katakana. A
        // lead byte that ends the string is kept as a single code.
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && i + 1 < s.size()) {
            out.push_back(static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(s[i + 1])));
            ++i;
        } else {
            out.push_back(b);
        }
    }
    return out;
}

}  // namespace

CaptionWriter::CaptionWriter() : m_fonts(platform::CreateSystemFonts()) {}
// Defined here, where Fonts is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
CaptionWriter::~CaptionWriter() = default;

int CaptionWriter::Width(std::string_view utf8, int height) {
    int w = 0;
    // Must stay the same rule as the advance in Draw, or measured captions no longer line up with
    // drawn ones. Odd heights round down: 15 gives 7.
    for (const uint16_t c : Characters(utf8)) w += c > 0xFF ? height : height / 2;
    return w;
}

void CaptionWriter::Draw(std::string_view utf8, int x, int y, int height, int weight,
                         const std::function<void(int, int, int)>& plot) {
    if (m_fonts->HorizontalFaces().empty()) return;
    const std::string face = platform::Utf8ToCp932("ＭＳ ゴシック");
    int pen = x;
    for (const uint16_t code : Characters(utf8)) {
        const int advance = code > 0xFF ? height : height / 2;
        const platform::GlyphBitmap* g = m_fonts->RasterizeGlyph({face, height * kScale, weight, 0, code});
        // A missing or blank glyph plots nothing, but the pen still moves on.
        if (g && !g->empty()) {
            // Coverage of each output pixel: the share of its 4 x 4 block the glyph sets.
            const int cw = advance + 2, ch = height + 2;
            std::vector<int> sum(static_cast<size_t>(cw) * ch, 0);
            for (int gy = 0; gy < g->height; ++gy)
                for (int gx = 0; gx < g->width; ++gx) {
                    if (!g->at(gx, gy)) continue;
                    const int px = (g->left + gx) / kScale, py = (g->top + gy) / kScale;
                    // The sign is tested before scaling because division truncates towards zero:
                    // -3 / 4 is 0 and would smear into the first column.
                    if (g->left + gx < 0 || g->top + gy < 0 || px >= cw || py >= ch) continue;
                    ++sum[static_cast<size_t>(py) * cw + px];
                }
            for (int py = 0; py < ch; ++py)
                for (int px = 0; px < cw; ++px) {
                    const int s = sum[static_cast<size_t>(py) * cw + px];
                    // Four set samples give 4 * 255 / 16 = 63. Cells overlap by two pixels, so
                    // plot may get the same pixel from two neighbouring characters.
                    if (s > 0) plot(pen + px, y + py, std::min(255, s * 255 / (kScale * kScale)));
                }
        }
        pen += advance;
    }
}

}  // namespace demo_builder
