// The platform layer's window, events and dialogs, and the backend that bundles them.
// Two backends exist: "sdl" (a real window) and "headless" (virtual clock, scripted input,
// frame capture); the program picks one by name at start.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/audio_device.h"
#include "engine/platform/clock.h"
#include "engine/platform/event_queue.h"
#include "engine/platform/pixel_format.h"
#include "engine/platform/present_path.h"
#include "engine/platform/scaling.h"

namespace platform {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
};

/// One frame to show: the back buffer's memory and the part of it that changed.
struct Frame {
    const uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes per row
    int width = 0, height = 0;
    PixelFormat format = PixelFormat::Argb8888;
    Rect dirty;  // empty: nothing changed since the last present
};

struct Capture {
    uint32_t frame = 0;  // 1 = the first frame presented
    std::filesystem::path file;
};

/// What the command line tells the backend.
struct Options {
    bool headless = false;
    bool fullscreen = false;
    PixelFormat pixel_format = PixelFormat::Argb8888;  // the desktop's format
    int pixel_format_code = 8888;                      // as asked for; not one of the four: unsupported
    std::filesystem::path input_file;                  // headless: scripted input
    std::vector<Capture> captures;                     // headless: frames to write as PNG
    uint32_t frames = 0;                               // headless: stop after this many (0 = no limit)
    std::filesystem::path audio_out;                   // headless: the mixed sound as WAV
    bool trace_script = false;                         // the game logs every script chunk it runs
    bool strict = false;                               // content errors (unknown tags too) on stderr, and code 5
    bool new_game = false;                // no opening and no title: one play from "main.txt", then the end
    std::filesystem::path save_dir;       // where "save/" and "sys/" go; empty: beside the archives when writable
    std::optional<ScaleMode> scale;       // a resizable window with the picture scaled; none: as the game made it
    std::optional<PresentPath> present;   // how frames reach a real window; none: as LUMO_PRESENT says, else auto
    std::string text_hook;                // "stdout" or "clipboard": where each page's text goes; empty: nowhere
    std::vector<std::string> dump_views;  // headless: debug views to print ("tasks", "script", ...)
    uint32_t dump_frame = 0;              // headless: print them after this frame (0 = the last)
};

/// The main window: one per process.
class Display {
public:
    virtual ~Display() = default;
    /// Creates the (hidden) window; `title` is CP932 text. false (and a log line) on failure.
    virtual bool create(std::string_view title, int client_width, int client_height) = 0;
    virtual void destroy() = 0;
    virtual bool exists() const = 0;
    virtual void set_title(std::string_view title) = 0;
    virtual void set_client_size(int width, int height) = 0;
    /// Centres the window on the screen, keeping its size.
    virtual void center() = 0;
    virtual void show() = 0;
    /// Desktop full screen with the picture scaled, aspect kept; false when the switch failed.
    virtual bool set_fullscreen(bool on) = 0;
    virtual bool is_fullscreen() const = 0;
    virtual void minimize() = 0;
    /// Moves the cursor to client coordinates of the game picture.
    virtual void warp_cursor(int x, int y) = 0;
    /// Shows the frame. Pixels outside its dirty rectangle are as the last frame had them; a
    /// window that shows this picture already is left alone.
    virtual void present(const Frame& frame) = 0;
    /// The pixel format the desktop runs in.
    virtual PixelFormat desktop_format() const = 0;
    /// Its code: 565, 555, 888 or 8888, or another number for a desktop the game cannot use.
    virtual int desktop_format_code() const = 0;
    /// Size of the screen the window is on.
    virtual void screen_size(int& width, int& height) const = 0;
    /// Name of the video driver in use ("x11", "wayland", "headless", ...).
    virtual std::string driver_name() const = 0;
    /// How the picture fills a window or screen of another size; the window becomes resizable.
    /// None gives the window back the game's own size, fixed. \returns false for a display that
    /// shows the picture at one size only.
    virtual bool set_scale_mode(std::optional<ScaleMode>) { return false; }
    /// The mode in use; none while the window keeps the game's own size.
    virtual std::optional<ScaleMode> scale_mode() const { return std::nullopt; }
};

/// Moves the backend's native events into the queue as window messages.
class EventSource {
public:
    virtual ~EventSource() = default;
    /// Called by the main loop before it looks at the queue.
    virtual void pump(EventQueue& queue) = 0;
};

/// Message boxes and the clipboard.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    /// Shows a modal box; text and caption are CP932; flags are MB_* buttons | icon.
    /// Returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int message_box(std::string_view text, std::string_view caption, uint32_t flags) = 0;
    /// Puts CP932 text on the clipboard; false when the clipboard cannot be opened.
    virtual bool set_clipboard_text(std::string_view text) = 0;
    /// For a question the game draws itself: the next answer a headless run's input file gives
    /// (IDYES, IDNO, IDOK or IDCANCEL), taken from the same queue as the message boxes'; none
    /// when the file has no answer left, and always none in a window, where the player answers.
    virtual std::optional<int> take_scripted_answer() { return std::nullopt; }
};

/// Everything a backend provides, created together.
struct Backend {
    std::string name;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Timers> timers;
    std::unique_ptr<Display> display;
    std::unique_ptr<EventSource> events;
    std::unique_ptr<Dialogs> dialogs;
    /// The sound output (never null: a machine without sound gets a silent device). Destroyed
    /// first, since its buffers' cursors read the clock.
    std::unique_ptr<AudioDevice> audio;
    /// Headless runs end with a summary; real runs do nothing here. \returns false when the run
    /// did not do all it was asked for (a frame to capture that was never shown).
    virtual ~Backend() = default;
    virtual bool finish() { return true; }
    /// The frames presented so far (1 = the first), as frame numbers of the options count them;
    /// 0 for a backend that does not count.
    virtual uint32_t frames_shown() const { return 0; }
};

/// The answer a box gives when nobody answers it: No when the box asks yes or no, else OK.
int DefaultAnswer(uint32_t flags);

}  // namespace platform
