// The interpreter: the task that plays the scenario. It holds the state of the game in
// progress, reads the script chunk by chunk, runs each tag through the command table, and
// decides every frame whether the script may advance. The commands themselves stand beside
// the subsystems they drive; the interpreter answers what they ask of it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "game/backlog/backlog_store.h"
#include "game/effects/easy_leaf.h"
#include "game/effects/easy_rain.h"
#include "game/effects/easy_snow.h"
#include "game/effects/effect_command_host.h"
#include "game/effects/transition_set.h"
#include "game/effects/weather_setting.h"
#include "game/message/draw_message.h"
#include "game/message/message_command_host.h"
#include "game/message/message_windows.h"
#include "game/movie/movie_commands.h"
#include "game/movie/movie_record.h"
#include "game/scene/abbreviation_table.h"
#include "game/scene/highlight_table.h"
#include "game/scene/scene.h"
#include "game/scene/scene_command_host.h"
#include "game/screens/tarot.h"
#include "game/screens/tarot_commands.h"
#include "game/script/choice_command_host.h"
#include "game/script/choices.h"
#include "game/script/command_table.h"
#include "game/script/game_main_links.h"
#include "game/script/option_block.h"
#include "game/script/script_command_host.h"
#include "game/script/script_context.h"
#include "game/script/script_parser.h"
#include "game/script/variable_commands.h"
#include "game/script/variable_store.h"
#include "game/sound/sound_channels.h"
#include "game/task/game_task.h"

namespace game {

struct CommandScope;
struct SavedGame;

/// The click state written by input handling and read by the frame update.
enum class ClickState : int {
    None = 0,         ///< no click
    Held = 1,         ///< the button is held
    Pending = 2,      ///< a click waits to be consumed
    JustPressed = 3,  ///< the button was just pressed
};

/// The timed wait of TW and of the animated commands.
struct TimedWait {
    int32_t active = 0;
    uint32_t start = 0;     ///< ms
    uint32_t duration = 0;  ///< ms
};

class CGameMain final : public CGameTask,
                        private ScriptCommandHost,
                        private SceneCommandHost,
                        private MessageCommandHost,
                        private EffectCommandHost,
                        private ChoiceCommandHost,
                        private MovieCommandHost,
                        private TarotCommandHost {
public:
    static constexpr int kWindowCount = 3;
    static constexpr int kDefaultLayerCount = 10;
    static constexpr int kDefaultZoomCount = 5;
    static constexpr int kLeafEntries = game::kLeafEntries;
    /// Play modes: the normal game, and a scene started from the extras gallery.
    static constexpr int kPlayNormal = 0;
    static constexpr int kPlayGalleryScene = 5;
    /// Chunks one frame may run before the rest waits for the next frame.
    static constexpr int kChunkBound = 100000;
    /// The quick save's file in the save folder, written and read once the player said yes.
    static constexpr const char* kQuickSaveFile = "saveq.sav";

    // --- lifecycle ------------------------------------------------------------------------
    /// variables: the game's variable store; links: the interpreter's neighbours (neither
    /// owned; see GameMainLinks). The neighbours are only kept here, not called, so they may be
    /// made after the interpreter as long as they exist before its first game.
    CGameMain(CVariableStore& variables, const GameMainLinks& links);

    /// The neighbours the interpreter was made with (the save files reach the program and the
    /// read flags through them).
    const GameMainLinks& GetLinks() const { return m_links; }
    /// The application's message windows and the task that draws them (neither owned; null
    /// for none). Without windows the message commands only hand back their step codes.
    void SetMessageWindows(MessageWindows* windows, CDrawMessage* display);
    /// What the choices ask of the read flags, the saves, the backlog and the cursor.
    void SetChoiceHooks(ChoiceHooks hooks) { m_choices.SetHooks(std::move(hooks)); }

    /// Clears the state of a game and loads the script (null or empty: "main.txt") at its start.
    void ResetGame(const char* script);
    /// Enters the task list and starts a new game at the script (null: "main.txt"). save_file:
    /// the save to continue from (not read yet: the game starts new).
    void StartGame(const char* script, const char* save_file);
    /// The opening of a play started from a screen: the first scene is composed and fades in
    /// over a second from the picture the screen left, the interpreter waiting until it has.
    void RunOpeningFade();
    /// Ends the game and opens the screen it was started from; writes the system data file.
    void ReturnToTitle() override;
    /// The end of a game (also when the program closes): stops and frees what the game holds,
    /// writes the read flags, leaves the task list.
    void EndGame();
    /// The program start: "variable.csv", then the system data file.
    void LoadVariablesAndSettings();
    /// The program start: the image abbreviation table "省略.csv" through the program's reader.
    void LoadAbbreviationTable() { m_abbreviations.Load(Reader()); }
    /// Reads or writes "sys\\option.dat" at the program's player-data path. A file that is there
    /// but cannot be used is told once in the game error log. When "variable.csv" could not be
    /// read the store is empty, so the file's variable part is written back as it was read, never
    /// replaced by the empty store.
    void ReadSystemData();
    void WriteSystemData();

    /// Writes the game in progress into a file of the save folder ("save1.sav", "saveq.sav",
    /// "save_sel.sav") through the save files. \returns 1, or 0 outside play mode 0, without
    /// save files, or when the file cannot be written.
    int SaveGame(const char* cp932_file);
    /// Rebuilds the game from a file of the save folder through the save files. \returns 1, or
    /// 0 outside play mode 0, without save files, or when the file is missing or damaged (the
    /// game then stays as it was).
    int LoadGame(const char* cp932_file);
    /// "直前選択肢へ": in play mode 0 the game as it was when the last choice appeared.
    int ReturnToLastChoice() { return m_play_mode == kPlayNormal ? LoadGame("save_sel.sav") : 0; }
    /// The game in progress as a save holds it.
    void SaveState(SavedGame& out) const;
    /// The picture of a save, 800 x 600 in the scene's format, made into `work`: the scene
    /// surface (with a movie playing, the game as the frame shows it, movie included), the
    /// zoom views as they stand, then the highlights of "highlight.csv" over the layers that
    /// have one. \returns false (and `work` empty) while no scene surface exists.
    bool DrawSavePicture(engine::CDirectDrawSurface& work);
    /// Rebuilds the game from a save that was read and checked whole: skip and auto off (frame
    /// rate 30), the system data file written, the game reset at the saved script and read
    /// position, then the choices, windows, layers, zoom views, sound channels, weather,
    /// variables, icons and a looping movie restored (a text choice shows again, whole, at the
    /// current window's position); the key wait set unless a choice, a mask choice or the
    /// SaveRun screen goes on (its flag kept only while a screen that loads the game shows);
    /// the read flags' page counter recounted; the system data file read again.
    void RestoreState(const SavedGame& in);

    // --- the script and the frame ---------------------------------------------------------
    ScriptContext& GetScript() { return m_script; }
    int LoadScript(const char* name) { return m_script.LoadScript(name); }
    int JumpToLabel(const char* label) { return m_script.JumpToLabel(label); }
    int JumpToFileLabel(const char* file, const char* label) { return m_script.JumpToFileLabel(file, label); }
    /// Runs one tag chunk through the command table. An unknown name does nothing (GoOn).
    StepCode ExecuteTag(const char* tag);
    /// The chunk loop: runs chunks until a command stops it, the script ends, or kChunkBound
    /// chunks ran in this call (logged once to the game error log; the script goes on next frame).
    void StepScript();
    /// SltRun: the choice page from the used entries, rendered into the choice area; the
    /// choice window at the current window's position, its page shown whole; hovered from
    /// the mouse; the cursor
    /// placed (option 25); skip remembered for after the pick (option 26 is 0); the game saved
    /// into "save_sel.sav" in play mode 0. \returns Choice, or GoOn when no entry is used.
    StepCode StartChoice(bool special) override;
    /// The frame's hover: from the mouse when it moved, then the arrow keys' step.
    void HoverChoice();
    /// A pending click on a hovered choice jumps to its target and closes the choice; a target
    /// that cannot be reached leaves the choice open and the script where it was.
    void PickChoice();
    /// A pending click on a region of the hit picture jumps to the region's target.
    void PickMaskRegion();
    /// The choice window over the message windows: the hover bar and the choice page, or the
    /// special list.
    void DrawChoices(engine::CDirectDrawSurface& target);
    /// The over picture of the mask region under the mouse, while a mask choice is active.
    void DrawMaskChoice(engine::CDirectDrawSurface& target);

    // --- modes and player operations ------------------------------------------------------
    /// Instant mode: skip active, or the cut-effects setting 1.
    bool IsInstant() const override;
    bool IsSkipping() const { return m_options[kOptSkipActive] != 0; }
    bool IsAuto() const { return m_options[kOptAutoActive] != 0; }
    void SetSkip(bool on);
    void SetAuto(bool on);
    /// The skip and auto commands: off when on, else a request the next frame update weighs.
    void ToggleSkip();
    void ToggleAuto();
    /// The player's hide: skip and auto off, then the windows hide or show.
    void ToggleWindowHidden();
    bool IsWindowHidden() const { return m_windows_hidden; }
    /// Confirm commands pass 0: a hidden window shows again; else the click state becomes
    /// Pending (JustPressed for 1). Ignored while a dialog is open, and while the bar is open.
    void Click(int a);
    /// After a right-button release: shows hidden windows, closes the bar, or by option 3 opens
    /// the save screen (0), toggles skip (1) or hides the windows (2).
    void RightClickAction();
    void OpenSaveScreen();
    /// Requests that wait for the confirmation dialog and act in the next frame update.
    void AskReturnToTitle() { m_title_request = 1; }
    void AskQuickSave() { m_quick_save_request = 1; }
    void AskQuickLoad() { m_quick_load_request = 1; }
    /// Panic mode mutes every channel while it is on; the volumes are applied at once.
    void SetPanicMode(bool on);
    bool IsPanicMode() const { return m_panic; }
    /// Whether a screen that interrupts play (the backlog, the save screen, the options) may
    /// open now: the game runs, no movie that does not loop plays, and no layer animation is
    /// still on its way.
    bool MayOpenScreen() const {
        return IsRunning() && !(m_movie_playing && m_movie.loop == 0) && !(m_redraw_needed && m_scene.IsAnimating());
    }

    int OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    // --- hand-over to another task and back -----------------------------------------------
    /// Makes task's completion this interpreter's Resume, runs begin (which starts the task),
    /// and leaves the task list until the task finishes. A task that finishes inside begin
    /// leaves the interpreter running.
    void HandOver(CGameTask& task, const std::function<void()>& begin);
    /// The completion of every hand-over: back into the task list, click state None, and the
    /// SaveRun flag cleared (its save screen is the only hand-over while it is set).
    void Resume();

    // --- the state of the game in progress ------------------------------------------------
    OptionBlock& GetOptions() { return m_options; }
    const OptionBlock& GetOptions() const { return m_options; }
    CgSeenBits& GetCgSeen() { return m_cg_seen; }
    /// Marks a loaded picture seen when it is in the event-CG list.
    void MarkCgSeen(const char* cp932_file) override;
    ClickState GetClickState() const { return m_click_state; }
    void SetClickState(ClickState state) { m_click_state = state; }
    /// Pending becomes None and JustPressed becomes Held.
    void ConsumeClick();
    int GetPlayMode() const { return m_play_mode; }
    /// Also sets "g_scene_mode": 1 for the gallery scene mode, 0 for the normal game.
    void SetPlayMode(int mode);
    int GetCurrentWindow() const override { return m_current_window; }
    bool IsKeyWaiting() const { return m_key_wait; }
    bool IsChoiceActive() const { return m_choice_active; }
    bool IsMaskChoiceActive() const { return m_mask_choice_active; }
    /// The choices showing (text choices, the special list, the regions of a mask choice), as
    /// the picking finds them; none while the system bar is open.
    void AddClickPoints(ClickPoints& out);
    const TimedWait& GetTimedWait() const { return m_timed_wait; }
    void SetTimedWait(uint32_t ms) override;
    void ClearTimedWait() override { m_timed_wait = {}; }
    bool IsRedrawNeeded() const { return m_redraw_needed; }
    void SetRedrawNeeded() override { m_redraw_needed = true; }
    int GetLayerCount() const { return m_scene.Images().Count(); }
    int GetZoomCount() const { return m_scene.Zooms().Count(); }
    int GetChoiceStep() const { return m_choice_step; }
    const char* GetSceneTitle() const { return m_scene_title; }
    const WeatherSetting& GetRain() const { return m_rain; }
    const WeatherSetting& GetSnow() const { return m_snow; }
    const WeatherSetting& GetLeaves() const { return m_leaves; }
    const LeafEntry& GetLeafEntry(int i) const { return m_leaf_set[i]; }
    const MovieRecord& GetMovie() const { return m_movie; }
    /// The tarot screen TarotRun hands over to (not owned; null: none, TarotRun then only stops
    /// the script for the frame).
    void SetTarotScreen(CTarot* tarot) { m_tarot_screen = tarot; }
    /// The script's six tarot entries (TarotAdd, TarotDel; emptied by every game reset).
    const TarotTable& GetTarotTable() const { return m_tarot; }
    /// The tarot screen's pick, entry 0-5: its number becomes the tarot result (kept in saves)
    /// and the script goes on at its target; a target that cannot be reached leaves the script
    /// where it was. Other entries are ignored.
    void ChooseTarot(int entry);
    int GetTarotResult() const { return m_tarot_result; }
    /// The movie player scene movies play through (not owned; null: none, the movie commands
    /// then keep their record alone).
    void SetMoviePlayer(CMovieDxShow* player) { m_movie_player = player; }
    int GetLetterboxLevel() const { return m_scene.GetLetterbox().GetLevel(); }
    bool IsLetterboxOn() const { return m_scene.GetLetterbox().IsOn(); }
    /// The save screen showing was opened by SaveRun: set by SaveRun while its screen shows,
    /// cleared when that screen closes and by every game reset.
    bool IsSaveFromScript() const { return m_save_from_script != 0; }
    CVariableStore& GetVariables() { return m_variables; }
    CScriptParser& GetParser() { return m_parser; }

    // --- the subsystems the interpreter owns or drives ------------------------------------
    /// The image layers, zoom views and letterbox of the game in progress.
    Scene& GetScene() { return m_scene; }
    const Scene& GetScene() const { return m_scene; }
    /// The composed scene ("Dst") and the transitions' copy of the previous picture ("Src"),
    /// 800 x 600 in the back buffer's format; null while no game runs or without a back buffer.
    engine::CDirectDrawSurface* GetSceneSurface() { return m_scene_surface.get(); }
    engine::CDirectDrawSurface* GetSourceSurface() { return m_source_surface.get(); }
    AbbreviationTable& GetAbbreviations() { return m_abbreviations; }
    /// "highlight.csv", read again at each game reset.
    const HighlightTable& GetHighlights() const { return m_highlights; }
    /// The ten script and nine system sound channels of the game.
    SoundChannels& GetSoundChannels() { return m_sound; }
    /// One instance of every transition; the update command starts one and waits for it.
    TransitionSet& GetTransitions() { return m_transitions; }
    CEasyRain& GetRainEffect() { return m_rain_effect; }
    CEasySnow& GetSnowEffect() { return m_snow_effect; }
    CEasyLeaf& GetLeafEffect() { return m_leaf_effect; }
    MessageWindows* GetMessageWindows() { return m_messages; }
    /// The text choices, the mask regions and their pictures.
    Choices& GetChoices() { return m_choices; }
    const Choices& GetChoices() const { return m_choices; }
    /// The last 99 pages of the game in progress with the voices of each (emptied by every
    /// game reset; not part of a save).
    BacklogStore& GetBacklog() { return m_backlog; }
    const BacklogStore& GetBacklog() const { return m_backlog; }
    /// The voice file started on channel 4 + slot for the current backlog page ("" for none);
    /// the text stays valid until the next call.
    const char* GetVoiceName(int slot) const;

private:
    // The frame (game_main.cpp).
    void FrameUpdate();  // callback entry 0
    void Draw();         // callback entry 1
    void AdvancePage();
    void StartPageDisplay(bool wait_tag);
    bool ChoiceOrBarPresent() const;
    bool DialogOpen() const { return m_links.screens && m_links.screens->DialogOpen(); }
    bool BarOpen() const { return m_links.screens && m_links.screens->MenuOpen(); }
    bool VoicePlaying() const { return m_links.voices && m_links.voices->AnyPlaying(); }
    void StopVoices() {
        if (m_links.voices) m_links.voices->StopAll();
    }
    /// The program's resource reader; empty without the program.
    ResourceReadFn Reader() const { return m_links.services ? m_links.services->Reader() : ResourceReadFn{}; }
    /// A player-data file on disk; empty when the play keeps none.
    std::filesystem::path PlayerPath(std::string_view cp932_name) const {
        return m_links.services ? m_links.services->PlayerPath(cp932_name) : std::filesystem::path{};
    }
    void SetFrameRate(uint32_t fps) const {
        if (m_links.services) m_links.services->SetFrameRate(fps);
    }
    bool TracingScript() const { return m_links.services && m_links.services->TraceScript(); }
    bool Strict() const { return m_links.services && m_links.services->Strict(); }
    void RefreshCaption() const {
        if (m_links.buttons) m_links.buttons->RefreshCaption(m_scene_title);
    }
    bool WindowHasText(int window) const;
    bool PageShown(int window) const;
    void TraceChunk(const char* kind, const char* chunk) const;
    void ErrorLine(const std::string& utf8) const;

    // A game's life for each part (game_main_lifecycle.cpp).
    void CreateSceneSurfaces();
    void ReleaseSceneSurfaces();
    /// ResetGame's parts: every window as at a new game; the choices emptied; channels as at a
    /// new game, weather stopped, the backlog and the voice names of its pages emptied.
    void ResetMessageWindows();
    void ResetChoices();
    void ResetSoundAndWeather();
    /// StartGame's parts, once the settings are read: the display task draws into the back
    /// buffer; the choices' pictures; the option volumes on every channel.
    void StartMessageDisplay();
    void StartChoices();
    void StartGameSound();
    /// EndGame's parts: the windows' surfaces freed and the display task out of the list; the
    /// choices freed; the script channels emptied, the weather stopped, and a transition still
    /// running is ended without calling the interpreter back.
    void EndMessageWindows();
    void EndChoices();
    void EndSoundAndWeather();
    /// A loaded save's weather: each effect that is on starts again with the screen filled;
    /// the leaves take the standard kinds with the stored set's used entries over them.
    void RestartWeather();
    SoundChannelHooks MakeSoundHooks();

    // The choices in the frame (game_main_choices.cpp).
    /// The choice window at the current message window's position, its page shown whole.
    void PlaceChoiceWindow();
    /// The choice under the mouse: the page item, or the special slot; -1 while the bar is open.
    int ChoiceUnderMouse();
    /// JumpToFileLabel; when it fails, the script that was current is current again at its
    /// old read position (a missing file would otherwise leave an empty script behind).
    bool JumpKeepingScript(const char* file, const char* label);
    /// A message window's alpha in this frame (after its fade has stepped).
    int WindowAlphaNow(int window) const;

    // What the commands ask of the interpreter (game_main_commands.cpp).
    /// The contexts the command table hands its handlers.
    CommandScope Commands();
    void SetSceneTitle(const char* cp932_title) override;
    void RefreshTitle() override;
    void OpenSaveScreenFromScript() override;
    void ShowSystemIcons(bool shown) override;
    void SetCurrentWindow(int window) override { m_current_window = window; }
    void ClearWindow(int window) override;
    void StartKeyWait() override;
    std::optional<int> IntVariable(const char* name) const override;
    bool StringVariable(const char* name, char* out, std::size_t size) const override;
    /// The back buffer when it exists, else null.
    engine::CDirectDrawSurface* BackBuffer() const override;
    bool ComposeNewScene() override;
    bool MayHandOver() const override { return IsRunning(); }
    void RunTransition(const UpdateRequest& request) override;
    void StartMaskChoice() override;
    engine::CDirectDrawSurface* MovieSurface() override;
    bool IsMoviePlaying() const override { return m_movie_playing; }
    void SetMoviePlaying(bool playing) override { m_movie_playing = playing; }
    void ClearMovieRecord() override { m_movie = {}; }
    void SetMovieRecord(int loop, const char* path, const char* extra) override;
    void SetMovieRecordPaused(int paused) override { m_movie.paused = paused; }
    const char* MovieRecordPath() const override { return m_movie.path; }
    void OpenTarotScreen() override;

    // The interpreter and the script.
    CVariableStore& m_variables;
    const GameMainLinks m_links;  // fixed for the interpreter's life
    CScriptParser m_parser;
    ScriptContext m_script;
    NumberResolver m_number;  // the tags' numeric arguments, through the variables
    OptionBlock m_options;
    CgSeenBits m_cg_seen;
    std::vector<uint8_t> m_system_variables;  // option.dat's variable part as last read
    bool m_system_data_reported = false;      // its damage is in the error log already

    // The frame and the player's input.
    ClickState m_click_state = ClickState::None;
    int m_play_mode = kPlayNormal;
    int m_current_window = 0;
    bool m_window_text[kWindowCount] = {};  // pages with text, when no message window is wired
    bool m_windows_hidden = false;
    bool m_key_wait = false;
    bool m_voice_at_key_wait = false;
    bool m_page_read = false;
    bool m_movie_playing = false;
    bool m_choice_active = false;
    bool m_mask_choice_active = false;
    bool m_redraw_needed = false;
    bool m_mouse_moved = false;
    bool m_bound_logged = false;
    bool m_script_ended = false;
    bool m_handing_over = false;
    bool m_resumed_in_hand_over = false;
    bool m_panic = false;
    int m_choice_step = 0;
    int m_title_request = 0;
    int m_quick_save_request = 0;
    int m_quick_load_request = 0;
    int m_save_from_script = 0;
    TimedWait m_timed_wait;

    // The scene, and the state of the game a save holds beside it.
    Scene m_scene;
    std::unique_ptr<engine::CDirectDrawSurface> m_scene_surface;   // "Dst"
    std::unique_ptr<engine::CDirectDrawSurface> m_source_surface;  // "Src"
    AbbreviationTable m_abbreviations;
    HighlightTable m_highlights;
    char m_scene_title[64] = {};
    WeatherSetting m_rain{}, m_snow{}, m_leaves{};
    LeafEntry m_leaf_set[kLeafEntries] = {};
    MovieRecord m_movie{};
    CMovieDxShow* m_movie_player = nullptr;
    TarotTable m_tarot;
    int32_t m_tarot_result = 0;
    CTarot* m_tarot_screen = nullptr;
    /// Where scene movies play: 800 x 600 until a movie gives it its own size.
    engine::CDirectDrawSurface m_movie_surface;

    // The subsystems.
    mutable char m_voice_name[BacklogStore::kVoiceNameSize] = {};  // GetVoiceName's answer
    SoundChannels m_sound{MakeSoundHooks()};
    TransitionSet m_transitions;
    CEasyRain m_rain_effect;
    CEasySnow m_snow_effect;
    CEasyLeaf m_leaf_effect;
    MessageWindows* m_messages = nullptr;
    CDrawMessage* m_message_display = nullptr;
    Choices m_choices;
    BacklogStore m_backlog;
};

}  // namespace game
