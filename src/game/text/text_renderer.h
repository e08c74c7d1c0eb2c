// The glyph renderer: turns Shift-JIS text into pixels on a surface, character by
// character, with one current font (face, size, weight, angle), colour, pen position and
// style. Plain, smooth (supersampled), edged and outlined text, and for the message window
// the same written with correct alpha into a text layer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "engine/platform/fonts/fonts.h"
#include "game/text/glyph_image.h"

namespace game {

class CTextRenderer {
public:
    /// One character of a text and where its box starts.
    struct Character {
        uint16_t code = 0;  ///< a single byte, or (lead << 8) | trail
        int x = 0;          ///< left edge of the character box
    };

    /// Sets the defaults: face "ＭＳ ゴシック", character width 20, font height 20, weight 400,
    /// angle 0, colour white, pen (0, 0), style 0. Nothing is drawn before `Init`.
    CTextRenderer();
    ~CTextRenderer();
    CTextRenderer(const CTextRenderer&) = delete;
    CTextRenderer& operator=(const CTextRenderer&) = delete;

    /// Takes the face lists of `fonts` (horizontal and "@" vertical, same order), makes the
    /// work images and sets the defaults. `fonts` is not owned and must outlive the renderer;
    /// with null the lists stay empty and every draw draws nothing.
    void Init(platform::Fonts* fonts);

    /// Face name in CP932, cut to 255 bytes (never inside a double-byte character).
    void SetFace(std::string_view name);
    /// Advance of a double-byte character (a single-byte one advances half of it) and the
    /// font's cell height, both in pixels; negative values become 0.
    void SetSize(int char_width, int font_height);
    /// n < 0 gives weight 0, else min(n, 10) x 100.
    void SetWeight(int n);
    /// Degrees; stored in tenths. 270 is vertical writing.
    void SetAngle(int n);
    /// Each channel clamped to 0..255.
    void SetColor(int red, int green, int blue);
    /// Top-left of the first character box, in surface pixels.
    void SetPosition(int x, int y);
    /// 0 plain, 2 smooth, 3 edged, 4 outlined; 1 and 5 draw nothing. false (and no change)
    /// outside 0..5.
    bool SetStyle(int style);

    /// Draws on any surface (colour only; the alpha plane is untouched), clipped to it.
    /// Always true. The pen position and the colour stay as they were.
    bool DrawText(engine::CDirectDrawSurface& surface, std::string_view text);
    /// The message window's entry: false and nothing drawn when the character box at the pen
    /// (character width x font height) does not fit inside the surface with a pixel to
    /// spare; at a font height of 12 or less the style is taken as 0. Writes alpha too.
    bool DrawMessageText(engine::CDirectDrawSurface& surface, std::string_view text);

    /// Index of the first horizontal face of exactly that name; 0 when there is none.
    int FindFace(std::string_view name) const;
    /// The face name at `index` of the horizontal or the vertical list; null outside it.
    const std::string* GetFaceName(int index, bool vertical) const;
    int GetFaceCount(bool vertical) const;

    /// The characters of `text` (up to its end or a NUL byte): a lead byte and its trail
    /// byte are one character, any other byte one; a double-byte character advances
    /// `char_width`, a single-byte one char_width / 2.
    static std::vector<Character> SplitText(std::string_view text, int pen_x, int char_width);

    const std::string& GetFace() const { return m_strFace; }
    int GetCharWidth() const { return m_nCharWidth; }
    int GetFontHeight() const { return m_nFontHeight; }
    int GetWeight() const { return m_nWeight; }
    int GetAngle() const { return m_nAngle; }
    int GetRed() const { return m_nRed; }
    int GetGreen() const { return m_nGreen; }
    int GetBlue() const { return m_nBlue; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int GetStyle() const { return m_nStyle; }

private:
    void SetDefaults();
    /// Draws every character with the routine of the entry and style.
    void DrawCharacters(engine::CDirectDrawSurface& surface, std::string_view text, bool message, int style);

    platform::Fonts* m_pFonts = nullptr;
    std::vector<std::string> m_HorizontalFaces;
    std::vector<std::string> m_VerticalFaces;
    std::unique_ptr<GlyphImage> m_pGlyph;  // the glyph of the character being drawn
    std::unique_ptr<GlyphImage> m_pMarks;  // its ring marks (outline styles)

    std::string m_strFace;
    int m_nCharWidth = 20;
    int m_nFontHeight = 20;
    int m_nWeight = 400;
    int m_nAngle = 0;
    int m_nRed = 255, m_nGreen = 255, m_nBlue = 255;
    int m_nX = 0, m_nY = 0;
    int m_nStyle = 0;
};

}  // namespace game
