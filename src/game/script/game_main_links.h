// What the interpreter asks of its neighbours, one small interface for each: the program around
// the play, the windows the script writes into, the page's voices, the read flags, the system
// buttons, the screens over the play and the save files. The owner of a play implements them and
// hands them to the interpreter when it is made. A neighbour left out (null) is absent, and the
// interpreter does what it can on its own: nothing is read or logged, a page shows whole at once,
// no voice plays, no page counts as read, auto mode is allowed, no dialog or menu is ever open,
// and no save is written.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/resources/definition_table.h"

namespace engine {
class CDirectDrawSurface;
}

namespace game {

/// The program around the play: its resources, the player's files, the logs, the frame rate and
/// the back buffer.
class PlayServices {
public:
    virtual ~PlayServices() = default;
    /// Reads a resource whole (scripts from slot 0, "variable.csv" from slot 3). The interpreter
    /// asks for the reader each time it reads, so the program may open its archives after it
    /// made the interpreter.
    virtual ResourceReadFn Reader() = 0;
    /// Writes one line (CP932) to the game error log.
    virtual void ErrorLine(const std::string& cp932_line) = 0;
    /// Tells the player of a failure they asked for (a save that could not be written): a
    /// message box (CP932) with an OK button.
    virtual void TellPlayer(const std::string&) {}
    /// Frames per second: 30 in play, 0 (unpaced) while skipping.
    virtual void SetFrameRate(uint32_t fps) = 0;
    /// A player-data file of the game's spelling ("sys\\option.dat") as a path on disk; an empty
    /// path when the play keeps no player files (nothing is then read, written or removed).
    virtual std::filesystem::path PlayerPath(std::string_view cp932_name) = 0;
    /// The 800 x 600 back buffer the scene is drawn into each frame; null draws nothing, and
    /// the scene's movements still step.
    virtual engine::CDirectDrawSurface* BackBuffer() = 0;
    /// The row of a picture in the event-CG list, or -1.
    virtual int FindEventCg(const char* cp932_file) = 0;
    /// Whether every chunk run is logged ("script text: ..." and "script tag: ..." on the
    /// "script" channel).
    virtual bool TraceScript() const { return false; }
    /// The author's check (--strict): a tag the command table does not know and a jump to a
    /// label that is not there are written to the error log too (the game itself passes over
    /// them silently).
    virtual bool Strict() const { return false; }
};

/// Where the text of the text chunks goes: the page of a message window (0-2).
class ScriptText {
public:
    virtual ~ScriptText() = default;
    /// Appends text (CP932) to a window's page.
    virtual void AppendText(int window, const char* cp932_text) = 0;
    /// Stores the speaker of a text chunk and draws it into the name plate.
    virtual void SetSpeaker(int window, const char* cp932_name) = 0;
};

/// The pages of the message windows (0-2) as the chunk loop and the page wait drive them.
/// Without them the interpreter keeps whether a page holds text itself, and a page shows whole
/// at once, which starts the auto delay.
class MessagePages {
public:
    virtual ~MessagePages() = default;
    /// Whether a window's page holds text (leading line breaks of a chunk are kept then).
    virtual bool HasText(int window) = 0;
    /// Re-applies a window's text settings to the text engine (after a text-settings command,
    /// and before a page starts).
    virtual void ApplySettings(int window) = 0;
    /// Renders the page and starts its display; read: the page was read before.
    virtual void StartPage(int window, bool read) = 0;
    /// Shows every character at once. \returns true when some character had not been shown yet.
    virtual bool CompletePage(int window) = 0;
    /// Whether every character of the page is shown.
    virtual bool IsPageShown(int window) = 0;
    /// Clears a window's page (WinClear: the backlog takes the page first).
    virtual void ClearPage(int window) = 0;
    /// The player's hide: every window hidden (true) or shown again.
    virtual void SetPlayerHidden(bool hidden) = 0;
};

/// The voices of the page (channels 4-9): the page wait and auto mode listen for them, and a
/// page advance silences them.
class PageVoices {
public:
    virtual ~PageVoices() = default;
    virtual bool AnyPlaying() = 0;
    virtual void StopAll() = 0;
};

/// The read flags: the pages read in any play. They follow the script: a script loaded or a jump
/// to a label makes the file current with both counters counted up to the position; a return
/// into a file recounts only the page counter.
class ReadPages {
public:
    virtual ~ReadPages() = default;
    /// Whether the page that ends at the current wait tag was read before.
    virtual bool PageRead() = 0;
    /// Marks that page read and advances the page counter.
    virtual void MarkPageRead() = 0;
    virtual void SetPosition(const char* cp932_name, int position) = 0;
    virtual void SetPageCounter(const char* cp932_name, int position) = 0;
    /// Writes the flags to their file ("kidoku.dat"): when a game ends, and with every save.
    virtual void Write() = 0;
};

/// The system buttons over the play: whether auto mode may start, how skip and auto look, the
/// caption, and the icons as the script shows them.
class SystemButtons {
public:
    virtual ~SystemButtons() = default;
    virtual bool AutoAllowed() = 0;
    virtual void SkipChanged(bool on) = 0;
    virtual void AutoChanged(bool on) = 0;
    /// The scene title (CP932) changed or the game started: the caption shows it and "DATE".
    virtual void RefreshCaption(const char* cp932_scene_title) = 0;
    /// Whether the system icons are on (WinOn / WinOff and saves), and turning them on or off.
    virtual bool IconsShown() = 0;
    virtual void ShowIcons(bool shown) = 0;
};

/// What lies over the play and takes its clicks (the confirmation dialog, the menu bar), and the
/// screens the play opens.
class PlayScreens {
public:
    virtual ~PlayScreens() = default;
    /// Whether the confirmation dialog is showing.
    virtual bool DialogOpen() = 0;
    /// The answer of the last confirmation, used up by reading it: true for yes.
    virtual bool TakeDialogAnswer() = 0;
    /// Whether the menu bar is open, and closing it.
    virtual bool MenuOpen() = 0;
    virtual void CloseMenu() = 0;
    /// Opens the save screen (the right-click action 0 and SaveRun).
    virtual void OpenSaveScreen() = 0;
    /// The game has ended: the screen it returns to opens, the title screen (`to_gallery`
    /// false, play mode 0) or the extras gallery (play mode 5).
    virtual void LeavePlay(bool to_gallery) = 0;
};

/// The snapshot writer and reader behind SaveGame and LoadGame, on a file of the save folder
/// ("save1.sav", "saveq.sav", "save_sel.sav"). \returns 1, or 0 when the file could not be written
/// or read.
class SaveFiles {
public:
    virtual ~SaveFiles() = default;
    virtual int SaveGame(const char* cp932_file) = 0;
    virtual int LoadGame(const char* cp932_file) = 0;
};

/// The neighbours of one interpreter, none owned; each must outlive the interpreter's use of
/// it, and each may be null.
struct GameMainLinks {
    PlayServices* services = nullptr;
    ScriptText* text = nullptr;
    MessagePages* pages = nullptr;
    PageVoices* voices = nullptr;
    ReadPages* read_pages = nullptr;
    SystemButtons* buttons = nullptr;
    PlayScreens* screens = nullptr;
    SaveFiles* saves = nullptr;
};

}  // namespace game
