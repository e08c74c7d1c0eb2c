// The viewers' overlay.
#include "game/debug/viewer_overlay.h"

#include <algorithm>

#include "engine/platform/cp932.h"
#include "game/task/game_task.h"

namespace game {
namespace {

// The panel's background is the blitters' key colour, so that only the text and the bars are
// copied over the darkened picture.
constexpr uint8_t kKeyRed = 0, kKeyGreen = 255, kKeyBlue = 0;

const std::string& FixedWidthFace() {
    static const std::string face = platform::Utf8ToCp932("ＭＳ ゴシック");
    return face;
}

// The renderer is the game's own: whatever the overlay sets is put back when it is done.
class RendererSettings {
public:
    explicit RendererSettings(CTextRenderer& r)
        : m_r(r), m_face(r.GetFace()), m_char_width(r.GetCharWidth()), m_font_height(r.GetFontHeight()),
          m_weight(r.GetWeight()), m_angle(r.GetAngle()), m_red(r.GetRed()), m_green(r.GetGreen()), m_blue(r.GetBlue()),
          m_x(r.GetX()), m_y(r.GetY()), m_style(r.GetStyle()) {}
    ~RendererSettings() {
        m_r.SetFace(m_face);
        m_r.SetSize(m_char_width, m_font_height);
        m_r.SetWeight(m_weight / 100);
        m_r.SetAngle(m_angle / 10);
        m_r.SetColor(m_red, m_green, m_blue);
        m_r.SetPosition(m_x, m_y);
        m_r.SetStyle(m_style);
    }
    RendererSettings(const RendererSettings&) = delete;
    RendererSettings& operator=(const RendererSettings&) = delete;

private:
    CTextRenderer& m_r;
    std::string m_face;
    int m_char_width, m_font_height, m_weight, m_angle, m_red, m_green, m_blue, m_x, m_y, m_style;
};

// Every byte of a CP932 text is half a double-byte character wide.
int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * CViewerOverlay::kCharWidth / 2; }

}  // namespace

CViewerOverlay::RestorePart::RestorePart(CViewerOverlay& overlay)
    : CTask("CViewerOverlay::Restore"), m_overlay(overlay) {
    SetCallback(1, &RestorePart::Run1);
}

CViewerOverlay::CViewerOverlay() : CTask(platform::Utf8ToCp932("CViewerOverlay::【デバッグ表示】")) {
    SetCallback(0, &CViewerOverlay::Draw);
}

CViewerOverlay::~CViewerOverlay() {
    if (engine::CTaskManager* tasks = GetTaskContext().tasks) {
        for (engine::CTask* part : {static_cast<engine::CTask*>(this), static_cast<engine::CTask*>(&m_restore)})
            if (tasks->IsLinked(part)) tasks->Unlink(part);
    }
}

void CViewerOverlay::SetVisible(bool on) {
    engine::CTaskManager* tasks = GetTaskContext().tasks;
    if (!tasks) return;
    if (!on) Restore();
    const std::pair<engine::CTask*, uint32_t> parts[] = {{this, kPriority}, {&m_restore, kRestorePriority}};
    for (auto [part, priority] : parts) {
        const bool linked = tasks->IsLinked(part);
        // A part taken out earlier in this frame is still linked, killed, until the pass ends.
        if (on && !linked) tasks->AddTask(part, priority);
        if (on || linked) part->SetKill(!on);
    }
}

bool CViewerOverlay::IsVisible() const {
    const engine::CTaskManager* tasks = GetTaskContext().tasks;
    return tasks && tasks->IsLinked(this) && !IsKilled();
}

std::optional<engine::DirtyRect> CViewerOverlay::GetCoveredRect() const {
    if (!m_covered_back) return std::nullopt;
    return m_covered;
}

bool CViewerOverlay::PrepareSurfaces(const engine::CDirectDrawSurface& back) {
    const bool fits = m_panel.HasSurface() && m_panel.GetWidth() == back.GetWidth() &&
                      m_panel.GetHeight() == back.GetHeight() &&
                      m_panel.GetPixelFormatCode() == back.GetPixelFormatCode();
    if (fits) return true;
    m_panel.Release();
    m_under.Release();
    m_lines.clear();  // composed again in the new surfaces
    // Plain Create, not CreateSurface: the overlay's own surfaces stay out of the registry that
    // the surface viewer lists.
    for (engine::CDirectDrawSurface* s : {&m_panel, &m_under}) {
        if (s->Create(back.GetWidth(), back.GetHeight(), engine::kDdsCapsSystemMemory, back.GetPixelFormatCode()) !=
            0) {
            m_panel.Release();
            m_under.Release();
            return false;
        }
    }
    return true;
}

void CViewerOverlay::Compose() {
    const int max_w = m_panel.GetWidth() - 2 * kMargin, max_h = m_panel.GetHeight() - 2 * kMargin;
    int text_w = 0;
    bool bars = false;
    for (const OverlayLine& line : m_lines) {
        text_w = std::max(text_w, TextWidth(line.text));
        bars = bars || line.level >= 0;
    }
    const int bar_x = kPadding + text_w + kCharWidth / 2;
    m_panel_w = std::min(max_w, kPadding * 2 + text_w + (bars ? kCharWidth / 2 + kBarWidth : 0));
    // Lines that do not fit under one another are left out.
    const int rows = std::min(static_cast<int>(m_lines.size()), std::max(0, (max_h - 2 * kPadding) / kLineHeight));
    m_panel_h = std::min(max_h, kPadding * 2 + rows * kLineHeight);
    if (m_panel_w <= 0 || m_panel_h <= 0) return;
    m_panel.FillRect(0, 0, m_panel_w, m_panel_h, kKeyRed, kKeyGreen, kKeyBlue);
    CTextRenderer* renderer = m_services.renderer;
    for (int i = 0; i < rows; ++i) {
        const OverlayLine& line = m_lines[static_cast<std::size_t>(i)];
        const int y = kPadding + i * kLineHeight;
        if (renderer) {
            RendererSettings kept(*renderer);
            renderer->SetFace(FixedWidthFace());
            renderer->SetSize(kCharWidth, kFontHeight);
            renderer->SetWeight(4);
            renderer->SetAngle(0);
            renderer->SetStyle(0);
            renderer->SetColor(line.red, line.green, line.blue);
            renderer->SetPosition(kPadding, y + (kLineHeight - kFontHeight) / 2);
            renderer->DrawText(m_panel, line.text);
        }
        if (line.level >= 0) {
            const int level = std::clamp(line.level, 0, 100) * kBarWidth / 100;
            m_panel.FillRect(bar_x, y + 3, kBarWidth, kLineHeight - 6, 48, 48, 48);
            if (level > 0) m_panel.FillRect(bar_x, y + 3, level, kLineHeight - 6, 64, 200, 255);
        }
    }
    // Anything past the panel's right edge (a long line) is cut by the blit's rectangle.
}

void CViewerOverlay::Draw() {
    Restore();  // a copy that was not put back (the restore part did not run) goes back first
    if (!m_services.back_buffer || !m_services.content) return;
    engine::CDirectDrawSurface* back = m_services.back_buffer();
    if (!back || !back->HasSurface()) return;
    if (m_services.covered && m_services.covered()) return;
    std::vector<OverlayLine> lines = m_services.content();
    if (lines.empty() || !PrepareSurfaces(*back)) return;
    if (lines != m_lines) {
        m_lines = std::move(lines);
        Compose();
    }
    const int x = kMargin, y = kMargin, w = m_panel_w, h = m_panel_h;
    if (w <= 0 || h <= 0) return;
    m_under.Blt(0, 0, w, h, back, x, y, 0);
    back->ColorBlendRect(x, y, w, h, kShade, 0, 0, 0);
    back->Blt(x, y, w, h, &m_panel, 0, 0, 1);
    m_covered_back = back;
    m_covered = {x, y, x + w, y + h};
}

void CViewerOverlay::Restore() {
    if (!m_covered_back) return;
    const engine::DirtyRect r = m_covered;
    // The copy marks the rectangle dirty, so the next present shows the game's own pixels there
    // even when nothing else changes.
    m_covered_back->Blt(r.left, r.top, r.right - r.left, r.bottom - r.top, &m_under, 0, 0, 0);
    m_covered_back = nullptr;
}

}  // namespace game
