// The title screen: the opening sequence (the maker's logo as a movie or a picture), the click
// prompt, and the title menu: new game, load, options, quit and, once the scenario has set
// "g_extra", the extras. The menu items are character pictures that rise into place; the item
// under the mouse (or chosen with the arrow keys) turns like a card, then blinks, with a speech
// balloon beside it. The title starts every play and the play's end opens it again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "game/effects/update_cross.h"
#include "game/screens/screen_rows.h"
#include "game/screens/title_host.h"
#include "game/task/click_points.h"
#include "game/task/game_task.h"
#include "game/task/time_wait.h"

namespace game {

class CTitle final : public CGameTask {
public:
    static constexpr uint32_t kPriority = 0x80000000u;

    /// How the title is opened.
    enum EntryType : int {
        kEntryStart = 0,   ///< program start and the end of every play: the opening sequence
        kEntryMenu = 1,    ///< straight to the menu
        kEntryExtras = 2,  ///< the menu with the extras submenu open (the gallery closing)
    };
    /// The steps of the state machine.
    enum Step : int {
        kStepBlack = 0,        ///< the opening begins: a short fade to black
        kStepLogo = 3,         ///< the logo movie starts, or the logo picture fades in
        kStepLogoWait = 4,     ///< the logo stays (a timed wait, or until the movie ends)
        kStepShowTitle = 7,    ///< the title fades in
        kStepMenuEntry = 9,    ///< opened on the menu: the title fades in
        kStepMenu = 11,        ///< the menu (or, at the first entry, the click prompt)
        kStepNewGame = 14,     ///< a game has started; the title is finished
        kStepLoadScreen = 15,  ///< the save/load screen is open
        kStepLoadClosed = 16,  ///< it has closed: load what it handed back, or show the menu again
        kStepConfig = 18,      ///< the options screen is open, then closed
    };
    /// Menu items: 1 new game, 2 load, 3 options, 4 quit, 5 extras; in the extras submenu 6, 7,
    /// 8 the three modes and 9 back. Item i's balloon is row i + 10 of the definition file.
    enum Item : int {
        kNone = 0,
        kNewGame = 1,
        kLoad = 2,
        kOptions = 3,
        kQuit = 4,
        kExtras = 5,
        kExtraMode0 = 6,
        kExtraMode1 = 7,
        kExtraMode2 = 8,
        kBack = 9,
    };
    static constexpr int kItemCount = 9;
    static constexpr int kBalloonRowOffset = 10;
    static constexpr int kRowCount = 19;
    /// Source y of the items' back look in "chara.bmp".
    static constexpr int kBackLookY = 612;
    /// The click prompt "wait.bmp": ten frames of 184 x 40 stacked vertically, drawn at (309, 388).
    static constexpr int kPromptW = 184, kPromptH = 40, kPromptFrames = 10, kPromptX = 309, kPromptY = 388;
    /// Length of the logo's stay (asked of the timed wait).
    static constexpr uint32_t kLogoMs = 2000;

    /// host is not owned and must outlive the title.
    explicit CTitle(TitleHost& host);
    ~CTitle() override;

    /// Opens the title: starts the task at 0x80000000, reads the definition file ("system4-2.lib"
    /// when "g_extra" is 1, else "system4.lib") and the pictures, and begins by `type`: the
    /// opening sequence after a 500 ms fade to black (kEntryStart), the menu (kEntryMenu), the
    /// menu with the extras submenu open (kEntryExtras); any other type starts the opening
    /// sequence without the fade.
    void Open(int type);

    /// Draws the title screen as the current step shows it into `target` (800 x 600): the
    /// background, then the click prompt or the menu's items and balloons. Advances the
    /// animations by one frame.
    void DrawScreen(engine::CDirectDrawSurface& target);

    // --- state, for the game and its tests ---
    int GetStep() const { return m_step; }
    int GetSelected() const { return m_selected; }
    bool IsSubmenuOpen() const { return m_submenu != 0; }
    bool IsFirstEntry() const { return m_first_entry != 0; }
    bool HasExtras() const { return m_extra; }
    bool IsButtonDown() const { return m_button_down != 0; }
    /// Frames an item (1..9) has still to rise; 0 outside 1..9.
    float GetRise(int item) const;
    int GetTurn() const { return m_turn; }
    /// The items of the menu showing, in the order of the arrow keys (and of the hit test).
    std::vector<int> MenuOrder() const;
    const ScreenRow& GetRow(int row) const { return m_rows[static_cast<size_t>(row)]; }
    /// The items of the menu showing (none before it shows, and none under the click prompt).
    void AddClickPoints(ClickPoints& out) const;
    /// Whether a cross-fade or the logo's timed wait holds the title.
    bool IsWaiting() const { return m_fade.IsRunning() || m_wait.IsRunning(); }

    int OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    /// Leaves the title for a play continued from `cp932_save_file` (the player's return to the
    /// last choice, which needs no game in progress). Nothing happens while the title does not run.
    void StartFromSave(const char* cp932_save_file) {
        if (IsRunning()) StartPlay(cp932_save_file);
    }

private:
    void Update();  // callback entry 0
    void Draw();    // callback entry 1

    // --- steps ---
    void RunMenu();
    void Act(int item);
    void SkipOpening();
    void HitTest();
    void SelectByKey(bool next);
    void StartPlay(const char* cp932_save_file);
    void OpenSubmenu(bool open, uint32_t fade_ms);
    /// Opens another screen with the title as its owner and finishes the title, unless the screen
    /// closed at once. \returns false when it did not open.
    bool HandOver(const std::function<bool()>& open);
    /// Runs the title again after a fade, the timed wait or another screen.
    void Resume();

    // --- pictures and fades ---
    void LoadDefinitions();
    void LoadPictures();
    void LoadBackground();
    void ReleasePictures();
    /// Puts the title into the next-picture surface as the menu shows it, then fades to it.
    void ShowTitle(uint32_t ms);
    /// Fades from what the back buffer shows to the next-picture surface over `ms`, the title
    /// waiting outside the task list until the fade ends; without pictures to fade the next
    /// picture is shown at once.
    void FadeToNext(uint32_t ms);
    void CancelWaits();

    // --- drawing ---
    void DrawPrompt(engine::CDirectDrawSurface& target);
    void DrawItem(engine::CDirectDrawSurface& target, int item);
    void DrawBalloon(engine::CDirectDrawSurface& target, int item, int look);
    void DrawLook(engine::CDirectDrawSurface& target, engine::CDirectDrawSurface& picture, const ScreenRow& row,
                  int look, int x, int y);

    TitleHost& m_host;
    int m_step = kStepBlack;
    int m_selected = kNone;
    int m_submenu = 0;
    int m_hit_test = 0;
    int m_first_entry = 0;
    bool m_extra = false;
    float m_rise[kItemCount + 1] = {};
    int m_last_item = kNone;
    int m_turn = 0;
    int m_blink = 0;
    float m_prompt = 0;
    int m_button_down = 0;
    int m_right_click = 0;
    bool m_movie = false;
    bool m_handing_over = false;
    bool m_resumed_in_hand_over = false;
    std::string m_loaded_file;  // what the save/load screen handed back

    std::vector<ScreenRow> m_rows;
    engine::CDirectDrawSurface m_background;  // "title.bmp"
    bool m_background_loaded = false;
    engine::CDirectDrawSurface m_chara;           // "chara.bmp"
    engine::CDirectDrawSurface m_balloon;         // "balloon.bmp"
    engine::CDirectDrawSurface m_prompt_picture;  // "wait.bmp"
    engine::CDirectDrawSurface m_logo;            // "ブランドロゴ.bmp"
    engine::CDirectDrawSurface m_from;            // the work surfaces of the fades
    engine::CDirectDrawSurface m_next;
    CUpdateCross m_fade;
    CTimeWait m_wait;
};

}  // namespace game
