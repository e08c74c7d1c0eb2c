// The interpreter: the task that plays the scenario. It holds the state of the game in
// progress, reads the script chunk by chunk, runs each tag through the command table, and
// decides every frame whether the script may advance.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "game/app/game_task.h"
#include "game/scene/scene.h"
#include "game/script/abbreviation_table.h"
#include "game/script/command_table.h"
#include "game/script/game_main_hooks.h"
#include "game/script/option_block.h"
#include "game/script/script_context.h"
#include "game/script/script_parser.h"
#include "game/script/variable_commands.h"
#include "game/script/variable_store.h"
// --- sound channels, transitions and weather ---
#include "game/effects/easy_leaf.h"
#include "game/effects/easy_rain.h"
#include "game/effects/easy_snow.h"
#include "game/effects/transition_set.h"
#include "game/sound/sound_channels.h"
// --- message windows ---
#include "game/message/draw_message.h"
#include "game/message/message_windows.h"
// --- choices ---
#include "game/script/choices.h"
// --- read flags and backlog ---
#include "game/backlog/backlog_store.h"

namespace game {

/// The click state written by input handling and read by the frame update.
enum class ClickState : int {
    None = 0,          ///< no click
    Held = 1,          ///< the button is held
    Pending = 2,       ///< a click waits to be consumed
    JustPressed = 3,   ///< the button was just pressed
};

/// One weather effect's settings (the meaning of the numbers belongs to the effects).
struct WeatherSetting {
    int32_t on, power, speed, angle, randomness;
};
/// One entry of the leaf set.
struct LeafEntry {
    int32_t used;
    char file[32];
    int32_t a, b, c, d;
};
/// The movie record, as save files hold it (72 bytes).
struct MovieRecord {
    int32_t loop;
    int32_t paused;
    char path[32];
    char extra[32];
};
static_assert(sizeof(MovieRecord) == 72);

/// The timed wait of TW and of the animated commands.
struct TimedWait {
    int32_t active = 0;
    uint32_t start = 0;      ///< ms
    uint32_t duration = 0;   ///< ms
};

class CGameMain final : public CGameTask {
public:
    static constexpr int kWindowCount = 3;
    static constexpr int kDefaultLayerCount = 10;
    static constexpr int kDefaultZoomCount = 5;
    static constexpr int kLeafEntries = 5;
    /// Play modes: the normal game, and a scene started from the extras gallery.
    static constexpr int kPlayNormal = 0;
    static constexpr int kPlayGalleryScene = 5;
    /// Chunks one frame may run before the rest waits for the next frame.
    static constexpr int kChunkBound = 100000;

    /// variables: the game's variable store (not owned; outlives the interpreter).
    explicit CGameMain(CVariableStore& variables);

    void SetHooks(GameMainHooks hooks);
    const GameMainHooks& GetHooks() const { return m_hooks; }

    // --- the script ---
    ScriptContext& GetScript() { return m_script; }
    int LoadScript(const char* name) { return m_script.LoadScript(name); }
    int JumpToLabel(const char* label) { return m_script.JumpToLabel(label); }
    int JumpToFileLabel(const char* file, const char* label) { return m_script.JumpToFileLabel(file, label); }
    /// Runs one tag chunk through the command table. An unknown name does nothing (GoOn).
    StepCode ExecuteTag(const char* tag);
    /// The chunk loop: runs chunks until a command stops it, the script ends, or kChunkBound
    /// chunks ran in this call (logged once to the game error log; the script goes on next frame).
    void StepScript();

    // --- a game's life ---
    /// Clears the state of a game and loads the script (null or empty: "main.txt") at its start.
    void ResetGame(const char* script);
    /// Enters the task list and starts a new game at the script (null: "main.txt"). save_file:
    /// the save to continue from (not read yet: the game starts new).
    void StartGame(const char* script, const char* save_file);
    /// Ends the game and opens the screen it was started from; writes the system data file.
    void ReturnToTitle();
    /// The end of a game (also when the program closes): stops and frees what the game holds,
    /// writes the read flags, leaves the task list.
    void EndGame();
    /// The program start: "variable.csv", then the system data file.
    void LoadVariablesAndSettings();
    /// The program start: the image abbreviation table "省略.csv" through the read hook.
    void LoadAbbreviationTable() { m_abbreviations.Load(m_hooks.read); }
    /// Reads or writes "sys\\option.dat" through the player-data path hook. A file that is there
    /// but cannot be used is told once in the game error log. When "variable.csv" could not be
    /// read the store is empty, so the file's variable part is written back as it was read, never
    /// replaced by the empty store.
    void ReadSystemData();
    void WriteSystemData();

    // --- hand-over to another task and back ---
    /// Makes task's completion this interpreter's Resume, runs begin (which starts the task),
    /// and leaves the task list until the task finishes. A task that finishes inside begin
    /// leaves the interpreter running.
    void HandOver(CGameTask& task, const std::function<void()>& begin);
    /// The completion of every hand-over: back into the task list, click state None.
    void Resume();

    // --- modes and player operations ---
    /// Instant mode: skip active, or the cut-effects setting 1.
    bool IsInstant() const;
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

    int OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    // --- state later parts read and write ---
    OptionBlock& GetOptions() { return m_options; }
    const OptionBlock& GetOptions() const { return m_options; }
    CgSeenBits& GetCgSeen() { return m_cg_seen; }
    /// Marks a loaded picture seen when it is in the event-CG list.
    void MarkCgSeen(const char* cp932_file);
    ClickState GetClickState() const { return m_click_state; }
    void SetClickState(ClickState state) { m_click_state = state; }
    /// Pending becomes None and JustPressed becomes Held.
    void ConsumeClick();
    int GetPlayMode() const { return m_play_mode; }
    /// Also sets "g_scene_mode": 1 for the gallery scene mode, 0 for the normal game.
    void SetPlayMode(int mode);
    int GetCurrentWindow() const { return m_current_window; }
    bool IsKeyWaiting() const { return m_key_wait; }
    bool IsChoiceActive() const { return m_choice_active; }
    const TimedWait& GetTimedWait() const { return m_timed_wait; }
    void SetTimedWait(uint32_t ms);
    void ClearTimedWait() { m_timed_wait = {}; }
    bool IsRedrawNeeded() const { return m_redraw_needed; }
    void SetRedrawNeeded() { m_redraw_needed = true; }
    int GetLayerCount() const { return m_scene.Images().Count(); }
    int GetZoomCount() const { return m_scene.Zooms().Count(); }
    int GetChoiceStep() const { return m_choice_step; }
    const char* GetSceneTitle() const { return m_scene_title; }
    const WeatherSetting& GetRain() const { return m_rain; }
    const WeatherSetting& GetSnow() const { return m_snow; }
    const WeatherSetting& GetLeaves() const { return m_leaves; }
    const LeafEntry& GetLeafEntry(int i) const { return m_leaf_set[i]; }
    const MovieRecord& GetMovie() const { return m_movie; }
    int GetLetterboxLevel() const { return m_scene.GetLetterbox().GetLevel(); }
    bool IsLetterboxOn() const { return m_scene.GetLetterbox().IsOn(); }
    /// The image layers, zoom views and letterbox of the game in progress.
    Scene& GetScene() { return m_scene; }
    const Scene& GetScene() const { return m_scene; }
    /// The composed scene ("Dst") and the transitions' copy of the previous picture ("Src"),
    /// 800 x 600 in the back buffer's format; null while no game runs or without a back buffer.
    engine::CDirectDrawSurface* GetSceneSurface() { return m_scene_surface.get(); }
    engine::CDirectDrawSurface* GetSourceSurface() { return m_source_surface.get(); }
    AbbreviationTable& GetAbbreviations() { return m_abbreviations; }
    bool IsSaveFromScript() const { return m_save_from_script != 0; }
    CScriptParser& GetParser() { return m_parser; }
    CVariableStore& GetVariables() { return m_variables; }

private:
    friend const CommandEntry* GetCommandTable();

    void FrameUpdate();   // callback entry 0
    void Draw();          // callback entry 1
    void AdvancePage();
    void StartPageDisplay(bool wait_tag);
    bool ChoiceOrBarPresent() const;
    bool DialogOpen() const { return m_hooks.dialog_open && m_hooks.dialog_open(); }
    bool BarOpen() const { return m_hooks.system_bar_open && m_hooks.system_bar_open(); }
    bool VoicePlaying() const { return m_hooks.voice_playing && m_hooks.voice_playing(); }
    bool WindowHasText(int window) const;
    bool PageShown(int window) const;
    void TraceChunk(const char* kind, const char* chunk) const;
    void ErrorLine(const std::string& utf8) const;
    int Number(const char* tag, int index) const;
    /// Arguments from..from + count - 1 of a tag as strings (missing ones empty).
    std::vector<std::string> Args(const char* tag, int from, int count) const;
    NumberResolver Resolver() const;
    Instant InstantFlag() const { return IsInstant() ? Instant::Yes : Instant::No; }
    void CreateSceneSurfaces();
    void ReleaseSceneSurfaces();

    // Commands of the table (game_main_commands.cpp).
    StepCode CmdMov(const char* tag, int arg_count);
    StepCode CmdAdd(const char* tag, int arg_count);
    StepCode CmdSub(const char* tag, int arg_count);
    StepCode CmdMul(const char* tag, int arg_count);
    StepCode CmdDiv(const char* tag, int arg_count);
    StepCode CmdMod(const char* tag, int arg_count);
    StepCode CmdInc(const char* tag, int arg_count);
    StepCode CmdDec(const char* tag, int arg_count);
    StepCode CmdRnd(const char* tag, int arg_count);
    StepCode CmdIf(const char* tag, int arg_count);
    StepCode CmdJump(const char* tag, int arg_count);
    StepCode CmdJumpR(const char* tag, int arg_count);
    StepCode CmdJumpClear(const char* tag, int arg_count);
    StepCode CmdReturn(const char* tag, int arg_count);
    StepCode CmdKW(const char* tag, int arg_count);
    StepCode CmdTW(const char* tag, int arg_count);
    StepCode CmdSceneSet(const char* tag, int arg_count);
    StepCode CmdTitleReturn(const char* tag, int arg_count);
    StepCode CmdRkoScope(const char* tag, int arg_count);
    StepCode CmdSaveRun(const char* tag, int arg_count);
    // Image layers and zoom views (game_main_image_commands.cpp).
    StepCode CmdImageCreate(const char* tag, int arg_count);
    StepCode CmdImageInit(const char* tag, int arg_count);
    StepCode CmdBgInit(const char* tag, int arg_count);
    StepCode CmdChrInit(const char* tag, int arg_count);
    StepCode CmdImage(const char* tag, int arg_count);
    StepCode CmdImageLoad(const char* tag, int arg_count);
    StepCode CmdImageLoadEye(const char* tag, int arg_count);
    StepCode CmdImagePos(const char* tag, int arg_count);
    StepCode CmdImageVisible(const char* tag, int arg_count);
    StepCode CmdImageRGBA(const char* tag, int arg_count);
    StepCode CmdImageReverse(const char* tag, int arg_count);
    StepCode CmdImageNegaposi(const char* tag, int arg_count);
    StepCode CmdImageMono(const char* tag, int arg_count);
    StepCode CmdImageRate(const char* tag, int arg_count);
    StepCode CmdImagePry(const char* tag, int arg_count);
    StepCode CmdImageParts(const char* tag, int arg_count);
    StepCode CmdImagePartsDel(const char* tag, int arg_count);
    StepCode CmdImageScroll(const char* tag, int arg_count);
    StepCode CmdZoomCreate(const char* tag, int arg_count);
    StepCode CmdZoomInit(const char* tag, int arg_count);
    StepCode CmdZoomVisible(const char* tag, int arg_count);
    StepCode CmdZoomDst(const char* tag, int arg_count);
    StepCode CmdZoomSrc(const char* tag, int arg_count);
    StepCode CmdImageMove(const char* tag, int arg_count);
    StepCode CmdImageMoveRate(const char* tag, int arg_count);
    StepCode CmdImageFade(const char* tag, int arg_count);
    StepCode CmdImageShake(const char* tag, int arg_count);
    StepCode CmdImageShake2(const char* tag, int arg_count);
    StepCode CmdZoomMove(const char* tag, int arg_count);
    StepCode CmdZoomFade(const char* tag, int arg_count);
    StepCode CmdWeatherSwitch(const char* tag, int arg_count);
    StepCode CmdWeatherSetting(const char* tag, int arg_count);
    StepCode CmdEasyLeafInit(const char* tag, int arg_count);
    StepCode CmdEasyLeafSet(const char* tag, int arg_count);
    StepCode CmdImageMovieLoad(const char* tag, int arg_count);
    StepCode CmdImageMovieStop(const char* tag, int arg_count);
    StepCode CmdImageMoviePause(const char* tag, int arg_count);
    StepCode CmdWinCurrent(const char* tag, int arg_count);
    StepCode CmdWinClear(const char* tag, int arg_count);
    /// The end of an animated command that reached its object: the scene is composed again;
    /// outside instant mode, when argument wait_index is "ON", a timed wait of frames x 1000 / 30
    /// ms and Wait.
    StepCode AnimationWait(const char* tag, int wait_index);
    /// A command that changed a layer (`done` is the scene's 1 for an existing slot) marks the
    /// scene for composing. \returns GoOn.
    StepCode Changed(int done);
    void AfterVariableWrite(VariableWrite write, bool is_mov);

    CVariableStore& m_variables;
    GameMainHooks m_hooks;
    CScriptParser m_parser;
    ScriptContext m_script;
    OptionBlock m_options;
    CgSeenBits m_cg_seen;
    std::vector<uint8_t> m_system_variables;   // option.dat's variable part as last read
    bool m_system_data_reported = false;       // its damage is in the error log already

    ClickState m_click_state = ClickState::None;
    int m_play_mode = kPlayNormal;
    int m_current_window = 0;
    bool m_window_text[kWindowCount] = {};   // pages with text, when no message window is wired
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
    int m_choice_step = 0;
    int m_title_request = 0;
    int m_quick_save_request = 0;
    int m_quick_load_request = 0;
    int m_save_from_script = 0;
    TimedWait m_timed_wait;
    Scene m_scene;
    std::unique_ptr<engine::CDirectDrawSurface> m_scene_surface;    // "Dst"
    std::unique_ptr<engine::CDirectDrawSurface> m_source_surface;   // "Src"
    AbbreviationTable m_abbreviations;
    char m_scene_title[64] = {};
    WeatherSetting m_rain{}, m_snow{}, m_leaves{};
    LeafEntry m_leaf_set[kLeafEntries] = {};
    MovieRecord m_movie{};

    // --- sound channels, transitions and weather ---
public:
    /// The ten script and nine system sound channels of the game.
    SoundChannels& GetSoundChannels() { return m_sound; }
    /// One instance of every transition; the update command starts one and waits for it.
    TransitionSet& GetTransitions() { return m_transitions; }
    CEasyRain& GetRainEffect() { return m_rain_effect; }
    CEasySnow& GetSnowEffect() { return m_snow_effect; }
    CEasyLeaf& GetLeafEffect() { return m_leaf_effect; }
    /// Panic mode mutes every channel while it is on; the volumes are applied at once.
    void SetPanicMode(bool on);
    bool IsPanicMode() const { return m_panic; }
    /// The voice file started on channel 4 + slot for the current backlog page ("" for none);
    /// the text stays valid until the next call.
    const char* GetVoiceName(int slot) const;

private:
    SoundChannelHooks MakeSoundHooks();
    /// ResetGame's part: channels as at a new game, weather stopped, the backlog and the
    /// voice names of its pages emptied.
    void ResetSoundAndWeather();
    /// StartGame's part, once the settings are read: the option volumes on every channel.
    void StartGameSound();
    /// EndGame's part: the script channels emptied, the weather stopped, and a transition
    /// still running is ended without calling the interpreter back.
    void EndSoundAndWeather();
    /// The back buffer when it exists, else null.
    engine::CDirectDrawSurface* BackBuffer() const;
    /// Sound commands (game_main_sound_commands.cpp).
    StepCode CmdSoundInit(const char* tag, int arg_count);
    StepCode CmdSoundLoad(const char* tag, int arg_count);
    StepCode CmdSoundPlay(const char* tag, int arg_count);
    StepCode CmdSoundRun(const char* tag, int arg_count);
    StepCode CmdSoundLoop(const char* tag, int arg_count);
    StepCode CmdSoundDir(const char* tag, int arg_count);
    StepCode CmdSoundMute(const char* tag, int arg_count);
    StepCode CmdSoundVolume(const char* tag, int arg_count);
    StepCode CmdSoundLoopPos(const char* tag, int arg_count);
    StepCode CmdSoundFade(const char* tag, int arg_count);
    /// Update, and the weather switches and settings (game_main_effect_commands.cpp).
    StepCode CmdUpdate(const char* tag, int arg_count);
    StepCode CmdEasyRain(const char* tag, int arg_count);
    StepCode CmdEasySnow(const char* tag, int arg_count);
    StepCode CmdEasyLeaf(const char* tag, int arg_count);
    StepCode CmdEasySetting(const char* tag, int arg_count);

    bool m_panic = false;
    mutable char m_voice_name[BacklogStore::kVoiceNameSize] = {};   // GetVoiceName's answer
    SoundChannels m_sound{MakeSoundHooks()};
    TransitionSet m_transitions;
    CEasyRain m_rain_effect;
    CEasySnow m_snow_effect;
    CEasyLeaf m_leaf_effect;

    // --- message windows ---
public:
    /// The application's message windows and the task that draws them (neither owned; null
    /// for none). Without windows the message commands only hand back their step codes.
    void SetMessageWindows(MessageWindows* windows, CDrawMessage* display);
    MessageWindows* GetMessageWindows() { return m_messages; }

private:
    /// ResetGame's part: every window as at a new game.
    void ResetMessageWindows();
    /// StartGame's part: the display task draws into the back buffer.
    void StartMessageDisplay();
    /// EndGame's part: the windows' surfaces freed and the display task out of the list.
    void EndMessageWindows();
    /// Message commands (game_main_message_commands.cpp).
    StepCode CmdMessageWinCurrent(const char* tag, int arg_count);
    StepCode CmdWinImage(const char* tag, int arg_count);
    StepCode CmdWinMsgLength(const char* tag, int arg_count);
    StepCode CmdWinDefFontColor(const char* tag, int arg_count);
    StepCode CmdWinDefFontSize(const char* tag, int arg_count);
    StepCode CmdWinFrame(const char* tag, int arg_count);
    StepCode CmdWinPos(const char* tag, int arg_count);
    StepCode CmdWinMsgHome(const char* tag, int arg_count);
    StepCode CmdWinFontColor(const char* tag, int arg_count);
    StepCode CmdWinFontColorDefault(const char* tag, int arg_count);
    StepCode CmdWinFontSize(const char* tag, int arg_count);
    StepCode CmdWinFontSizeDefault(const char* tag, int arg_count);
    StepCode CmdWinNumber(const char* tag, int arg_count);
    StepCode CmdWinString(const char* tag, int arg_count);
    StepCode CmdWinRubi(const char* tag, int arg_count);
    StepCode CmdWinEmo(const char* tag, int arg_count);
    StepCode CmdWinAlign(const char* tag, int arg_count);
    StepCode CmdMessageKW(const char* tag, int arg_count);
    StepCode CmdWinOn(const char* tag, int arg_count);
    StepCode CmdWinOff(const char* tag, int arg_count);

    MessageWindows* m_messages = nullptr;
    CDrawMessage* m_message_display = nullptr;

    // --- choices ---
public:
    /// The text choices, the mask regions and their pictures.
    Choices& GetChoices() { return m_choices; }
    const Choices& GetChoices() const { return m_choices; }
    /// What the choices ask of the read flags, the saves, the backlog and the cursor.
    void SetChoiceHooks(ChoiceHooks hooks) { m_choices.SetHooks(std::move(hooks)); }
    bool IsMaskChoiceActive() const { return m_mask_choice_active; }
    /// SltRun: the choice page from the used entries, rendered into the choice area; the
    /// choice window at the current window's position; hovered from the mouse; the cursor
    /// placed (option 25); skip remembered for after the pick (option 26 is 0); the game saved
    /// into "save_sel.sav" in play mode 0. \returns Choice, or GoOn when no entry is used.
    StepCode StartChoice(bool special);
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

private:
    /// A game's reset, start and end for the choices (game_main_choice_commands.cpp).
    void ResetChoices();
    void StartChoices();
    void EndChoices();
    /// The choice under the mouse: the page item, or the special slot; -1 while the bar is open.
    int ChoiceUnderMouse();
    /// JumpToFileLabel; when it fails, the script that was current is current again at its
    /// old read position (a missing file would otherwise leave an empty script behind).
    bool JumpKeepingScript(const char* file, const char* label);
    /// A message window's alpha in this frame (after its fade has stepped).
    int WindowAlphaNow(int window) const;
    StepCode CmdSltAdd(const char* tag, int arg_count);
    StepCode CmdSltDel(const char* tag, int arg_count);
    StepCode CmdSltRun(const char* tag, int arg_count);
    StepCode CmdSltMaskHitSet(const char* tag, int arg_count);
    StepCode CmdSltMaskOverSet(const char* tag, int arg_count);
    StepCode CmdSltMaskDel(const char* tag, int arg_count);
    StepCode CmdSltMaskAdd(const char* tag, int arg_count);
    StepCode CmdSltMaskRun(const char* tag, int arg_count);

    Choices m_choices;

    // --- read flags and backlog ---
public:
    /// The last 99 pages of the game in progress with the voices of each (emptied by every
    /// game reset; not part of a save).
    BacklogStore& GetBacklog() { return m_backlog; }
    const BacklogStore& GetBacklog() const { return m_backlog; }
    /// Whether a screen that interrupts play (the backlog, the save screen, the options) may
    /// open now: the game runs, no movie that does not loop plays, and no layer animation is
    /// still on its way.
    bool MayOpenScreen() const {
        return IsRunning() && !(m_movie_playing && m_movie.loop == 0) && !(m_redraw_needed && m_scene.IsAnimating());
    }

private:
    BacklogStore m_backlog;

    // --- saves ---
public:
    /// Writes the game in progress into a file of the save folder ("save1.sav", "saveq.sav",
    /// "save_sel.sav") through the save hook. \returns 1, or 0 outside play mode 0, without
    /// the hook, or when the file cannot be written.
    int SaveGame(const char* cp932_file);
    /// Rebuilds the game from a file of the save folder through the load hook. \returns 1, or
    /// 0 outside play mode 0, without the hook, or when the file is missing or damaged (the
    /// game then stays as it was).
    int LoadGame(const char* cp932_file);
    /// "直前選択肢へ": in play mode 0 the game as it was when the last choice appeared.
    int ReturnToLastChoice() { return m_play_mode == kPlayNormal ? LoadGame("save_sel.sav") : 0; }

private:
    friend class GameState;
    /// A loaded save's weather: each effect that is on starts again with the screen filled;
    /// the leaves take the standard kinds with the stored set's used entries over them.
    void RestartWeather();
};

}  // namespace game
