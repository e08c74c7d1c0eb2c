// Fixtures of the message tests: a font service whose every glyph fills its whole cell, BMP
// files made in code, and a picture reader over a map of names to bytes.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "engine/graphics/image_source.h"
#include "engine/platform/cp932.h"
#include "engine/platform/fonts/fonts.h"
#include "game/message/message_page.h"

namespace game::message_testing {

/// Every character is a solid block of the cell's height, as wide as it is high (half as wide
/// for a single-byte character).
class BlockFonts final : public platform::Fonts {
public:
    BlockFonts() : m_h{"Block"}, m_v{"@Block"} {}
    const std::vector<std::string>& HorizontalFaces() const override { return m_h; }
    const std::vector<std::string>& VerticalFaces() const override { return m_v; }
    const platform::GlyphBitmap* RasterizeGlyph(const platform::GlyphRequest& r) override {
        const int h = r.height;
        const int w = r.code > 0xFF ? h : h / 2;
        m_glyph = {};
        m_glyph.width = w;
        m_glyph.height = h;
        m_glyph.bits.assign(static_cast<size_t>(w) * h, 1);
        return &m_glyph;
    }

private:
    std::vector<std::string> m_h, m_v;
    platform::GlyphBitmap m_glyph;
};

/// A 24-bit bottom-up BMP of w x h pixels (0xRRGGBB, top-down); with `alpha` the 32-bit form
/// carrying that alpha in every pixel.
inline std::vector<uint8_t> Bmp(int w, int h, const std::vector<uint32_t>& rgb, int alpha = -1) {
    const int bpp = alpha >= 0 ? 4 : 3;
    const uint32_t stride = (static_cast<uint32_t>(w) * bpp + 3) & ~3u;
    std::vector<uint8_t> b(54 + stride * h, 0);
    auto le32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    le32(2, static_cast<uint32_t>(b.size()));
    le32(10, 54);  // pixels follow the two headers
    le32(14, 40);  // BITMAPINFOHEADER
    le32(18, static_cast<uint32_t>(w));
    le32(22, static_cast<uint32_t>(h));
    b[26] = 1;  // planes
    b[28] = static_cast<uint8_t>(bpp * 8);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = &b[54 + stride * static_cast<uint32_t>(h - 1 - y)];
        for (int x = 0; x < w; ++x) {
            const uint32_t p = rgb[static_cast<size_t>(y) * w + x];
            row[x * bpp] = static_cast<uint8_t>(p);
            row[x * bpp + 1] = static_cast<uint8_t>(p >> 8);
            row[x * bpp + 2] = static_cast<uint8_t>(p >> 16);
            if (bpp == 4) row[x * bpp + 3] = static_cast<uint8_t>(alpha);
        }
    }
    return b;
}

inline std::vector<uint8_t> SolidBmp(int w, int h, uint32_t rgb, int alpha = -1) {
    return Bmp(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, rgb), alpha);
}

/// Installs a picture reader over `files` (names in UTF-8) for the lifetime of the object.
class PictureFiles {
public:
    PictureFiles() {
        engine::SetResourceReader([this](const std::string& name, int) -> std::optional<std::vector<uint8_t>> {
            auto it = files.find(platform::Cp932ToUtf8(name));
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
    }
    ~PictureFiles() { engine::SetResourceReader({}); }
    std::map<std::string, std::vector<uint8_t>> files;
};

/// UTF-8 to the CP932 the game speaks.
inline std::string Sj(const char* utf8) { return platform::Utf8ToCp932(utf8); }

/// The characters of the visible cells of a page, as UTF-8.
inline std::string CellsUtf8(const MessagePage& page) {
    std::string cp932;
    for (int i = 0; i < page.cell_count; ++i) {
        const int kind = page.cells[i].kind;
        if (kind == 0 || kind == 1) cp932 += page.cells[i].text;
    }
    return platform::Cp932ToUtf8(cp932);
}

}  // namespace game::message_testing
