// The extras gallery: the CG album (event pictures viewed full screen, some panning over a
// larger picture), the scene replay (scenes played again through the interpreter) and the music
// room (the game's tracks on system channel 0), one mode at a time with buttons to switch.
// What is unlocked follows the player's progress: the CG-seen flags and the scenario's integer
// variables. The gallery is opened from the title's extras submenu and goes back to it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "game/extras/gallery_host.h"
#include "game/extras/gallery_lists.h"
#include "game/screens/menu_rows.h"
#include "game/screens/screen_fade.h"
#include "game/screens/scrolling_layer.h"
#include "game/task/click_points.h"
#include "game/task/game_task.h"

namespace game {

class CModeGallery final : public CGameTask {
public:
    enum State : int { kOpening = 0, kRunning = 1, kClosing = 2, kClosed = 3 };
    enum Mode : int { kAlbum = 0, kReplay = 1, kMusic = 2 };

    static constexpr uint32_t kPriority = 0x80000000u;
    /// Rows of "system6-4.lib".
    static constexpr int kRowCount = 80;
    static constexpr int kRowAlbumFirstPage = 1, kRowAlbumCellFrame = 7, kRowAlbumFirstMode = 9, kRowAlbumClose = 12;
    static constexpr int kRowReplayFirstPage = 13, kRowReplayCellFrame = 19, kRowReplayFirstMode = 21,
                         kRowReplayClose = 24;
    static constexpr int kRowMusicFirstPage = 25, kRowMusicFirstMode = 27, kRowMusicClose = 30;
    static constexpr int kRowAlbumFirstCell = 31, kRowReplayFirstCell = 51, kRowFirstTrack = 63;
    static constexpr int kAlbumPages = 6, kAlbumCells = 20, kReplayPages = 4, kReplayCells = 12;
    static constexpr int kTracksPerPage = 9, kTrackPages = 2;
    /// Thumbnail sheets: per page 20 rows of 96 x 72 cells in the columns normal, hover, pressed.
    static constexpr int kThumbW = 96, kThumbH = 72, kThumbPageH = 20 * kThumbH;
    /// The hover highlight of a cell in the parts picture, drawn 5 pixels up and left of it.
    static constexpr int kHighlightX = 96, kHighlightY = 141, kHighlightW = 112, kHighlightH = 82;
    /// The music room's picture of the selected track: one per track, stacked.
    static constexpr int kTrackPictureW = 328, kTrackPictureH = 338, kTrackPictureX = 57, kTrackPictureY = 131;

    /// host is not owned and must outlive the gallery.
    explicit CModeGallery(GalleryHost& host);
    ~CModeGallery() override;

    /// Opens in `mode` (0 album, 1 replay, 2 music): with `reset` on its first page with nothing
    /// selected; without, on the mode and page it showed last (a replayed scene has ended). Loads
    /// the mode's pictures and list, captures the back buffer as its background, reads
    /// "system6-4.lib" and "サウンドリスト.csv", stops system channel 0 and fades in over 500 ms.
    /// \returns 1, or 0 when the gallery is showing already.
    int Open(int mode, bool reset);
    /// Ends the gallery at once, without a fade and without opening the title (the program is
    /// ending).
    void Close();

    // --- state, for the tests ---
    bool IsShowing() const { return m_showing; }
    int GetState() const { return m_state; }
    int GetMode() const { return m_mode; }
    int GetPage() const { return m_page; }
    int GetHovered() const { return m_hovered; }
    int GetSelectedTrack() const { return m_selected_track; }
    bool IsViewing() const { return m_viewing; }
    int GetViewEntry() const { return m_view_entry; }
    /// The next item the viewer shows.
    int GetItemIndex() const { return m_item; }
    bool IsPanRunning() const { return m_pan_running; }
    int GetViewX() const { return m_view_x; }
    int GetViewY() const { return m_view_y; }
    const GalleryList& GetList() const { return m_list; }
    const MenuRow& GetRow(int row) const { return m_rows[static_cast<size_t>(row)]; }
    /// Whether entry 0-19 of the page shown is unlocked.
    bool IsEntryUnlocked(int entry) const;
    /// Whether track 0-17 exists and is unlocked.
    bool IsTrackUnlocked(int track) const;
    /// The unlocked cells and the buttons of the mode shown, while the list runs (not while a
    /// picture is viewed: a click anywhere goes on then).
    void AddClickPoints(ClickPoints& out) const;

    int OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void Input();  // callback entry 0
    void Frame();  // callback entry 1
    engine::CDirectDrawSurface* BackBuffer() const;
    bool IsSeenCg(const std::string& picture) const;
    int CellCount() const { return m_mode == kAlbum ? kAlbumCells : m_mode == kReplay ? kReplayCells : 0; }
    int FirstCellRow() const { return m_mode == kAlbum ? kRowAlbumFirstCell : kRowReplayFirstCell; }
    bool CellHit(int cell, int x, int y) const;
    bool Reacts(int row) const;

    // The list and its actions.
    void ListFrame(engine::CDirectDrawSurface& back);
    void React();
    void SwitchMode(int mode);
    void SetPage(int page);
    void PlayTrack(int track);
    /// Fades from what the back buffer shows to the list as it stands.
    void FadeToList();

    // The viewer.
    void OpenViewer(int entry);
    /// The next item of the entry in view: a scene starts, a picture fades in, or (none left)
    /// the list fades back.
    void ShowNextItem();
    void ViewFrame(engine::CDirectDrawSurface& back);
    void DrawPicture(engine::CDirectDrawSurface& target);

    // Pictures and drawing (mode_gallery_draw.cpp).
    void LoadMode(engine::PixelFormatCode code);
    void LoadList();
    void ReleaseMode();
    void Release();
    void DrawList(engine::CDirectDrawSurface& target, bool animate);
    void DrawRow(engine::CDirectDrawSurface& target, engine::CDirectDrawSurface& sheet, int row, int look);
    int HoverLook(int row) const;
    void DrawCells(engine::CDirectDrawSurface& target);
    void DrawMusic(engine::CDirectDrawSurface& target);

    GalleryHost& m_host;
    ScreenFade m_fade;
    ScrollingLayer m_layer;

    bool m_showing = false;
    int m_state = kClosed;
    int m_mode = kAlbum;
    int m_page = 0;
    int m_hovered = 0;
    int m_selected_track = -1;
    bool m_button_down = false;
    bool m_right_click = false;

    std::vector<MenuRow> m_rows;
    GalleryList m_list;
    std::array<GalleryTrack, kGalleryTracks> m_tracks{};

    // The viewer.
    bool m_viewing = false;
    int m_view_entry = -1;
    int m_item = 0;
    const ScrollLine* m_scroll = nullptr;
    bool m_pan_pending = false, m_pan_running = false;
    uint32_t m_pan_start = 0;
    int m_view_x = 0, m_view_y = 0;

    engine::CDirectDrawSurface m_frame;       // "albam.bmp", "replay.bmp", "music.bmp"
    engine::CDirectDrawSurface m_parts;       // the mode's parts picture
    engine::CDirectDrawSurface m_thumbnails;  // the mode's thumbnail sheet
    engine::CDirectDrawSurface m_tags;        // "music_tag.bmp": the track rows
    engine::CDirectDrawSurface m_picture;     // the item in view
    engine::CDirectDrawSurface m_background;  // what lay under the gallery when it opened
    engine::CDirectDrawSurface m_work;        // the screen a fade goes to
    engine::CDirectDrawSurface m_from;        // the screen a fade comes from
};

}  // namespace game
