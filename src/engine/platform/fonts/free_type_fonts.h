// The font service over fontconfig (the catalogue), FreeType (monochrome rasterising) and
// HarfBuzz (vertical alternates), with a glyph cache of its own.
#pragma once
#include <memory>

#include "engine/platform/fonts/font_catalog.h"
#include "engine/platform/fonts/fonts.h"

namespace platform {

class FreeTypeFonts final : public Fonts {
public:
    /// Scans the installed faces; null only when FreeType cannot start (logged).
    static std::unique_ptr<FreeTypeFonts> Create();
    ~FreeTypeFonts() override;

    const std::vector<std::string>& HorizontalFaces() const override;
    const std::vector<std::string>& VerticalFaces() const override;

    /// Glyph placement: the cell (ascent + descent of the face) is `height` pixels tall with
    /// its top at the reference point, and the baseline at the ascent's share of it, as a
    /// non-antialiased glyph of that cell height comes out. Weight 600 and above on a face
    /// without a bold design widens every stem by about a 24th of the em (at least one
    /// pixel), keeping the left edge. With a vertical ("@") face a double-byte character is
    /// the face's vertical alternate (OpenType 'vert'), upright and centred in a column of
    /// `height` pixels, laid on its side in the text frame, so that escapement 2700 shows it
    /// upright. Heights above 1024 pixels are refused.
    const GlyphBitmap* RasterizeGlyph(const GlyphRequest& request) override;

    /// The catalogue behind the lists (for resolving names in tools and tests).
    FontCatalog& catalog();

    /// With the cache off every glyph is rasterised afresh (the cache's own baseline in
    /// benchmarks, and its check in tests). On by default.
    void SetCacheEnabled(bool on);

    /// Rasterised glyphs kept; the cache is emptied when it reaches this many.
    static constexpr size_t kCacheLimit = 16384;

private:
    struct Impl;
    explicit FreeTypeFonts(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
