// The owner of a play: the interpreter with its scene, sound channels and transitions, the
// message windows and their display task, the system buttons, the confirmation dialog, the read
// flags and the backlog screen, wired to each other once. The interpreter gets its neighbours
// (game_main_links.h) when it is made: the host, the windows' pages, the read flags and the
// runtime's own parts. The application holds one; tests hold one over a headless task list, so
// both run the same wiring.
#pragma once
#include <functional>
#include <memory>

#include "game/app/menu_host.h"
#include "game/app/message_wiring.h"
#include "game/app/play_host.h"
#include "game/app/read_flag_wiring.h"
#include "game/backlog/history.h"
#include "game/debug/debug_viewers.h"
#include "game/message/draw_message.h"
#include "game/message/message_text.h"
#include "game/message/message_windows.h"
#include "game/movie/movie_dx_show.h"
#include "game/save/read_flags.h"
#include "game/screens/config.h"
#include "game/screens/panic_manager.h"
#include "game/screens/save_load.h"
#include "game/screens/system_button_manager.h"
#include "game/screens/tarot.h"
#include "game/screens/yes_no_manager.h"
#include "game/script/game_main.h"
#include "game/script/variable_store.h"
#include "game/task/key_config.h"
#include "game/text/text_renderer.h"

namespace game {

class GameRuntime {
public:
    /// host, variables and renderer are not owned and must outlive the runtime.
    GameRuntime(PlayHost& host, CVariableStore& variables, CTextRenderer& renderer);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    /// Connects every part to the others and to the host. Call it once, after the read flags
    /// are built and loaded and the back buffer exists, before the first game starts.
    void Wire();

    CGameMain& Game() { return m_game; }
    CMessageText& Text() { return m_text; }
    MessageWindows& Windows() { return m_windows; }
    CDrawMessage& Display() { return m_display; }
    CSystemButtonManager& Buttons() { return m_buttons; }
    CYesNoManager& YesNo() { return m_yes_no; }
    /// The pages and choices seen in every play ("sys\\kidoku.dat"); built by the caller.
    CReadFlags& ReadFlags() { return m_read_flags; }
    CHistory& History() { return m_history; }
    CPanicManager& Panic() { return m_panic; }
    /// The movie player: the logo movie of the opening and the scenario's scene movies. The
    /// host gives it its services (the game folder, the sound output, the boxes).
    CMovieDxShow& Movie() { return m_movie; }
    /// The save/load screen and the options screen, opened from the play (by hand-over) or
    /// from the title (owned by it).
    CSaveLoad& SaveLoad() { return m_save_load; }
    CConfig& Config() { return m_config; }
    CTarot& Tarot() { return m_tarot; }
    /// The debug viewers and their overlay, which the viewer commands show and hide.
    DebugViewers& Viewers() { return m_viewers; }

    /// Starts the panic screen for the rest of the program, over the host's back buffer, with
    /// its picture (not owned; null or empty paints nothing). `picture_needed`, when given, is
    /// told that panic mode turns on (true: have the picture ready) or off (false: it may go).
    void StartPanic(engine::CDirectDrawSurface* picture, std::function<void(bool)> picture_needed = {});
    /// The panic command: panic mode on or off, the picture and the muted sound with it.
    void TogglePanic();

    /// The player's commands that act on the play (the window's and the program's are the
    /// application's). Most act only while the interpreter runs.
    void RunCommand(PlayerCommand command);
    /// The player's backlog commands: the interpreter hands over to the backlog when it may.
    /// \returns 1 when the backlog opened.
    int OpenBacklog();
    /// The save screen (save true) or the load screen, the options screen and the debug
    /// viewers (surface, sound, script, task), as the player's commands open them.
    void OpenSaveLoad(bool save);
    void OpenConfig();
    void ToggleViewer(PlayerCommand viewer);
    /// The system icons as the script wants them (shown), held hidden while the player hides
    /// the windows.
    void ShowSystemIcons(bool shown);
    bool SystemIconsOn() const { return m_system_icons_on; }

private:
    friend class RuntimeMenuHost;
    /// The runtime's own parts as the interpreter's neighbours: the voices on the sound
    /// channels, the system buttons, the dialog, the menu bar and the screens over the play,
    /// and the save files (game_runtime.cpp).
    class Links;

    /// What the interpreter is made with: the host, the windows' pages, the read flags, Links.
    GameMainLinks InterpreterLinks();
    void WireGameMain();
    void WireScreens();
    void WireWindows();
    void WireBacklog();
    /// The end of a play closes what lies over it at once: the backlog and the menu screens,
    /// without their fades and without bringing the interpreter back.
    void CloseScreensOfPlay();
    /// The game as it stands: the composed scene and the windows over it.
    void DrawGameScreen(engine::CDirectDrawSurface& target);
    /// The message display and the button bar wait while a screen covers the play (true), and
    /// run again after it (false); only what ran when they paused runs again.
    void PauseScreens(bool paused);
    /// The play has ended: the button bar stops and the host opens the screen it came from.
    void LeavePlay(bool to_gallery);
    /// A screen over the play opens by hand-over from the interpreter, when it may.
    void HandOverTo(CGameTask& screen, const std::function<void()>& open);

    PlayHost& m_host;
    CVariableStore& m_variables;
    CTextRenderer& m_renderer;
    CMessageText m_text;
    MessageWindows m_windows{m_text};
    CDrawMessage m_display{m_windows};
    bool m_system_icons_on = true;  // as the script last set them
    CSystemButtonManager m_buttons;
    CYesNoManager m_yes_no;
    // The interpreter's neighbours come before it, so that they outlive it.
    // The icons follow the player's hide, and come back only when the script had them on.
    WindowPages m_pages{m_windows, [this](bool) { ShowSystemIcons(m_system_icons_on); }};
    CReadFlags m_read_flags;
    ReadFlagsOfPlay m_read_pages{m_read_flags, m_host};
    std::unique_ptr<Links> m_links;
    CGameMain m_game;
    CHistory m_history{m_game.GetBacklog(), m_text};
    bool m_paused_for_backlog[2] = {};  // the message display and the button bar it paused
    CPanicManager m_panic;
    std::function<void(bool)> m_panic_picture_needed;
    CMovieDxShow m_movie;
    RuntimeMenuHost m_menu_host{*this};
    CSaveLoad m_save_load{m_menu_host, m_yes_no};
    CConfig m_config{m_menu_host, m_yes_no};
    CTarot m_tarot{m_menu_host, m_yes_no};
    DebugViewers m_viewers;
};

}  // namespace game
