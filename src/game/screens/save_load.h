// The save/load screen: 150 slots on 10 pages of 15, each shown with its thumbnail, its
// number or the last-save mark, and for the selected slot a large thumbnail with the time,
// the scene title and the text saved with it. A double click saves or loads, the delete
// buttons delete, each after its confirmation; the screen cross-fades in over the game and
// back out, and hands control back to its owner when it has closed.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "game/screens/menu_rows.h"
#include "game/screens/menu_screen_host.h"
#include "game/screens/save_slot_header.h"
#include "game/screens/screen_fade.h"
#include "game/screens/scrolling_layer.h"
#include "game/task/click_points.h"
#include "game/task/game_task.h"

namespace game {

class CTextRenderer;
class CYesNoManager;

/// What the save/load screen needs beyond the menu screens' common part.
class SaveLoadHost : public MenuScreenHost {
public:
    /// Where a file of the save folder ("save49.sav", CP932) lies on disk.
    virtual std::filesystem::path SavePath(const std::string& cp932_file) = 0;
    /// Where the screen reads that file from: SavePath, unless the save folder lacks a slot's
    /// file that the player's other save folder holds (the player has played the game both
    /// ways). Writes always go to SavePath.
    virtual std::filesystem::path SaveToRead(const std::string& cp932_file) { return SavePath(cp932_file); }
    /// Saves the game in progress into that file of the save folder (thumbnail, time and text
    /// included), as the interpreter's SaveGame does. \returns 1, or 0 when nothing was written.
    virtual int SaveGame(const char* cp932_file) = 0;
    /// Loads the game from that file as the interpreter's LoadGame does. \returns 1, or 0 when
    /// the file was refused (the game stays as it was).
    virtual int LoadGame(const char* cp932_file) = 0;
    /// The glyph renderer the slot texts are drawn with; null draws no text. Its settings are
    /// put back after every use.
    virtual CTextRenderer* Renderer() = 0;
};

class CSaveLoad final : public CGameTask {
public:
    enum Mode : int { kSaveMode = 0, kLoadMode = 1 };
    enum State : int { kOpening = 0, kRunning = 1, kClosing = 2, kClosed = 3 };
    enum Action : int { kNoAction = 0, kLoadAction = 1, kSaveAction = 2, kDeleteAction = 3 };

    static constexpr uint32_t kPriority = 0x80000000u;
    static constexpr int kPages = 10, kSlotsPerPage = 15, kRowCount = 46;
    /// Rows of "system5-1.lib".
    static constexpr int kRowSaveTab = 1, kRowLoadTab = 2, kRowDelete = 3, kRowBack = 4, kRowFirstPage = 5,
                         kRowEmptySmall = 15, kRowEmptyLarge = 16, kRowFirstSlot = 17, kRowFirstSlotDelete = 32;
    /// One slot picture: the small thumbnail, the large one and the text area side by side.
    static constexpr int kPictureW = 920, kPictureH = 150;
    static constexpr int kSmallX = 0, kSmallW = 96, kSmallH = 71;
    static constexpr int kLargeX = 100, kLargeW = 148, kLargeH = 111;
    static constexpr int kTextX = 250, kTextW = 672, kTextH = 90;
    /// Where the selected slot's large thumbnail and text show.
    static constexpr int kLargeScreenX = 66, kLargeScreenY = 419, kTextScreenX = 240, kTextScreenY = 430;
    /// A second click on the selected slot within this time acts on it.
    static constexpr uint32_t kDoubleClickMs = 500;
    /// Option block entries the screen reads and writes.
    static constexpr int kOptLastSavePage = 19, kOptLastSaveSlot = 20, kOptAnimation = 39;

    /// `host` and `dialog` are not owned and must outlive the screen.
    CSaveLoad(SaveLoadHost& host, CYesNoManager& dialog);
    ~CSaveLoad() override;

    /// Opens in `mode` on the page and slot of the last save: reads "system5-1.lib" and
    /// "system5-2.lib", loads the pictures, builds the page, captures what lies under the screen
    /// (the interpreter's scene when `owner` is it, else the back buffer) and starts.
    /// `completion` runs on the owner once the screen has closed; an empty one keeps the
    /// completion already set (as a hand-over sets it). \returns 1, or 0 when the screen is
    /// showing already (nothing changes then).
    int Open(int mode, void* owner, std::function<void()> completion);
    /// Ends the screen at once, without the fade and without calling the owner back (the game
    /// is ending).
    void Close();

    // --- state, for the owner and the tests ---
    bool IsShowing() const { return m_showing; }
    int GetMode() const { return m_mode; }
    int GetState() const { return m_state; }
    int GetPage() const { return m_page; }
    int GetSelected() const { return m_selected; }
    int GetPending() const { return m_pending; }
    int GetHovered() const { return m_hovered; }
    /// After a confirmed load for an owner other than the interpreter: the file to load.
    bool IsLoadRequested() const { return m_load_requested; }
    const std::string& GetFileName() const { return m_file_name; }
    /// The header of slot `index` (0..14) of the page, or nullopt when the slot is empty.
    const std::optional<SaveSlotHeader>& GetSlot(int index) const { return m_slots[static_cast<size_t>(index)]; }
    const MenuRow& GetRow(int row) const { return m_rows[static_cast<size_t>(row)]; }
    /// The tabs, buttons, pages and slots a click reacts to, while the screen runs.
    void AddClickPoints(ClickPoints& out) const;

    int OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void Input();  // callback entry 0
    void Frame();  // callback entry 1
    bool DialogShowing() const;
    bool OwnerIsGame() const;
    engine::CDirectDrawSurface* BackBuffer() const;
    int SlotNumber(int index) const { return m_page * kSlotsPerPage + index; }
    std::string SelectedFile() const;
    void CarryOut();
    void Ask(int action, int kind);
    void Release();

    // Pages and pictures (save_load_page.cpp).
    bool LoadPictures(engine::PixelFormatCode code);
    /// Makes the two screens a fade goes between; they are kept only while one runs.
    bool MakeFadePictures(engine::PixelFormatCode code);
    void BuildPage();
    /// A row of a button (a tab other than the mode's, delete, back, a page, a slot's delete).
    bool IsButtonRow(int row) const;
    /// Draws slot `index` of the page into the slot picture and keeps its small thumbnail.
    void BuildSlot(int index);
    void DrawSlotText(engine::CDirectDrawSurface& picture, int index, const SaveSlotHeader& header);
    void DrawPart(engine::CDirectDrawSurface& target, const MenuRow& row, int look, int x, int y);
    void DrawRow(engine::CDirectDrawSurface& target, int row, int look);
    int HoverLook(int row) const;
    /// Draws the running screen; with `react` the click acts and the layer moves on.
    void DrawScreen(engine::CDirectDrawSurface& target, bool react);
    void DrawSlots(engine::CDirectDrawSurface& target, bool react);

    SaveLoadHost& m_host;
    CYesNoManager& m_dialog;
    ScreenFade m_fade;
    ScrollingLayer m_layer;

    bool m_showing = false;
    int m_mode = kSaveMode;
    int m_state = kClosed;
    int m_page = 0;
    int m_selected = 0;
    int m_pending = kNoAction;
    int m_hovered = 0;
    bool m_button_down = false;
    bool m_has_last_click = false;
    uint32_t m_last_click = 0;
    bool m_load_requested = false;
    std::string m_file_name;

    std::vector<MenuRow> m_rows;
    std::array<std::optional<SaveSlotHeader>, kSlotsPerPage> m_slots;
    // Only the small thumbnails of the page show for every slot; the rest of a slot picture
    // shows for the selected slot alone, so one picture is kept whole, drawn again from its
    // header when another slot is selected.
    engine::CDirectDrawSurface m_small;    // the page's small thumbnails, one below the other
    engine::CDirectDrawSurface m_picture;  // the picture of slot m_picture_slot
    int m_picture_slot = -1;
    engine::CDirectDrawSurface m_frame;       // "save.bmp" or "load.bmp"
    engine::CDirectDrawSurface m_parts;       // "load_parts.bmp"
    engine::CDirectDrawSurface m_thumbnail;   // one save's 128 x 96 picture, scaled from
    engine::CDirectDrawSurface m_background;  // what lies under the screen
    engine::CDirectDrawSurface m_work;        // the screen a fade goes to, while it runs
    engine::CDirectDrawSurface m_from;        // the screen a fade comes from, while it runs
};

}  // namespace game
