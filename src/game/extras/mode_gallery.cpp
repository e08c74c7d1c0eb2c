// The extras gallery: opening and closing, the input, the list's actions and the viewer.
#include "game/extras/mode_gallery.h"

#include <algorithm>

#include "base/log.h"
#include "engine/input/clock.h"
#include "engine/input/mouse.h"
#include "engine/platform/cp932.h"
#include "engine/platform/messages.h"
#include "game/resources/archive_slots.h"
#include "game/screens/menu_pictures.h"

namespace game {
namespace {

// Runs the extras gallery as a task with two callbacks: Input finds the row under the mouse, and
// Frame moves m_state on and draws either the list or the viewer. Window messages mostly just
// leave m_click and m_right_click behind, which Frame acts on and then clears. Changes of screen
// copy the old picture to m_from, draw the new one into m_work and hand both to m_fade. The
// gallery ends either through kClosing and kClosed to the title, or by starting a scene, after
// which Open without reset resumes the kept mode and page.
const std::string& TaskName() {
    static const std::string name = platform::Utf8ToCp932("CModeGallery::【[おまけ]サウンドモード】");
    return name;
}

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kMusicChannel = 0, kFirstVoiceChannel = 4, kLastVoiceChannel = 8;

// The length is tested first, since the pointer is moved to three characters before the end. No
// dot is needed, and case does not matter.
bool EndsInTxt(const std::string& name) {
    return name.size() >= 3 && EqualsNoCaseN(name.c_str() + name.size() - 3, "txt", 3);
}

}  // namespace

// This only registers the callbacks; the task is started by Open.
CModeGallery::CModeGallery(GalleryHost& host) : CGameTask("CModeGallery", TaskName()), m_host(host) {
    SetCallback(0, &CModeGallery::Input);
    SetCallback(1, &CModeGallery::Frame);
}

// The fade has been given this task and its surfaces, and those surfaces are destroyed before
// m_fade is, so it is cancelled first.
CModeGallery::~CModeGallery() { m_fade.Cancel(); }

engine::CDirectDrawSurface* CModeGallery::BackBuffer() const { return engine::WithPixels(m_host.BackBuffer()); }

// The mode is clamped, so 7 opens the music room, but it counts only with reset; otherwise the
// argument is ignored and the mode, page, selected track and layer offset stay as they were.
int CModeGallery::Open(int mode, bool reset) {
    if (m_showing) return 0;
    engine::CDirectDrawSurface* back = BackBuffer();
    const engine::PixelFormatCode code = engine::FormatToMatch(back);
    if (reset) {
        m_mode = std::clamp(mode, static_cast<int>(kAlbum), static_cast<int>(kMusic));
        m_page = 0;
        m_selected_track = -1;
        m_layer.SetOffset(0);
    }
    // This input and viewer state is cleared in both cases, so that an old click cannot act on the
    // first frame. m_scroll points into m_list and must not outlive the list that LoadMode
    // replaces.
    m_state = kOpening;
    m_hovered = 0;
    m_button_down = m_right_click = false;
    m_click = 0;
    m_viewing = false;
    m_view_entry = -1;
    m_item = 0;
    m_scroll = nullptr;
    m_pan_pending = m_pan_running = false;

    LoadMode(code);
    // The first failure skips the remaining surfaces but does not stop the opening; later copies
    // test HasSurface before they use one.
    const bool made = CreateMenuSurface(m_background, kScreenW, kScreenH, code) &&
                      CreateMenuSurface(m_work, kScreenW, kScreenH, code) &&
                      CreateMenuSurface(m_from, kScreenW, kScreenH, code);
    if (!made) LOG_WARN("extras", "the gallery's surfaces cannot be made");
    // The background has to be captured before the gallery draws anything over it.
    if (back && m_background.HasSurface()) m_background.Blt(0, 0, kScreenW, kScreenH, back, 0, 0, 0);
    m_layer.Load(code);
    const ResourceReadFn read = m_host.Reader();
    m_rows = ReadMenuRows(read, "system6-4.lib", kRowCount);
    std::vector<uint8_t> bytes;
    static const std::string track_list = platform::Utf8ToCp932("サウンドリスト.csv");
    // With no reader or a failed read the bytes are emptied, so no track gets a file and none is
    // unlocked.
    if (!read || !read(track_list.c_str(), kSlotData, bytes)) bytes.clear();
    m_tracks = ParseTrackList(bytes);
    m_host.StopSystemSound(kMusicChannel, 0);
    LOG_INFO("extras", "gallery opened in mode %d on page %d%s", m_mode, m_page, reset ? "" : " (back from a scene)");

    m_showing = true;
    // The same object is opened again after a scene or a close, so the kill mark is taken back
    // before the task starts.
    SetKill(false);
    Start(kPriority);
    return 1;
}

void CModeGallery::Close() {
    if (!m_showing) return;
    m_fade.Cancel();
    Finish();
    Release();
    m_state = kClosed;
    m_showing = false;
}

// A picture missing from the event-CG list gives row -1 and counts as not seen. The range is
// tested before the host is asked, so row 1003 is also never seen.
bool CModeGallery::IsSeenCg(const std::string& picture) const {
    // Only the first 1000 rows of the event-CG list have a flag.
    const int row = m_host.FindEventCg(picture.c_str());
    return row >= 0 && row < 1000 && m_host.IsCgSeen(row);
}

// A CG rule needs one seen item; any other rule is taken as the name of a variable that must not
// be 0. An empty rule keeps the entry locked, unlike a track's empty variable, which unlocks it.
bool CModeGallery::IsEntryUnlocked(int entry) const {
    if (entry < 0 || entry >= GalleryList::kEntries) return false;
    const GalleryEntry& e = m_list.entries[static_cast<size_t>(entry)];
    if (!e.Exists()) return false;
    if (e.IsCgRule())
        return std::any_of(e.items.begin(), e.items.end(), [this](const std::string& i) { return IsSeenCg(i); });
    return !e.rule.empty() && m_host.GetIntVariable(e.rule.c_str()) != 0;
}

bool CModeGallery::IsTrackUnlocked(int track) const {
    if (track < 0 || track >= kGalleryTracks) return false;
    const GalleryTrack& t = m_tracks[static_cast<size_t>(track)];
    return !t.file.empty() && (t.variable.empty() || m_host.GetIntVariable(t.variable.c_str()) != 0);
}

// The cell number is turned into a row of m_rows: replay cell 3 is row 51 + 3 = 54. In the music
// room CellCount is 0, so no cell is ever hit.
bool CModeGallery::CellHit(int cell, int x, int y) const {
    return cell >= 0 && cell < CellCount() && m_rows[static_cast<size_t>(FirstCellRow() + cell)].Contains(x, y);
}

// Only rows of the mode shown react, and in the music room only the tracks of the page shown: on
// page 1 the first is 63 + 9 = 72, so rows 72 to 80 react besides buttons 25 to 30.
bool CModeGallery::Reacts(int row) const {
    switch (m_mode) {
    case kAlbum: return row >= 1 && row <= 12;
    case kReplay: return (row >= 13 && row <= 16) || (row >= 19 && row <= 24);
    default: {
        const int first_track = kRowFirstTrack + m_page * kTracksPerPage;
        return (row >= 25 && row <= 30) || (row >= first_track && row < first_track + kTracksPerPage);
    }
    }
}

void CModeGallery::AddClickPoints(ClickPoints& out) const {
    if (m_state != kRunning || !IsRunning() || m_viewing || m_host.IsDialogShowing()) return;
    auto add = [&](int row) {
        if (static_cast<size_t>(row) >= m_rows.size()) return;
        const MenuRow& r = m_rows[static_cast<size_t>(row)];
        AddCentre(out, r.x, r.y, r.width, r.height);
    };
    // Both tests are needed, because an entry marked as an empty place can still have a rule that
    // is met.
    for (int cell = 0; cell < CellCount(); ++cell)
        if (m_list.entries[static_cast<size_t>(cell)].HasCell() && IsEntryUnlocked(cell)) add(FirstCellRow() + cell);
    for (int row = 1; row <= kRowCount; ++row)
        if (Reacts(row)) add(row);
}

// --- input -------------------------------------------------------------------------------------

int CModeGallery::OnWindowMessage(uint32_t message, platform::WPARAM, platform::LPARAM) {
    using namespace platform;
    switch (message) {
    case WM_LBUTTONDOWN:
        if (!m_host.IsDialogShowing()) m_button_down = true;
        break;
    // A click counts on release. The pressed state is dropped even while the dialog shows, so that
    // it cannot stick, but the click itself is then ignored.
    case WM_LBUTTONUP:
        m_button_down = false;
        if (!m_host.IsDialogShowing()) m_click = 1;
        break;
    case WM_RBUTTONUP:
        // In the list a right click closes the gallery from here; in the viewer only the flag is
        // left, and ViewFrame goes back to the list.
        m_right_click = true;
        if (!m_viewing && !m_host.IsMoviePlaying() && !m_host.IsDialogShowing() && m_state == kRunning)
            m_state = kClosing;
        break;
    default: break;
    }
    return 0;
}

void CModeGallery::Input() {
    // While the dialog shows, m_hovered keeps its last value.
    if (m_host.IsDialogShowing()) return;
    const engine::MousePos mouse = engine::GetMousePos();
    // 0 means no row, which works because rows count from 1; where rows overlap, the highest
    // number wins.
    m_hovered = 0;
    for (int row = 1; row <= kRowCount; ++row)
        if (Reacts(row) && m_rows[static_cast<size_t>(row)].Contains(mouse.x, mouse.y)) m_hovered = row;
}

// --- pass 1 ------------------------------------------------------------------------------------

void CModeGallery::Frame() {
    engine::CDirectDrawSurface* back = BackBuffer();
    switch (m_state) {
    case kOpening:
        // The list is drawn into m_work without animation while the back buffer still shows the
        // old screen, which m_from then takes as the start of the fade.
        DrawList(m_work, false);
        if (back && m_from.HasSurface()) m_from.Blt(0, 0, kScreenW, kScreenH, back, 0, 0, 0);
        m_state = kRunning;
        m_fade.Run(*this, back, m_from, m_work);
        break;
    case kRunning:
        if (m_viewing) {
            // Without a back buffer the frame goes to m_work, so clicks and state changes still
            // work.
            ViewFrame(back ? *back : m_work);
        } else {
            ListFrame(back ? *back : m_work);
        }
        // Both flags are cleared whether or not they were used, so one click acts in one frame at
        // most.
        m_click = 0;
        m_right_click = false;
        break;
    // Closing takes two frames: this one silences the voice channels, and the next reaches the
    // default case, which ends the task.
    case kClosing:
        for (int ch = kFirstVoiceChannel; ch <= kLastVoiceChannel; ++ch) m_host.StopSystemSound(ch, 0);
        m_state = kClosed;
        break;
    default:
        // m_showing must be false before control leaves for the title, because Open refuses while
        // it is set. The title's music takes channel 0 over from the music room.
        m_showing = false;
        Finish();
        Release();
        m_host.StopSystemSound(kMusicChannel, 0);
        m_host.PlaySystemSound(kMusicChannel, "title.ogg", 1, 0);
        LOG_INFO("extras", "gallery closed");
        m_host.OpenTitleExtras();
        break;
    }
}

void CModeGallery::ListFrame(engine::CDirectDrawSurface& back) {
    DrawList(back, true);
    // The click is handled after drawing, so a new page shows from the next frame. The dialog is
    // asked about again, as it may have appeared since the click was recorded.
    if (m_click && !m_host.IsDialogShowing()) React();
}

// Cells are tested first, against the mouse position now; the buttons and tracks go by the row
// Input stored in m_hovered. A locked or empty cell is passed over, so the click can still reach a
// button there.
void CModeGallery::React() {
    const engine::MousePos mouse = engine::GetMousePos();
    for (int cell = 0; cell < CellCount(); ++cell) {
        if (!m_list.entries[static_cast<size_t>(cell)].HasCell() || !IsEntryUnlocked(cell)) continue;
        if (CellHit(cell, mouse.x, mouse.y)) {
            OpenViewer(cell);
            // Nothing may follow OpenViewer here, as it may have started a scene and released the
            // gallery.
            return;
        }
    }
    const int row = m_hovered;
    // Subtracting a group's first row gives the page or mode: album row 4 is page 4 - 1 = 3, and
    // row 10 is mode 10 - 9 = 1, the replay.
    switch (m_mode) {
    case kAlbum:
        if (row >= kRowAlbumFirstPage && row < kRowAlbumFirstPage + kAlbumPages) SetPage(row - kRowAlbumFirstPage);
        else if (row >= kRowAlbumFirstMode && row < kRowAlbumFirstMode + 3) SwitchMode(row - kRowAlbumFirstMode);
        else if (row == kRowAlbumClose) m_state = kClosing;
        break;
    case kReplay:
        if (row >= kRowReplayFirstPage && row < kRowReplayFirstPage + kReplayPages) SetPage(row - kRowReplayFirstPage);
        else if (row >= kRowReplayFirstMode && row < kRowReplayFirstMode + 3) SwitchMode(row - kRowReplayFirstMode);
        else if (row == kRowReplayClose) m_state = kClosing;
        break;
    // Track rows run on across the pages, so row 72 is track 72 - 63 = 9 and the page must not be
    // added again.
    default:
        if (row >= kRowMusicFirstPage && row < kRowMusicFirstPage + kTrackPages) SetPage(row - kRowMusicFirstPage);
        else if (row >= kRowMusicFirstMode && row < kRowMusicFirstMode + 3) SwitchMode(row - kRowMusicFirstMode);
        else if (row == kRowMusicClose) m_state = kClosing;
        else if (row >= kRowFirstTrack && row <= kRowCount) PlayTrack(row - kRowFirstTrack);
        break;
    }
}

void CModeGallery::SetPage(int page) {
    m_page = page;
    // The track list covers both music pages, so only the album and the replay load a list per
    // page.
    if (m_mode != kMusic) LoadList();
}

void CModeGallery::SwitchMode(int mode) {
    m_mode = mode;
    // The page goes back to 0 because the modes have different page counts: page 5 of the album
    // has no match in the replay.
    m_page = 0;
    LoadMode(engine::FormatToMatch(&m_background));
    FadeToList();
}

void CModeGallery::PlayTrack(int track) {
    // A locked or missing track leaves the current music playing. This test also keeps the index
    // within m_tracks.
    if (!IsTrackUnlocked(track)) return;
    m_host.StopSystemSound(kMusicChannel, 0);
    m_host.PlaySystemSound(kMusicChannel, m_tracks[static_cast<size_t>(track)].file.c_str(), 1, 0);
    m_selected_track = track;
    LOG_INFO("extras", "gallery: track %d plays %s", track,
             platform::Cp932ToUtf8(m_tracks[static_cast<size_t>(track)].file).c_str());
}

// The mode, page and viewer state must be final before this call, since the list is drawn here
// once as the picture the fade ends on.
void CModeGallery::FadeToList() {
    engine::CDirectDrawSurface* back = BackBuffer();
    if (back && m_from.HasSurface()) m_from.Blt(0, 0, kScreenW, kScreenH, back, 0, 0, 0);
    DrawList(m_work, false);
    m_fade.Run(*this, back, m_from, m_work);
}

// --- the viewer ----------------------------------------------------------------------------------

void CModeGallery::OpenViewer(int entry) {
    m_view_entry = entry;
    m_item = 0;
    ShowNextItem();
}

void CModeGallery::ShowNextItem() {
    const GalleryEntry& e = m_list.entries[static_cast<size_t>(m_view_entry)];
    // Only the first item decides whether the entry is a scene. Its name is copied before Release,
    // because e refers into m_list.
    if (!e.items.empty() && EndsInTxt(e.items[0])) {
        // A scene: the interpreter plays it and the gallery opens again on this page when it ends.
        const std::string script = e.items[0];
        m_host.StopSystemSound(kMusicChannel, 0);
        m_viewing = false;
        m_view_entry = -1;
        // The gallery is marked closed and released before the host starts the scene, so that Open
        // is not refused afterwards; m_mode and m_page are left alone for that return.
        m_showing = false;
        m_state = kClosed;
        Finish();
        Release();
        LOG_INFO("extras", "gallery: replaying %s", platform::Cp932ToUtf8(script).c_str());
        m_host.StartScene(script.c_str());
        return;
    }
    engine::CDirectDrawSurface* back = BackBuffer();
    const engine::PixelFormatCode code = engine::FormatToMatch(&m_background);
    while (m_item < static_cast<int>(e.items.size())) {
        // m_item moves on even past skipped pictures, so it names the item after the one shown.
        // With three items, the middle one unseen and the seen-only rule, the click after the
        // first takes it from 1 to 3 and shows the third.
        const std::string& item = e.items[static_cast<size_t>(m_item++)];
        if (e.ShowsSeenOnly() && !IsSeenCg(item)) continue;
        LoadMenuPicture(m_picture, item.c_str(), code);
        // A borrowed pointer into m_list. The picture starts at the line's start offset, or at (0,
        // 0) without one, and this must be set before DrawPicture paints the fade's target.
        m_scroll = m_list.FindScroll(item);
        m_pan_pending = m_scroll != nullptr;
        m_pan_running = false;
        m_view_x = m_scroll ? m_scroll->start_x : 0;
        m_view_y = m_scroll ? m_scroll->start_y : 0;
        m_viewing = true;
        if (m_scroll) {
            LOG_INFO("extras", "gallery: viewing %s, to pan from (%d, %d) to (%d, %d) in %d ms",
                     platform::Cp932ToUtf8(item).c_str(), m_scroll->start_x, m_scroll->start_y, m_scroll->end_x,
                     m_scroll->end_y, m_scroll->duration_ms);
        } else {
            LOG_INFO("extras", "gallery: viewing %s", platform::Cp932ToUtf8(item).c_str());
        }
        if (back && m_from.HasSurface()) m_from.Blt(0, 0, kScreenW, kScreenH, back, 0, 0, 0);
        DrawPicture(m_work);
        m_fade.Run(*this, back, m_from, m_work);
        return;
    }
    // Every item shown: back to the list.
    LOG_INFO("extras", "gallery: back to the list");
    m_viewing = false;
    m_view_entry = -1;
    m_scroll = nullptr;
    m_pan_pending = m_pan_running = false;
    m_picture.Release();
    FadeToList();
}

// The position is updated first, then the picture is drawn, and clicks come last because they may
// replace or release it.
void CModeGallery::ViewFrame(engine::CDirectDrawSurface& back) {
    if (m_scroll && m_pan_running) {
        // Unsigned subtraction keeps the elapsed time right even if the 32-bit clock value wraps
        // during the pan.
        const uint32_t elapsed = engine::Now() - m_pan_start;
        // A duration of 0 or below becomes 0, so the pan jumps straight to its end and the
        // division below is never reached with 0.
        const uint32_t duration = static_cast<uint32_t>(std::max(0, m_scroll->duration_ms));
        if (elapsed >= duration) {
            m_pan_running = false;
            m_view_x = m_scroll->end_x;
            m_view_y = m_scroll->end_y;
        } else {
            // A pan from y 0 to -600 in 3000 ms stands at -300 after 1500 ms, where t is 0.5. The
            // cast drops the fraction towards 0, and the branch above sets the exact end.
            const double t = static_cast<double>(elapsed) / duration;
            m_view_x = m_scroll->start_x + static_cast<int>((m_scroll->end_x - m_scroll->start_x) * t);
            m_view_y = m_scroll->start_y + static_cast<int>((m_scroll->end_y - m_scroll->start_y) * t);
        }
    }
    DrawPicture(back);
    // A right click wins over a left click in the same frame and leaves the viewer even when items
    // remain.
    if (m_right_click) {
        LOG_INFO("extras", "gallery: back to the list");
        m_viewing = false;
        m_view_entry = -1;
        m_scroll = nullptr;
        m_pan_pending = m_pan_running = false;
        m_picture.Release();
        FadeToList();
        return;
    }
    if (!m_click) return;
    if (m_pan_pending) {
        // The picture rests at its start until the first click sets it moving.
        m_pan_pending = false;
        m_pan_running = true;
        m_pan_start = engine::Now();
        LOG_INFO("extras", "gallery: the pan starts");
        return;
    }
    // A click during the pan ends it and shows the next item at once.
    m_pan_running = false;
    ShowNextItem();
}

void CModeGallery::DrawPicture(engine::CDirectDrawSurface& target) {
    if (!target.HasSurface()) return;
    // The screen is blackened first, since the picture may be missing or leave part of it
    // uncovered. A view y of -300 puts the picture's row 300 at the top of the screen.
    target.Fill(0, 0, 0);
    if (m_picture.HasSurface())
        target.Blt(m_view_x, m_view_y, m_picture.GetWidth(), m_picture.GetHeight(), &m_picture, 0, 0, 0);
    target.AddDirtyRect(0, 0, kScreenW, kScreenH);
}

}  // namespace game
