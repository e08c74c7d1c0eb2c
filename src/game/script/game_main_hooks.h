// What the interpreter asks of the rest of the program: the resource reads, the logs and the
// frame rate, and the screens, message windows, read flags and sound channels that stand beside
// it. Every member may be left empty; the interpreter then does what it can on its own (a page
// counts as shown at once, nothing counts as read, no voice plays, no dialog is ever open).
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "game/resources/definition_table.h"

namespace engine {
class CDirectDrawSurface;
}

namespace game {

struct GameMainHooks {
    // --- services of the application ---
    /// Reads a resource whole (scripts from slot 0, "variable.csv" from slot 3).
    ResourceReadFn read;
    /// Writes one line (CP932) to the game error log.
    std::function<void(const std::string& cp932_line)> error_line;
    /// Tells the player something in a message box (CP932 text, one OK button).
    std::function<void(const std::string& cp932_text)> tell_player;
    /// Frames per second: 30 in play, 0 (unpaced) while skipping.
    std::function<void(uint32_t fps)> set_frame_rate;
    /// A player-data file of the game's spelling ("sys\\option.dat") as a path on disk.
    std::function<std::filesystem::path(std::string_view cp932_name)> player_path;
    /// Opens the screen a game returns to: the title screen (play mode 0) or the extras gallery
    /// (play mode 5).
    std::function<void()> open_title;
    std::function<void()> open_gallery;
    /// Logs every chunk run ("script text: ..." and "script tag: ..." on the "script" channel).
    bool trace_script = false;
    /// The 800 x 600 back buffer the scene is drawn into each frame; null (or unset) draws
    /// nothing, and the scene's movements still step.
    std::function<engine::CDirectDrawSurface*()> back_buffer;

    // --- message windows (three, 0-2) ---
    /// Appends text of a text chunk to a window's page.
    std::function<void(int window, const char* cp932_text)> append_text;
    /// Stores the speaker of a text chunk and draws it into the name plate.
    std::function<void(int window, const char* cp932_name)> set_speaker;
    /// Whether a window's page holds text (leading line breaks of a chunk are kept then).
    std::function<bool(int window)> window_has_text;
    /// Re-applies a window's text settings to the text engine (step code 5, and before a page starts).
    std::function<void(int window)> apply_window_settings;
    /// Renders the page and starts its display; read: the page was read before.
    std::function<void(int window, bool read)> start_page;
    /// Shows every character at once. \returns true when some character had not been shown yet.
    std::function<bool(int window)> complete_page;
    /// Whether every character of the page is shown.
    std::function<bool(int window)> page_shown;
    /// Clears a window's page (WinClear: the backlog takes the page first).
    std::function<void(int window)> clear_window;
    /// The player's hide: shows or hides every window.
    std::function<void(bool hidden)> set_windows_hidden;

    // --- read flags (the position changes too) ---
    /// Whether the page that ends at the current wait tag was read before.
    std::function<bool()> page_read;
    /// Marks that page read and advances the read-flag page counter.
    std::function<void()> mark_page_read;

    // --- sound ---
    /// Whether a voice channel (4-9) is playing.
    std::function<bool()> voice_playing;
    /// Stops every voice channel (4-9).
    std::function<void()> stop_voices;

    // --- dialogs, system bar, screens ---
    /// Whether the confirmation dialog is showing.
    std::function<bool()> dialog_open;
    /// The answer of the last confirmation: true for yes. Unset: yes.
    std::function<bool()> dialog_yes;
    /// Whether the system button bar is open, and closing it.
    std::function<bool()> system_bar_open;
    std::function<void()> close_system_bar;
    /// Whether the system buttons allow auto mode now.
    std::function<bool()> auto_allowed;
    /// Tells the system buttons that skip or auto changed.
    std::function<void(bool on)> skip_changed;
    std::function<void(bool on)> auto_changed;
    /// Refreshes the bar's scene title and "DATE".
    std::function<void(const char* cp932_title)> refresh_title;
    /// Opens the save screen (the right-click action 0 and SaveRun).
    std::function<void()> open_save_screen;
    /// Quick save into "saveq.sav" and quick load from it, after a yes.
    std::function<void()> quick_save;
    std::function<void()> quick_load;
    /// Writes the read flags ("kidoku.dat") when a game ends.
    std::function<void()> write_read_flags;
    /// The row of a picture in the event-CG list, or -1.
    std::function<int(const char* cp932_file)> find_event_cg;

    /// The read flags follow the script: a script loaded or a jump to a label makes the file
    /// current with both counters counted up to the position; a return into a file recounts
    /// only the page counter.
    std::function<void(const char* name, int position)> set_position;
    std::function<void(const char* name, int position)> set_page_counter;

    /// The snapshot writer and reader behind SaveGame and LoadGame (a file of the save folder).
    std::function<int(const char* cp932_file)> save_game;
    std::function<int(const char* cp932_file)> load_game;
    /// Whether the system icons are on (WinOn / WinOff), and turning them on or off.
    std::function<bool()> system_icons_shown;
    std::function<void(bool shown)> show_system_icons;
};

}  // namespace game
