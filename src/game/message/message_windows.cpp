// The message windows: reset, settings, pages, typing, fades, name plate and click icon.
#include "game/message/message_windows.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "engine/graphics/image_source.h"
#include "engine/platform/cp932.h"
#include "game/message/line_break_rules.h"
#include "game/message/scrolled_backdrop.h"
#include "game/resources/save_archive.h"

namespace game {
namespace {

// Converted on the first call and kept for the life of the program, so the pointer
// ApplyWindowSettings passes to the text engine stays valid.
const std::string& DefaultFace() {
    static const std::string face = platform::Utf8ToCp932("ＭＳ ゴシック");
    return face;
}

/// Copies a CP932 text into a fixed field, cut before a character that does not fit.
template <size_t N>
void CopyField(char (&out)[N], const char* text) {
    // Zeroing the whole field makes null text an empty string and terminates the copy, which takes
    // at most N - 1 bytes.
    std::memset(out, 0, N);
    if (text == nullptr) return;
    const int len = static_cast<int>(strnlen(text, 1024));
    int n = 0;
    while (n < len) {
        int bytes = 1;
        CharCodeAt(text + n, len - n, &bytes);
        // In a 32-byte field with 30 bytes taken, a two-byte character would make 32, over the
        // limit of 31, so the copy ends at 30 rather than keep half a character.
        if (n + bytes > static_cast<int>(N) - 1) break;
        n += bytes;
    }
    std::memcpy(out, text, static_cast<size_t>(n));
}

}  // namespace

MessageWindows::MessageWindows(CMessageText& text) : m_text(text) {
    for (Window& w : m_windows) {
        std::memset(&w.page, 0, sizeof w.page);
        ResetSettings(w);
    }
}

MessageWindows::~MessageWindows() = default;

void MessageWindows::ResetSettings(Window& w) {
    WindowSettings& s = w.page.settings;
    s = WindowSettings{};
    s.hidden = 1;
    s.r = s.g = s.b = 255;
    s.def_r = s.def_g = s.def_b = 255;
    s.size = s.size2 = s.def_size = s.def_size2 = 22;
}

// Hooks must be set before this call, since the name table and the icon list are read through
// m_hooks.read.
void MessageWindows::Reset() {
    Release();
    m_current = 0;
    m_player_hidden = false;
    m_click_tick = 0;
    for (Window& w : m_windows) {
        ClearPageText(w.page);
        ResetSettings(w);
        w.page.x = w.page.y = 0;
        w.rendered = w.wait = 0;
        w.read = false;
        w.area.CreateSurface(800, 600, engine::kDdsCapsSystemMemory);
    }
    std::memset(&m_choice_page, 0, sizeof m_choice_page);
    m_choice_area.CreateSurface(800, 600, engine::kDdsCapsSystemMemory);
    LoadOpaquePicture(m_windows[0].frame, "main_sys01.bmp");
    LoadOpaquePicture(m_name_pictures, "name.bmp");
    m_names.Clear();
    std::vector<uint8_t> bytes;
    // When there is no hook or the read fails, the table stays empty and DrawNamePlate uses the
    // drawn name for every speaker.
    if (m_hooks.read && m_hooks.read("name.csv", 3, bytes)) m_names.Load(bytes);
    m_name_plate.CreateSurface(kNamePlateWidth, kNamePlateHeight, engine::kDdsCapsSystemMemory);
    m_name_plate.SetHasAlpha(1);
    LoadOpaquePicture(m_click_icon, "oruki 2.bmp");
    m_text.LoadIconList(m_hooks.read);
    // The pictures may still be decoding on another thread when this returns; the backdrop waits
    // for them once it is drawn visibly or released.
    m_main_frame.Load("win.bmp", "win_mask.bmp", ScrolledBackdrop::Band::Bottom);
    m_bar.Load();
    // Comes after the frames are loaded, because the text area is measured from the frame's size.
    for (int i = 0; i < kWindowCount; ++i) PlaceTextArea(i);
}

// Pages, settings and the name table are kept; Reset clears those itself.
void MessageWindows::Release() {
    for (Window& w : m_windows) {
        w.area.Release();
        w.frame.Release();
    }
    m_choice_area.Release();
    m_name_plate.Release();
    m_name_pictures.Release();
    m_click_icon.Release();
    m_main_frame.Release();
    m_bar.Release();
}

MessagePage& MessageWindows::Page(int window) { return m_windows[Valid(window) ? window : 0].page; }
const MessagePage& MessageWindows::Page(int window) const { return m_windows[Valid(window) ? window : 0].page; }
engine::CDirectDrawSurface& MessageWindows::MessageArea(int window) {
    return m_windows[Valid(window) ? window : 0].area;
}
engine::CDirectDrawSurface& MessageWindows::FrameImage(int window) {
    return m_windows[Valid(window) ? window : 0].frame;
}

// All windows share one text engine, so this must run before text is appended or rendered for a
// window, or the text would take the settings of the window used last.
void MessageWindows::ApplyWindowSettings(int window) {
    if (!Valid(window)) return;
    const WindowSettings& s = m_windows[window].page.settings;
    m_text.SetColor(s.r, s.g, s.b);
    m_text.SetSize(s.size);
    m_text.SetVertical(s.vertical != 0);
    m_text.SetFace(DefaultFace().c_str());
    m_text.SetHome(s.home_x, s.home_y);
    PlaceTextArea(window);
}

void MessageWindows::PlaceTextArea(int window) {
    if (!Valid(window)) return;
    const Window& w = m_windows[window];
    const WindowSettings& s = w.page.settings;
    const int frame_w = w.frame.HasSurface() ? w.frame.GetWidth() : 800;
    const int frame_h = w.frame.HasSurface() ? w.frame.GetHeight() : 400;
    // Home x is a margin on both sides, home y only at the top: a 600 x 150 frame with home (20,
    // 10) leaves 560 x 140.
    m_text.SetArea(s.align, frame_w - 2 * s.home_x, frame_h - s.home_y);
}

// Only adds to the page. The new cells are not typed until StartPage has rendered them into the
// message area.
void MessageWindows::AppendText(int window, const char* text) {
    if (!Valid(window) || text == nullptr) return;
    ApplyWindowSettings(window);
    m_text.AppendText(m_windows[window].page, text, static_cast<int>(strnlen(text, 1 << 20)));
}

// One plate serves all the windows, so each call replaces its picture. The name is stored even
// when there is no plate surface, as DrawNamePlate looks it up in the name table.
void MessageWindows::SetSpeaker(int window, const char* name) {
    if (!Valid(window)) return;
    CopyField(m_windows[window].page.speaker, name);
    if (!m_name_plate.HasSurface()) return;
    m_name_plate.Fill(0, 0, 0);
    m_name_plate.GetAlphaPlane().Fill(0);
    ApplyWindowSettings(window);
    // The plate is 36 pixels high: the 20-pixel name sits in its middle.
    m_text.DrawName(m_windows[window].page.speaker, kNameSize, m_name_plate, 4, (kNamePlateHeight - kNameSize) / 2);
}

bool MessageWindows::HasText(int window) const { return Valid(window) && m_windows[window].page.cell_count > 0; }

// Renders the whole page at once; Type then starts its cells one by one. page.typed is left alone,
// so text added to a page goes on after the characters already shown.
void MessageWindows::StartPage(int window, bool read) {
    if (!Valid(window)) return;
    Window& w = m_windows[window];
    ApplyWindowSettings(window);
    m_text.RenderPage(w.page, w.area, read, true);
    w.rendered = std::clamp(w.page.cell_count, 0, kPageCells);
    w.read = read;
    w.wait = 0;
}

bool MessageWindows::CompletePage(int window) {
    if (!Valid(window)) return false;
    return m_text.CompletePage(m_windows[window].page) != 0;
}

bool MessageWindows::IsPageShown(int window) const {
    return Valid(window) && m_text.IsPageShown(m_windows[window].page);
}

void MessageWindows::ClearWindow(int window) {
    if (!Valid(window)) return;
    Window& w = m_windows[window];
    m_text.ClearPage(w.page);
    // A stale count would let Type start cells of the next text before they are rendered.
    w.rendered = 0;
    w.wait = 0;
    if (m_name_plate.HasSurface()) {
        m_name_plate.Fill(0, 0, 0);
        m_name_plate.GetAlphaPlane().Fill(0);
    }
}

void MessageWindows::SetPlayerHidden(bool hidden) {
    m_player_hidden = hidden;
    for (Window& w : m_windows) {
        // Hiding and showing set the same fade; StepWindowAlpha picks the direction from the
        // flags. Windows hidden by the script are left out, since a fade of 255 would show them
        // fully for one frame.
        if (!w.page.settings.hidden) w.page.settings.fade = 255;
    }
}

// Call once per window and frame, with a valid index, because each call uses up part of the fade.
int MessageWindows::StepWindowAlpha(int window) {
    WindowSettings& s = m_windows[window].page.settings;
    const bool shown = !s.hidden && !m_player_hidden;
    int alpha = shown ? 255 : 0;
    if (s.fade > 0) {
        alpha = shown ? 255 - s.fade : s.fade;
        // A fade of 255 lasts one frame: a window being shown gives alpha 0 and then 255, one
        // being hidden 255 and then 0.
        s.fade = std::max(0, s.fade - 255);
    }
    return std::clamp(alpha, 0, 255);
}

bool MessageWindows::Type(Window& w, int speed) {
    MessagePage& page = w.page;
    // Cells appended since the last StartPage are not in the message area yet, so typing stops at
    // the rendered count.
    const int limit = std::min(w.rendered, std::clamp(page.cell_count, 0, kPageCells));
    page.typed = std::clamp(page.typed, 0, limit);
    // With nothing left to start the answer is false, so the end of a page is reported only in the
    // frame that starts its last cell.
    if (page.typed >= limit) return false;
    if (speed >= 9) {
        while (page.typed < limit) m_text.StartCell(page, page.typed++);
    } else if (w.wait > 0) {
        --w.wait;
    } else {
        m_text.StartCell(page, page.typed++);
        // Speed 5 sets a wait of 2, so a cell starts every third frame; speed 0 waits 7 and starts
        // one every eighth.
        w.wait = speed >= 8 ? 0 : 7 - std::max(speed, 0);
    }
    return page.typed >= limit && limit == page.cell_count;
}

bool MessageWindows::DrawWindow(engine::CDirectDrawSurface& target, int window, const MessageFrame& frame) {
    if (!Valid(window)) return false;
    Window& w = m_windows[window];
    const int alpha = StepWindowAlpha(window);
    if (window == 0) {
        // Option value 8 gives 204. It dims only the scrolling backdrop; the frame picture over it
        // follows the window's alpha.
        const int opacity = std::clamp(frame.window_opacity, 0, 10) * 255 / 10;
        // Called even at alpha 0, so that the backdrop keeps scrolling while the window is hidden.
        m_main_frame.Draw(target, kMainFrameX, kMainFrameY, opacity, alpha, frame.animate);
    } else if (alpha > 0 && w.frame.HasSurface()) {
        target.BitBltAlpha(w.page.x, w.page.y, w.frame.GetWidth(), w.frame.GetHeight(), &w.frame, 0, 0, alpha);
    }
    bool all_started = false;
    if (w.page.cell_count > 0) {
        ApplyWindowSettings(window);
        m_text.DrawPage(w.page, target, w.page.x, w.page.y, w.area, alpha);
        // Typing follows the drawing, so a cell started here is first drawn in the next frame. It
        // also goes on while the window is hidden.
        all_started = Type(w, frame.text_speed);
    }
    if (window == 0) {
        DrawNamePlate(target, w, alpha);
        if (frame.key_wait && m_text.IsPageShown(w.page) && !frame.skipping && !m_player_hidden && !m_bar.IsOpen()) {
            DrawClickIcon(target);
        }
    }
    return all_started;
}

void MessageWindows::DrawNamePlate(engine::CDirectDrawSurface& target, const Window& w, int alpha) {
    if (alpha <= 0 || w.page.speaker[0] == 0) return;
    if (const NameTable::Row* row = m_names.Find(w.page.speaker)) {
        if (m_name_pictures.HasSurface()) {
            target.BitBltAlpha(kNamePlateX, kNamePlateY, row->width(), row->height(), &m_name_pictures, row->x(),
                               row->y(), alpha);
        }
        // A listed speaker never falls back to the drawn plate, even when the name pictures are
        // missing.
        return;
    }
    if (m_name_plate.HasSurface()) {
        target.BitBltAlpha(w.page.x + 6, w.page.y + 6, kNamePlateWidth, kNamePlateHeight, &m_name_plate, 0, 0, alpha);
    }
}

void MessageWindows::DrawClickIcon(engine::CDirectDrawSurface& target) {
    if (m_click_icon.HasSurface()) {
        target.BitBltAlpha(kClickIconX, kClickIconY, kClickIconW, kClickIconH, &m_click_icon,
                           kClickIconW * ClickIconFrame(), 0, 255);
    }
    // Counts only frames in which the icon is due, so the animation pauses between key waits. Each
    // picture lasts four ticks: tick 13 shows picture 3, from source x 48.
    ++m_click_tick;
}

bool MessageWindows::DrawMessages(engine::CDirectDrawSurface& target, const MessageFrame& frame) {
    if (m_hooks.draw_overlays) m_hooks.draw_overlays(target);
    bool all_started = false;
    // Window 0 is drawn last and lies on top. The |= evaluates DrawWindow for every window, where
    // || would stop drawing after the first true.
    for (int window = kWindowCount - 1; window >= 0; --window) all_started |= DrawWindow(target, window, frame);
    if (m_hooks.draw_choices) m_hooks.draw_choices(target);
    m_bar.Update(frame.mouse_y, frame.bar_shown);
    m_bar.Draw(target, frame.animate);
    return all_started;
}

void MessageWindows::Save(MessageWindowsRecord& out) const {
    for (int i = 0; i < kWindowCount; ++i) out.pages[i] = m_windows[i].page;
    out.choice_page = m_choice_page;
}

void MessageWindows::Restore(const MessageWindowsRecord& in) {
    for (int i = 0; i < kWindowCount; ++i) {
        MessagePage& page = m_windows[i].page;
        page = in.pages[i];
        // WinImage takes no window index, so the window must be made current first.
        WinCurrent(i);
        // WinImage stores the name into the same field it reads, so it reads a copy.
        char frame[sizeof page.settings.frame_image];
        std::memcpy(frame, page.settings.frame_image, sizeof frame);
        // Loaded before StartPage, whose text area depends on the frame's size. With no name the
        // window keeps the frame it has.
        if (frame[0]) WinImage(frame);
        StartPage(i, false);
    }
    m_choice_page = in.choice_page;
    ApplyWindowSettings(0);
    m_text.RenderPage(m_choice_page, m_choice_area, false, true);
    WinCurrent(in.current);
    ApplyWindowSettings(in.current);
}

// Reading and writing share this one sequence, so changing its order would make existing saves
// unreadable.
void MessageWindowsRecord::Serialise(SaveArchive& archive) {
    archive.Int(current);
    // Restore uses this value to select a window, so it is brought into range as soon as it is
    // read.
    if (archive.IsReading() && (current < 0 || current >= MessageWindows::kWindowCount)) current = 0;
    for (MessagePage& page : pages) page.Serialise(archive);
    choice_page.Serialise(archive);
}

}  // namespace game
