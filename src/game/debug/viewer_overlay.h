// The viewers' overlay: the lines of the shown viewers drawn over the game's picture in a
// fixed-width face, into the back buffer for the present step alone. The pixels under it are
// put back as soon as the frame is shown, so no surface the game reads back (a screen's
// captured background, a transition's source, the next frame's composition) ever holds it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "engine/task/task_manager.h"
#include "game/text/text_renderer.h"

namespace game {

/// One line of the overlay.
struct OverlayLine {
    std::string text;  ///< CP932
    uint8_t red = 255, green = 255, blue = 255;
    int level = -1;  ///< 0..100: a level bar drawn after the text; -1: none

    bool operator==(const OverlayLine&) const = default;
};

class CViewerOverlay final : public engine::CTask {
public:
    /// Pass 0, after every other task's update and right before the present step, which has the
    /// priority above. The panic screen shares this priority but draws in pass 1.
    static constexpr uint32_t kPriority = engine::kPriorityPresent - 1;
    /// The part that puts the pixels back: first in pass 1, before anything draws the next frame.
    static constexpr uint32_t kRestorePriority = 0;

    static constexpr int kCharWidth = 12;  ///< a double-byte character; single-byte ones take half
    static constexpr int kFontHeight = 12;
    static constexpr int kLineHeight = 14;
    static constexpr int kMargin = 4;      ///< from the top-left corner of the screen
    static constexpr int kPadding = 4;     ///< around the text inside the panel
    static constexpr int kBarWidth = 100;  ///< a level bar at 100
    static constexpr int kShade = 160;     ///< how far the game's picture under the panel darkens

    struct Services {
        std::function<engine::CDirectDrawSurface*()> back_buffer;
        /// True while the panic picture covers the screen: nothing may show over it.
        std::function<bool()> covered;
        /// The lines to show this frame (empty: nothing is drawn).
        std::function<std::vector<OverlayLine>()> content;
        /// The game's glyph renderer (not owned); its settings are put back after each use.
        CTextRenderer* renderer = nullptr;
    };

    CViewerOverlay();
    ~CViewerOverlay() override;

    void SetServices(Services services) { m_services = std::move(services); }

    /// Links both parts into the task list of the task context (on) or takes them out (off).
    void SetVisible(bool on);
    bool IsVisible() const;

    /// The rectangle the overlay covers in the frame being shown; nothing once it was put back.
    std::optional<engine::DirtyRect> GetCoveredRect() const;

private:
    class RestorePart final : public engine::CTask {
    public:
        explicit RestorePart(CViewerOverlay& overlay);

    private:
        void Run1() { m_overlay.Restore(); }
        CViewerOverlay& m_overlay;
    };

    void Draw();     // pass 0
    void Restore();  // pass 1 of the restore part
    /// Makes the panel and the copy of what lies under it in the back buffer's size and format.
    bool PrepareSurfaces(const engine::CDirectDrawSurface& back);
    /// Draws m_lines into the panel over the key colour; sets the panel's size.
    void Compose();

    Services m_services;
    RestorePart m_restore{*this};
    engine::CDirectDrawSurface m_panel;  // the lines over the key colour, never registered
    engine::CDirectDrawSurface m_under;  // what the panel covers, until it is put back
    std::vector<OverlayLine> m_lines;    // what the panel shows
    int m_panel_w = 0, m_panel_h = 0;
    engine::CDirectDrawSurface* m_covered_back = nullptr;  // where the panel is drawn now
    engine::DirtyRect m_covered{};
};

}  // namespace game
