// The backlog screen: the kept pages over the captured game screen, five bands at a time,
// scrolled by the buttons, the thumb, the wheel and Page Up / Page Down, with a name button per
// page that plays its voices again. It cross-fades in and out over 500 ms, and hands control
// back to its owner when it has closed.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/alpha_plane.h"
#include "engine/graphics/direct_draw_surface.h"
#include "game/backlog/backlog_store.h"
#include "game/effects/update_cross.h"
#include "game/task/click_points.h"
#include "game/task/game_task.h"

namespace game {

class CMessageText;

/// What the backlog screen asks of the rest of the game. Every member may be left empty.
struct HistoryHooks {
    /// The 800 x 600 back buffer it draws into; null (or unset) draws nothing.
    std::function<engine::CDirectDrawSurface*()> back_buffer;
    /// The interpreter: only an owner equal to it has its screen drawn for the fades.
    const void* game_main = nullptr;
    /// Draws the game screen into `target`: the scene, the zoom views and the message windows,
    /// and with `system_buttons` the button bar too.
    std::function<void(engine::CDirectDrawSurface& target, bool system_buttons)> draw_game_screen;
    /// The row of the speaker's strip in "log_nameparts.bmp" ("name.csv" column 5 / column 7),
    /// or -1 when the speaker has no row.
    std::function<int(const char* cp932_speaker)> name_row;
    /// Plays a voice file on a system channel (4-8) once.
    std::function<void(int system_channel, const char* cp932_file)> play_voice;
    /// Stops a system channel (4-8).
    std::function<void(int system_channel)> stop_voice;
    /// Whether the confirmation dialog is showing (keys, wheel and buttons are ignored then).
    std::function<bool()> dialog_open;
    /// Option 38 (opacity of the scrolling backdrop, 0-10) and whether option 39 lets it move.
    std::function<int()> backdrop_opacity;
    std::function<bool()> backdrop_moves;
    /// The message display and the system button bar pause while the backlog shows.
    std::function<void(bool paused)> pause_screens;
};

class CHistory final : public CGameTask {
public:
    enum State : int { kOpening = 0, kOpen = 1, kClosing = 2, kClosed = 3 };

    static constexpr uint32_t kFadeMs = 500;
    static constexpr int kPageX = 190, kFirstPageY = 40, kPageStep = 140, kLastPageY = 600;
    static constexpr int kPageW = 700, kPageH = 140;
    static constexpr int kNameX = 20, kNameW = 160, kNameH = 32;
    static constexpr int kButtonX = 754, kButtonSize = 24;
    static constexpr int kTrackX = 754, kTrackY = 113, kTrackW = 24, kTrackH = 344;
    static constexpr int kThumbW = 18, kThumbH = 26;
    static constexpr int kFirstVoiceChannel = 4;
    static constexpr int kMaxEntries = 20;

    /// One page on screen.
    struct Entry {
        int x = kPageX, y = 0, width = kPageW, height = kPageH;
        int name_x = kNameX, name_y = 0;
        BacklogStore::VoiceRecord voices{};
        char speaker[kSpeakerBytes] = {};
        bool HasVoice() const { return !voices.Empty(); }
    };

    /// `store` and `text` are not owned and must outlive the screen.
    CHistory(const BacklogStore& store, CMessageText& text);
    ~CHistory() override;

    void SetHooks(HistoryHooks hooks) { m_hooks = std::move(hooks); }

    /// Whether Open would open now: the store holds a page and the screen is not showing.
    bool CanOpen() const;
    /// Opens on the newest page: loads the pictures, captures the game screen (the owner's
    /// screen when the owner is the interpreter, else a copy of the back buffer) and starts.
    /// `completion` runs on the owner when the screen has closed; an empty one keeps the
    /// completion already set (as a hand-over sets it). \returns 1, or 0 when the store is
    /// empty or the screen already shows (nothing changes then).
    int Open(void* owner, std::function<void()> completion);
    /// Ends the screen at once, without the fade and without calling the owner back (the game
    /// is ending): the voices stop, the fade is dropped, the pictures are released.
    void Close();

    // --- the player's moves (also what the window messages do) -----------------------------
    /// One page on (towards the newest); at the last page the screen starts closing.
    void WheelTowardPlayer();
    /// One page back (towards the oldest).
    void WheelAway();
    /// One page on; passing the last page starts closing.
    void PageDown();
    void PageUp() { WheelAway(); }
    /// Starts the closing fade.
    void StartClosing();

    int OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    // --- state -------------------------------------------------------------------------------
    int GetState() const { return m_state; }
    bool IsShowing() const { return m_showing; }
    /// The first page on screen (0 the oldest), and the pages the screen was opened with.
    int GetPosition() const { return m_position; }
    int GetTotal() const { return m_total; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    /// Offset of the scroll bar's thumb: position x 344 / total.
    int ThumbOffset() const { return m_total > 0 ? m_position * kTrackH / m_total : 0; }
    engine::CDirectDrawSurface& GetPageLayer() { return m_layer; }
    /// The scroll and close buttons and the name buttons that replay a voice, while the screen
    /// takes clicks.
    void AddClickPoints(ClickPoints& out) const;

private:
    void Frame();  // callback entry 1
    void StartOpeningFade();
    void StartClosingFade();
    void Wake();
    void Release();
    engine::CDirectDrawSurface* BackBuffer() const;
    bool OwnerIsGame() const { return m_hooks.game_main != nullptr && GetOwner() == m_hooks.game_main; }
    bool DialogOpen() const { return m_hooks.dialog_open && m_hooks.dialog_open(); }
    bool Accepting() const { return m_state == kOpen && IsRunning() && !DialogOpen(); }
    void SetPosition(int position);
    void StopVoices();

    // Drawing (history_draw.cpp).
    bool LoadPictures(engine::PixelFormatCode code);
    void RenderLayer();
    void DrawScreen(engine::CDirectDrawSurface& target);
    void DrawBackdrop(engine::CDirectDrawSurface& target);
    void DrawButtons(engine::CDirectDrawSurface& target, int mx, int my);
    void DrawScrollBar(engine::CDirectDrawSurface& target);
    void DrawEntries(engine::CDirectDrawSurface& target, int mx, int my);
    /// Clicks on the scroll buttons, the close button and the name buttons, and the drag.
    void HandleMouse(int mx, int my);
    /// The page's speaker has a name button, and its voices are kept.
    bool HasNameButton(const Entry& e) const;

    const BacklogStore& m_store;
    CMessageText& m_text;
    HistoryHooks m_hooks;
    CUpdateCross m_fade;

    int m_state = kClosed;
    bool m_showing = false;
    int m_position = 0;
    int m_total = 0;
    bool m_layer_dirty = false;
    bool m_clicked = false;
    bool m_held = false;
    bool m_dragging = false;
    int m_scroll = 0;  // the backdrop's offset, 0 .. its width - 1
    std::vector<Entry> m_entries;

    engine::CDirectDrawSurface m_capture;     // the game screen under the backlog
    engine::CDirectDrawSurface m_next;        // the screen a fade goes to
    engine::CDirectDrawSurface m_layer;       // the pages, on black with alpha 0
    engine::CDirectDrawSurface m_log;         // "log.bmp"
    engine::CDirectDrawSurface m_parts;       // "log_parts.bmp"
    engine::CDirectDrawSurface m_name_parts;  // "log_nameparts.bmp"
    engine::CDirectDrawSurface m_move;        // "move.bmp", made opaque
    engine::CAlphaPlane m_mask;               // "log_mask.bmp"
    engine::CDirectDrawSurface m_work;        // this frame's backdrop through the mask
};

}  // namespace game
