// The extras gallery's pictures and lists, and the list screen of each mode drawn from them.
#include <cstdio>

#include "base/log.h"
#include "engine/input/mouse.h"
#include "game/extras/mode_gallery.h"
#include "game/resources/archive_slots.h"
#include "game/screens/menu_pictures.h"

namespace game {
namespace {

// Loads the pictures and page list of one gallery mode and draws them in layers: background,
// frame, buttons, then the cells or the tracks. LoadMode frees the earlier mode's surfaces, fills
// them from the table below and ends with LoadList, which reads the list for m_mode and m_page.
// DrawList works from that state plus the hover and button flags. So m_mode must be an index of
// the table, and the list has to be loaded again after a page change for the cells to match.
constexpr int kScreenW = 800, kScreenH = 600;

struct ModePictures {
    const char* frame;
    const char* parts;
    const char* thumbnails;
    const char* list;  // the page's list file, page counted from 1; null: none
};
// clang-format off
constexpr ModePictures kModePictures[3] = {
    {"albam.bmp",  "albam_parts.bmp",  "albam_thumbnail.bmp",  "cg_sum%d.csv"},
    {"replay.bmp", "replay_parts.bmp", "replay_thumbnail.bmp", "scene_sum%d.csv"},
    {"music.bmp",  "music_parts.bmp",  "music_thumbnail.bmp",  nullptr},
};
// clang-format on

}  // namespace

void CModeGallery::LoadMode(engine::PixelFormatCode code) {
    // The tag picture is loaded for music only, so without this release it would stay in memory
    // after a change to another mode.
    ReleaseMode();
    // Missing pictures are logged by the resource layer; the gallery shows without them.
    const ModePictures& p = kModePictures[m_mode];
    LoadMenuPicture(m_frame, p.frame, code);
    LoadMenuPicture(m_parts, p.parts, code);
    LoadMenuPicture(m_thumbnails, p.thumbnails, code);
    if (m_mode == kMusic) LoadMenuPicture(m_tags, "music_tag.bmp", code);
    LoadList();
}

void CModeGallery::LoadList() {
    // Emptied before the early returns, so a mode without a list, or a failed read, never keeps
    // the entries of the page before.
    m_list = {};
    const char* pattern = kModePictures[m_mode].list;
    if (!pattern) return;
    char name[32];
    // m_page counts from 0 and the files from 1: page 0 of the album reads "cg_sum1.csv".
    std::snprintf(name, sizeof name, pattern, m_page + 1);
    std::vector<uint8_t> bytes;
    const ResourceReadFn read = m_host.Reader();
    if (!read || !read(name, kSlotData, bytes)) {
        LOG_WARN("extras", "the gallery list %s is missing: the page stays empty", name);
        return;
    }
    m_list = ParseGalleryList(bytes);
}

void CModeGallery::ReleaseMode() {
    // Frees only what LoadMode fills; the background and the working surfaces outlive a mode
    // change and go in Release.
    for (engine::CDirectDrawSurface* s : {&m_frame, &m_parts, &m_thumbnails, &m_tags}) s->Release();
}

void CModeGallery::Release() {
    ReleaseMode();
    for (engine::CDirectDrawSurface* s : {&m_picture, &m_background, &m_work, &m_from}) s->Release();
    m_layer.Release();
}

int CModeGallery::HoverLook(int row) const {
    if (m_hovered != row) return MenuRow::kNormal;
    return m_button_down ? MenuRow::kPressed : MenuRow::kHover;
}

void CModeGallery::DrawRow(engine::CDirectDrawSurface& target, engine::CDirectDrawSurface& sheet, int row, int look) {
    const MenuRow& r = m_rows[static_cast<size_t>(row)];
    // A row without a size draws nothing. The look picks the source position only, so all looks of
    // a row share one size.
    if (!sheet.HasSurface() || r.width <= 0 || r.height <= 0) return;
    target.InnerAlphaBlt(r.x, r.y, r.width, r.height, &sheet, r.source_x[look], r.source_y[look]);
}

void CModeGallery::DrawList(engine::CDirectDrawSurface& target, bool animate) {
    if (!target.HasSurface()) return;
    m_layer.DrawOver(target, m_background, animate && m_host.IsMenuAnimated());
    if (m_frame.HasSurface()) target.InnerAlphaBlt(0, 0, m_frame.GetWidth(), m_frame.GetHeight(), &m_frame, 0, 0);

    struct Controls {
        int first_page, pages, first_mode, close;
    };
    // Each mode has its own block of rows, so the same loops below serve all three once the first
    // row of each group is known.
    const Controls c = m_mode == kAlbum ? Controls{kRowAlbumFirstPage, kAlbumPages, kRowAlbumFirstMode, kRowAlbumClose}
                       : m_mode == kReplay
                           ? Controls{kRowReplayFirstPage, 6, kRowReplayFirstMode, kRowReplayClose}
                           : Controls{kRowMusicFirstPage, kTrackPages, kRowMusicFirstMode, kRowMusicClose};
    // The replay's last two page buttons are drawn as the file places them but never react.
    for (int i = 0; i < c.pages; ++i)
        DrawRow(target, m_parts, c.first_page + i, i == m_page ? MenuRow::kPressed : HoverLook(c.first_page + i));
    // The current mode's button stays pressed whatever the mouse does, like the current page's
    // button above; only the others react to hovering.
    for (int i = 0; i < 3; ++i)
        DrawRow(target, m_parts, c.first_mode + i, i == m_mode ? MenuRow::kPressed : HoverLook(c.first_mode + i));
    DrawRow(target, m_parts, c.close, HoverLook(c.close));
    if (m_mode == kMusic) {
        DrawMusic(target);
    } else {
        DrawCells(target);
    }
    target.AddDirtyRect(0, 0, kScreenW, kScreenH);
}

void CModeGallery::DrawCells(engine::CDirectDrawSurface& target) {
    const engine::MousePos mouse = engine::GetMousePos();
    // Cells test the mouse position themselves instead of using m_hovered, so an open dialog must
    // be ruled out here or the cells under it would light up.
    const bool dialog = m_host.IsDialogShowing();
    const MenuRow& frame = m_rows[static_cast<size_t>(m_mode == kAlbum ? kRowAlbumCellFrame : kRowReplayCellFrame)];
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (!m_list.entries[static_cast<size_t>(cell)].HasCell()) continue;
        const MenuRow& r = m_rows[static_cast<size_t>(FirstCellRow() + cell)];
        // The empty frame is drawn for a locked cell too; the unlock test comes after it and holds
        // back only the thumbnail and highlight.
        if (m_parts.HasSurface() && frame.width > 0 && frame.height > 0)
            target.InnerAlphaBlt(r.x, r.y, frame.width, frame.height, &m_parts, frame.source_x[0], frame.source_y[0]);
        if (!IsEntryUnlocked(cell)) continue;
        const bool hovered = !dialog && r.Contains(mouse.x, mouse.y);
        const int column = !hovered ? 0 : (m_button_down || m_click) ? 2 : 1;
        // The sheet has a column per look and a row per cell, with the pages stacked below each
        // other. Cell 2 of page 1, hovered, is taken from x = kThumbW, y = 2 * kThumbH +
        // kThumbPageH.
        if (m_thumbnails.HasSurface())
            target.InnerAlphaBlt(r.x, r.y, kThumbW, kThumbH, &m_thumbnails, column * kThumbW,
                                 cell * kThumbH + m_page * kThumbPageH);
        if (hovered && m_parts.HasSurface())
            target.InnerAlphaBlt(r.x - 5, r.y - 5, kHighlightW, kHighlightH, &m_parts, kHighlightX, kHighlightY);
    }
}

void CModeGallery::DrawMusic(engine::CDirectDrawSurface& target) {
    if (m_selected_track >= 0 && m_thumbnails.HasSurface())
        target.InnerAlphaBlt(kTrackPictureX, kTrackPictureY, kTrackPictureW, kTrackPictureH, &m_thumbnails, 0,
                             m_selected_track * kTrackPictureH);
    // A locked track shows its fourth look and never the hover.
    for (int i = 0; i < kTracksPerPage; ++i) {
        // Tracks are numbered through all pages: the first one on page 1 is track kTracksPerPage,
        // and its row follows from that number.
        const int track = m_page * kTracksPerPage + i, row = kRowFirstTrack + track;
        const int look = !IsTrackUnlocked(track)     ? MenuRow::kFourth
                         : track == m_selected_track ? MenuRow::kPressed
                                                     : HoverLook(row);
        DrawRow(target, m_tags, row, look);
    }
}

}  // namespace game
