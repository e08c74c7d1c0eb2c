// The three message windows of a game in progress and the choice window's page: their pages
// and settings, message areas and frames, the typing of a page by the text speed, the
// window fades, the speaker's name plate, the click-wait icon, the system bar's background,
// and the message commands of the scripts (each one call that returns its step code).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/graphics/direct_draw_surface.h"
#include "game/message/message_page.h"
#include "game/message/message_text.h"
#include "game/message/name_table.h"
#include "game/message/scrolled_backdrop.h"
#include "game/message/system_bar_background.h"
#include "game/resources/definition_table.h"
#include "game/task/step_code.h"

namespace game {

/// What a frame of the message display needs from the rest of the game.
struct MessageFrame {
    int text_speed = 8;      ///< option 13: 0-9
    int window_opacity = 8;  ///< option 38: 0-10
    bool animate = true;     ///< option 39 is 1: the backdrops scroll
    bool key_wait = false;   ///< the interpreter waits for a click
    bool skipping = false;   ///< skip mode is on
    int mouse_y = 600;       ///< for the system bar's slide
    bool bar_shown = true;   ///< the system icons are on (the bar may open)
};

/// What the rest of the game hears from the message windows.
struct MessageWindowHooks {
    /// "name.csv" (slot 3).
    ResourceReadFn read;
    /// WinClear of a page with text: the backlog takes a copy of the page and clears the
    /// voice names of its next slot.
    std::function<void(const MessagePage& page)> record_page;
    /// WinFrame hid the window (false), or WinOn / WinOff showed or hid the system icons.
    std::function<void(bool shown)> system_icons;
    /// The layers' overlay pass and the zoom views, drawn before the windows.
    std::function<void(engine::CDirectDrawSurface& target)> draw_overlays;
    /// The choice window, drawn after the windows.
    std::function<void(engine::CDirectDrawSurface& target)> draw_choices;
};

class SaveArchive;
struct MessageWindowsRecord;

class MessageWindows {
public:
    static constexpr int kWindowCount = 3;
    static constexpr int kNamePlateWidth = 128, kNamePlateHeight = 36;
    static constexpr int kNameSize = 20;
    static constexpr int kMainFrameX = 27, kMainFrameY = 449;
    static constexpr int kNamePlateX = 7, kNamePlateY = 417;
    static constexpr int kClickIconX = 740, kClickIconY = 545;
    static constexpr int kClickIconW = 16, kClickIconH = 25, kClickIconFrames = 5;

    /// `text` is the application's text engine (not owned).
    explicit MessageWindows(CMessageText& text);
    ~MessageWindows();

    void SetHooks(MessageWindowHooks hooks) { m_hooks = std::move(hooks); }
    /// Called at every key wait with the current window's page and the first cell added since
    /// its last wait (the text hook's feed); none by default.
    void SetPageCompletedHandler(std::function<void(const MessagePage& page, int from)> handler) {
        m_page_completed = std::move(handler);
    }

    // --- a game's life --------------------------------------------------------------------
    /// The message part of a game reset: current window 0; every window hidden, white, size
    /// 22, horizontal, left-aligned, without frame name, its text cleared; the choice page
    /// cleared; the message areas, the choice area and the name plate made; "main_sys01.bmp"
    /// as window 0's frame; "name.bmp", "name.csv", "oruki 2.bmp", the icon list, window 0's
    /// frame pictures and the system bar's background loaded. Missing files are logged by the
    /// loaders and leave their part out.
    void Reset();
    /// Frees every surface (the end of a game).
    void Release();
    /// The pages of the three windows and of the choice window, for a save (the current
    /// window is the interpreter's to fill in).
    void Save(MessageWindowsRecord& out) const;
    /// Rebuilds the windows from a loaded save: each window takes its page, its frame image
    /// when one is named, and its settings, and renders its page (not read-coloured); the
    /// choice page is rendered with window 0's settings; then the current window's settings.
    void Restore(const MessageWindowsRecord& in);

    // --- what the interpreter does with the windows ---------------------------------------
    /// The engine takes the window's colour, size, vertical flag, the face "ＭＳ ゴシック" and
    /// the home offset, then the text area is placed.
    void ApplyWindowSettings(int window);
    /// Text area: frame width - 2 x home x by frame height - home y (800 and 400 stand in for
    /// a missing frame), with the window's alignment.
    void PlaceTextArea(int window);
    /// Appends CP932 text (up to its NUL) with the window's settings.
    void AppendText(int window, const char* text);
    /// Stores the speaker and draws it into the name plate at size 20 in the current colour.
    void SetSpeaker(int window, const char* name);
    bool HasText(int window) const;
    /// Renders the page into the window's message area (cleared first; read-coloured when
    /// `read`) and lets the display type it from where it stopped.
    void StartPage(int window, bool read);
    /// Shows every character. \returns true when some character had not started yet.
    bool CompletePage(int window);
    bool IsPageShown(int window) const;
    /// Clears a window's page and the name plate.
    void ClearWindow(int window);
    /// The player's hide: every window the script has not hidden gets a fade.
    void SetPlayerHidden(bool hidden);
    bool IsPlayerHidden() const { return m_player_hidden; }

    // --- drawing (the message display task) ------------------------------------------------
    /// Overlays, windows 2, 1, 0, the choice window and the system bar's background.
    /// \returns true when the last characters of some page started in this frame (the
    /// interpreter then sets the auto-mode reference time to now).
    bool DrawMessages(engine::CDirectDrawSurface& target, const MessageFrame& frame);
    /// One window: frame, started characters, typing; window 0 also the name plate and the
    /// click-wait icon. \returns true when the last characters started in this frame.
    bool DrawWindow(engine::CDirectDrawSurface& target, int window, const MessageFrame& frame);
    /// The window's alpha this frame from its fade and the hides (advances the fade).
    int StepWindowAlpha(int window);

    // --- message commands (message_commands.cpp); each returns its step code --------------
    StepCode WinCurrent(int window);
    StepCode WinImage(const char* file);
    StepCode WinMsgLength(bool on);
    StepCode WinDefFontColor(int r, int g, int b);
    StepCode WinDefFontSize(int size);
    /// fade: a second "ON"; instant: the interpreter's instant mode.
    StepCode WinFrame(bool on, bool fade, bool instant);
    StepCode WinPos(int x, int y);
    StepCode WinMsgHome(int x, int y);
    /// window: the window to clear, or -1 for the current one.
    StepCode WinClear(int window);
    StepCode WinFontColor(int r, int g, int b);
    StepCode WinFontColorDefault();
    StepCode WinFontSize(int size);
    StepCode WinFontSizeDefault();
    /// value: the integer variable's value, nothing when there is no such variable.
    StepCode WinNumber(std::optional<int> value, bool full_width, bool comma);
    /// text: the string variable's text, or the integer variable's decimal value.
    StepCode WinString(const char* text);
    StepCode WinRubi(const char* base, const char* ruby);
    StepCode WinEmo(const char* icon);
    /// keyword: "左", "中" or "右" (CP932); anything else keeps the alignment.
    StepCode WinAlign(const char* keyword);
    /// The window part of the key wait: the page takes the window's vertical setting.
    StepCode KW();
    StepCode WinOn(bool fade, bool instant);
    StepCode WinOff(bool fade, bool instant);

    // --- state ----------------------------------------------------------------------------
    int GetCurrent() const { return m_current; }
    /// Pages, message areas and frames of windows 0-2; out-of-range indices give window 0.
    MessagePage& Page(int window);
    const MessagePage& Page(int window) const;
    engine::CDirectDrawSurface& MessageArea(int window);
    engine::CDirectDrawSurface& FrameImage(int window);
    MessagePage& ChoicePage() { return m_choice_page; }
    engine::CDirectDrawSurface& ChoiceArea() { return m_choice_area; }
    engine::CDirectDrawSurface& NamePlate() { return m_name_plate; }
    const NameTable& Names() const { return m_names; }
    SystemBarBackground& Bar() { return m_bar; }
    CMessageText& Text() { return m_text; }
    /// The frame of the click-wait icon that shows next (0-4).
    int ClickIconFrame() const { return m_click_tick / 4 % kClickIconFrames; }

private:
    struct Window {
        MessagePage page;
        engine::CDirectDrawSurface area;
        engine::CDirectDrawSurface frame;
        int rendered = 0;  // cells the message area holds
        int wait = 0;      // frames until the next cell starts
        bool read = false;
    };
    static bool Valid(int window) { return window >= 0 && window < kWindowCount; }
    Window& Current() { return m_windows[m_current]; }
    void ResetSettings(Window& w);
    void DrawNamePlate(engine::CDirectDrawSurface& target, const Window& w, int alpha);
    void DrawClickIcon(engine::CDirectDrawSurface& target);
    bool Type(Window& w, int speed);

    CMessageText& m_text;
    MessageWindowHooks m_hooks;
    std::function<void(const MessagePage&, int)> m_page_completed;
    Window m_windows[kWindowCount];
    MessagePage m_choice_page{};
    engine::CDirectDrawSurface m_choice_area;
    engine::CDirectDrawSurface m_name_plate;
    engine::CDirectDrawSurface m_name_pictures;  // "name.bmp"
    engine::CDirectDrawSurface m_click_icon;     // "oruki 2.bmp"
    NameTable m_names;
    ScrolledBackdrop m_main_frame;
    SystemBarBackground m_bar;
    int m_current = 0;
    int m_click_tick = 0;
    bool m_player_hidden = false;
};

/// The windows as a save holds them: the current window, the three windows' pages (each with
/// its settings block and position), then the choice window's page.
struct MessageWindowsRecord {
    int32_t current = 0;  ///< a read one outside the windows becomes 0
    MessagePage pages[MessageWindows::kWindowCount]{};
    MessagePage choice_page{};

    void Serialise(SaveArchive& archive);
};

}  // namespace game
