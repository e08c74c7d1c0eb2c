// The text engine of the message windows: appends text to a page with the wrap at 30
// columns and the Japanese line-break rules, lays the page out (mixed sizes share the bottom
// edge of their line, ruby rides in the gap above, vertical writing runs right to left),
// renders it into a message area and draws the characters as they appear.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "game/message/icon_table.h"
#include "game/message/message_page.h"
#include "game/resources/definition_table.h"
#include "game/task/click_points.h"
#include "game/text/text_renderer.h"

namespace game {

/// A rectangle relative to the window position.
struct CellBox {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const CellBox&) const = default;
};

class CMessageText {
public:
    static constexpr int kColumns = 30;  ///< full-width characters per line
    static constexpr int kLineGap = 4;
    static constexpr int kRubyBand = 10;  ///< also the size of ruby characters
    static constexpr int kQuality = 2;    ///< the renderer's smooth style
    static constexpr int kWeight = 10;    ///< on the renderer's 0-10 scale

    /// `renderer` is not owned and must outlive the engine.
    explicit CMessageText(CTextRenderer& renderer);
    ~CMessageText();

    /// Reads "iconlist.csv" (slot 3) again; without it the table is empty. Drops the loaded
    /// icon pictures.
    void LoadIconList(const ResourceReadFn& read);
    IconTable& GetIconTable() { return m_icons; }

    // --- filling a page -------------------------------------------------------------------
    /// Appends `len` bytes of CP932 text (stopping at a NUL) with the current size and colour,
    /// then lays the page out. Characters past the 400th cell are dropped.
    /// \returns the number of bytes taken (less than len when the page filled up).
    int AppendText(MessagePage& page, const char* text, int len);
    /// Appends the base text, then a ruby entry over its cells (ruby cut to 31 bytes).
    /// \returns 1, or 0 when the page already holds 20 ruby entries (the base text is
    /// appended all the same) or the base added no cell.
    int AppendRuby(MessagePage& page, const char* base, int base_len, const char* ruby, int ruby_len);
    /// One icon cell of the current size showing the first icon row of exactly that name; an
    /// unknown name gives a cell that draws nothing. \returns 1, or 0 on a full page.
    int AppendIcon(MessagePage& page, const char* name);
    /// Zeroes the text of the page (its settings and position stay).
    void ClearPage(MessagePage& page);
    /// Applies the line-break swaps and computes every cell's x, y and line and every line's
    /// height and first cell. Lines past the 20th are kept as line 20, which is never drawn.
    void Layout(MessagePage& page) const;

    // --- positions (the engine's current settings) ---------------------------------------
    /// The cell's box relative to the window: width the advance along the line (height in
    /// vertical writing). Empty for cells past the 20th line.
    CellBox CellRect(const MessagePage& page, int index) const;
    /// Width of line `line` in pixels (the sum of its advances).
    int LineWidth(const MessagePage& page, int line) const;
    /// Top-left of ruby character at byte offset `offset` of entry `ruby`.
    CellBox RubyCharRect(const MessagePage& page, int ruby, int offset) const;

    // --- drawing --------------------------------------------------------------------------
    /// Draws every cell into the message area: first its shadow in black at (+2, +2), then
    /// the cell in its colour, or in the read colour (0, 255, 255) when `read`. Icons are
    /// scaled to the cell size; ruby follows its first base cell. `clear` first clears the
    /// area (colour and alpha 0).
    void RenderPage(const MessagePage& page, engine::CDirectDrawSurface& area, bool read, bool clear);
    /// Draws the started cells from the message area onto `target` at window position (x, y):
    /// a cell fading in first advances one state and is drawn with alpha state x 255 / 10,
    /// all scaled by `alpha` (0-255).
    void DrawPage(MessagePage& page, engine::CDirectDrawSurface& target, int x, int y, engine::CDirectDrawSurface& area,
                  int alpha);
    /// Every cell shown. \returns 1 when some cell had not been started yet, else 0.
    int CompletePage(MessagePage& page) const;
    bool IsPageShown(const MessagePage& page) const;
    /// Starts one cell (state 1); indices outside the page do nothing.
    void StartCell(MessagePage& page, int index) const;
    /// Draws a string horizontally in the current colour at (x, y), `size` pixels, each
    /// character advancing `size` (half for single-byte ones). Used for the name plate.
    void DrawName(const char* text, int size, engine::CDirectDrawSurface& surface, int x, int y);
    /// The choice item whose cells contain (px, py) when the page lies at (ox, oy), or -1.
    int HitItem(const MessagePage& page, int px, int py, int ox, int oy) const;
    /// Adds the middle of the first cell of choice item `item` (what HitItem finds it by) at
    /// (ox, oy); nothing for an unused item or one without a cell.
    void AddItemPoint(const MessagePage& page, int item, int ox, int oy, ClickPoints& out) const;

    // --- settings -------------------------------------------------------------------------
    void SetColor(int r, int g, int b);
    void SetSize(int size) { m_size = size; }
    /// Vertical writing also turns the renderer's escapement to 270 degrees (0 otherwise).
    void SetVertical(bool on);
    /// The first installed face of that name, or the first face when none matches; in
    /// vertical writing the vertical face at the same index.
    void SetFace(const char* name);
    void SetHome(int x, int y) { m_home_x = x, m_home_y = y; }
    void SetArea(int align, int width, int height);
    /// The renderer style pages are drawn in: 2 (smooth) in the game; tests and tools may pick
    /// another of the renderer's styles.
    void SetQuality(int style) { m_quality = style; }

    int GetSize() const { return m_size; }
    bool IsVertical() const { return m_vertical; }
    int GetAlign() const { return m_align; }
    int GetAreaWidth() const { return m_area_w; }
    int GetAreaHeight() const { return m_area_h; }
    int GetHomeX() const { return m_home_x; }
    int GetHomeY() const { return m_home_y; }
    const std::string& GetFaceName() const { return m_face; }
    CTextRenderer& GetRenderer() { return m_renderer; }

private:
    /// The box of cell `index` a click hits when the page lies at (ox, oy): as wide as the
    /// character, as high as its size.
    CellBox ItemCellBox(const MessagePage& page, int index, int ox, int oy) const;
    /// Adds one cell at the end; false on a full page.
    bool AddCell(MessagePage& page, CellKind kind, const char* text, int bytes);
    void DrawCellText(const MessageCell& cell, const CellBox& box, engine::CDirectDrawSurface& area, bool read);
    void DrawRuby(const MessagePage& page, int ruby, const MessageCell& base, engine::CDirectDrawSurface& area,
                  bool read);
    void DrawIcon(const MessageCell& cell, const CellBox& box, engine::CDirectDrawSurface& area);
    void ApplyFont();
    /// The rectangle DrawPage copies for a cell: its box and the shadow beside it.
    CellBox CopyRect(const MessagePage& page, int index) const;
    void ResolveFace();

    CTextRenderer& m_renderer;
    IconTable m_icons;
    std::vector<std::unique_ptr<engine::CDirectDrawSurface>> m_icon_pictures;  // by row, loaded on first use
    std::vector<bool> m_icon_failed;

    std::string m_requested_face;
    std::string m_face;
    int m_size = 22;
    uint8_t m_r = 255, m_g = 255, m_b = 255;
    int m_home_x = 0, m_home_y = 0;
    int m_align = 0;
    int m_area_w = 800, m_area_h = 400;
    bool m_vertical = false;
    int m_quality = kQuality;
};

}  // namespace game
