// The save/load screen's pictures: the slot pictures of a page, and the screen drawn from the
// frame, the parts picture and the slot pictures, with the clicks on its elements.
#include <cstring>
#include <string_view>

#include "base/log.h"
#include "engine/graphics/pixel_conversion.h"
#include "engine/input/clock.h"
#include "engine/input/mouse.h"
#include "engine/platform/cp932.h"
#include "game/screens/menu_pictures.h"
#include "game/screens/save_load.h"
#include "game/screens/yes_no_manager.h"
#include "game/text/text_renderer.h"

namespace game {
namespace {

// Builds a page of save slots into off-screen surfaces and composes the running screen from them,
// once per frame. BuildPage reads the page's slot headers and draws each slot through the one
// shared slot picture, keeping the small thumbnails in a strip; DrawScreen then layers background,
// frame, buttons and slots. Clicks are handled while drawing: they use the row that Input found
// under the mouse, and a question raised here is carried out by Input after a yes. Surfaces may be
// absent, so each drawing step checks for them first.
constexpr int kScreenW = 800, kScreenH = 600;
// In "load_parts.bmp": the last-save mark and the digits of the slot numbers.
constexpr int kMarkX = 400, kMarkY = 141, kMarkW = 32, kMarkH = 18, kMarkAbove = 19;
constexpr int kDigitW = 8, kDigitH = 10, kDigitY = 213, kDigitAbove = 12;
// The steps of 5 are smaller than the 8-pixel digit cells, so neighbouring cells overlap by 3
// pixels; the digits are therefore alpha-blended rather than copied.
constexpr int kDigitOffsets[3] = {20, 25, 30};
// The slot texts: the caption and the saved text below it, white over a black shadow.
constexpr int kTextSize = 16, kTextLineStep = 20;

const std::string& SlotFace() {
    static const std::string face = platform::Utf8ToCp932("ＭＳ ゴシック");
    return face;
}

// Keeps the shared renderer's settings across the slot texts.
class RendererSettings {
public:
    // Takes a copy of every setting DrawSlotText changes; the destructor puts them back on any
    // exit from the scope. The renderer is held by reference and must outlive this object.
    explicit RendererSettings(CTextRenderer& r)
        : m_r(r), m_face(r.GetFace()), m_cw(r.GetCharWidth()), m_fh(r.GetFontHeight()), m_weight(r.GetWeight()),
          m_angle(r.GetAngle()), m_style(r.GetStyle()), m_red(r.GetRed()), m_green(r.GetGreen()), m_blue(r.GetBlue()),
          m_x(r.GetX()), m_y(r.GetY()) {}
    ~RendererSettings() {
        m_r.SetFace(m_face);
        m_r.SetSize(m_cw, m_fh);
        // The getters report weight and angle in finer units than the setters take, hence the
        // divisions: a stored weight of 400 goes back as 4.
        m_r.SetWeight(m_weight / 100);
        m_r.SetAngle(m_angle / 10);
        m_r.SetStyle(m_style);
        m_r.SetColor(m_red, m_green, m_blue);
        m_r.SetPosition(m_x, m_y);
    }

private:
    CTextRenderer& m_r;
    std::string m_face;
    int m_cw, m_fh, m_weight, m_angle, m_style, m_red, m_green, m_blue, m_x, m_y;
};

// Draws the line twice, the black copy one pixel right and down first, so that the white copy ends
// up on top.
void ShadowedLine(CTextRenderer& r, engine::CDirectDrawSurface& s, int x, int y, std::string_view line) {
    if (line.empty()) return;
    r.SetColor(0, 0, 0);
    r.SetPosition(x + 1, y + 1);
    r.DrawMessageText(s, line);
    r.SetColor(255, 255, 255);
    r.SetPosition(x, y);
    r.DrawMessageText(s, line);
}

}  // namespace

// Open ignores the result, because the drawing code copes with surfaces that are absent. The
// pictures of the parts file and the layer do not affect it.
bool CSaveLoad::LoadPictures(engine::PixelFormatCode code) {
    // Missing pictures are logged by the resource layer; the screen shows without them.
    LoadMenuPicture(m_parts, "load_parts.bmp", code);
    m_layer.Load(code);
    bool ok = CreateMenuSurface(m_background, kScreenW, kScreenH, code) && MakeFadePictures(code) &&
              CreateMenuSurface(m_thumbnail, SaveSlotHeader::kThumbnailWidth, SaveSlotHeader::kThumbnailHeight, code);
    // The call stands before "&& ok" so that this surface and the next are attempted even when an
    // earlier one failed.
    ok = CreateMenuSurface(m_picture, kPictureW, kPictureH, code) && ok;
    ok = CreateMenuSurface(m_small, kSmallW, kSmallH * kSlotsPerPage, code) && ok;
    // The new slot picture holds no slot yet; a number left from an earlier opening would make
    // DrawSlots show it as built.
    m_picture_slot = -1;
    if (!ok) LOG_WARN("screens", "the save screen's surfaces cannot be made");
    return ok;
}

// Also called when closing starts, since Frame releases both surfaces once the fade in has ended.
// False means that at least one is absent, and closing then skips its fade.
bool CSaveLoad::MakeFadePictures(engine::PixelFormatCode code) {
    return CreateMenuSurface(m_work, kScreenW, kScreenH, code) && CreateMenuSurface(m_from, kScreenW, kScreenH, code);
}

// Must run after any change of page, mode or slot files: it replaces the frame picture, all the
// headers and all the small thumbnails. It leaves the selection alone, so the same position stays
// selected on a new page.
void CSaveLoad::BuildPage() {
    const engine::PixelFormatCode code =
        m_background.HasSurface() ? m_background.GetPixelFormatCode() : engine::PixelFormatCode::Argb8888;
    LoadMenuPicture(m_frame, m_mode == kLoadMode ? "load.bmp" : "save.bmp", code);
    for (int i = 0; i < kSlotsPerPage; ++i)
        m_slots[static_cast<size_t>(i)] = ReadSaveSlotFile(m_host.SaveToRead(SlotFileName(SlotNumber(i))));
    // The selected slot last, so that its picture is the one kept.
    for (int i = 0; i < kSlotsPerPage; ++i)
        if (i != m_selected) BuildSlot(i);
    // With no selection (-1) nothing is built here, and the picture kept is simply that of the
    // last slot in the loop.
    if (m_selected >= 0 && m_selected < kSlotsPerPage) BuildSlot(m_selected);
}

// Needs m_slots to be filled already. Overwrites the shared picture, so whatever slot it held
// before is lost.
void CSaveLoad::BuildSlot(int index) {
    engine::CDirectDrawSurface& p = m_picture;
    // Stays -1 until the drawing is complete, so an early return cannot leave the old slot number
    // on a picture that no longer matches.
    m_picture_slot = -1;
    if (!p.HasSurface()) return;
    p.Fill(0, 0, 0);
    // Everything starts fully transparent; the parts that should show get their alpha below.
    p.GetAlphaPlane().Fill(0);
    const MenuRow& large = m_rows[kRowEmptyLarge];
    const std::optional<SaveSlotHeader>& slot = m_slots[static_cast<size_t>(index)];
    if (slot) {
        DrawSlotText(p, index, *slot);
        // The thumbnail: rows of blue, green, red, bottom-up, as the save wrote them.
        if (m_thumbnail.HasSurface()) {
            constexpr int tw = SaveSlotHeader::kThumbnailWidth, th = SaveSlotHeader::kThumbnailHeight;
            // The saved rows are bottom-up, so target row 0 reads source row 95 of 96, at byte 95
            // * 128 * 3 = 36480.
            for (int y = 0; y < th; ++y)
                engine::ConvertRowFromBgr24(m_thumbnail.GetPixelFormatCode(),
                                            slot->thumbnail.data() + static_cast<size_t>(th - 1 - y) * tw * 3,
                                            m_thumbnail.GetRowAddress(y), tw);
            p.StretchBlt(kSmallX, 0, kSmallW, kSmallH, m_thumbnail, 0, 0, tw, th);
            p.StretchBlt(kLargeX, 0, kLargeW, kLargeH, m_thumbnail, 0, 0, tw, th);
        }
        // The saved picture carries no alpha, so the small thumbnail is made opaque over its whole
        // rectangle; otherwise the clearing above would keep it invisible.
        p.GetAlphaPlane().FillRect(kSmallX, 0, kSmallW, kSmallH, 255);
    } else if (m_parts.HasSurface()) {
        // Empty: the two empty-slot pictures, each with its own shape.
        const MenuRow& small = m_rows[kRowEmptySmall];
        for (const auto& [row, x] : {std::pair{&small, kSmallX}, std::pair{&large, kLargeX}}) {
            if (row->width <= 0 || row->height <= 0) continue;
            p.Blt(x, 0, row->width, row->height, &m_parts, row->source_x[0], row->source_y[0], 0);
            p.GetAlphaPlane().Copy(x, 0, row->width, row->height, m_parts.GetAlphaPlane(), row->source_x[0],
                                   row->source_y[0], 0);
        }
    }
    // The large picture's shape masks the large thumbnail.
    if (m_parts.HasSurface() && large.width > 0 && large.height > 0)
        p.GetAlphaPlane().Copy(kLargeX, 0, large.width, large.height, m_parts.GetAlphaPlane(), large.source_x[0],
                               large.source_y[0], 0);
    m_picture_slot = index;
    // Slot 4 goes to y = 4 * 71 = 284 in the strip. Colour and alpha are copied separately, and
    // both are needed for the blend in DrawSlots.
    if (m_small.HasSurface()) {
        m_small.Blt(0, index * kSmallH, kSmallW, kSmallH, &p, kSmallX, 0, 0);
        m_small.GetAlphaPlane().Copy(0, index * kSmallH, kSmallW, kSmallH, p.GetAlphaPlane(), kSmallX, 0, 0);
    }
}

void CSaveLoad::DrawSlotText(engine::CDirectDrawSurface& p, int index, const SaveSlotHeader& header) {
    CTextRenderer* r = m_host.Renderer();
    if (!r) return;
    RendererSettings keep(*r);
    r->SetFace(SlotFace());
    r->SetSize(kTextSize, kTextSize);
    r->SetWeight(4);
    r->SetAngle(0);
    r->SetStyle(0);
    ShadowedLine(*r, p, kTextX, 0, SlotCaption(SlotNumber(index), header));
    // The saved text keeps its line breaks: the speaker's line, then the page's lines.
    std::string_view text(header.summary.data());
    // Lines start at y = 20, 40 and 60; one at 80 would end at 96, past the 90-pixel text area, so
    // at most three are drawn. A blank line draws nothing but still takes its step.
    for (int y = kTextLineStep; !text.empty() && y + kTextSize <= kTextH; y += kTextLineStep) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ShadowedLine(*r, p, kTextX, y, line);
        // Without a further line break the rest becomes empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

// --- the screen ----------------------------------------------------------------------------------

void CSaveLoad::DrawPart(engine::CDirectDrawSurface& target, const MenuRow& row, int look, int x, int y) {
    if (!m_parts.HasSurface() || row.width <= 0 || row.height <= 0) return;
    target.InnerAlphaBlt(x, y, row.width, row.height, &m_parts, row.source_x[look], row.source_y[look]);
}

// A button looks pressed only while the mouse is over it, even if the left button went down
// elsewhere.
int CSaveLoad::HoverLook(int row) const {
    if (m_hovered != row) return MenuRow::kNormal;
    return m_button_down ? MenuRow::kPressed : MenuRow::kHover;
}

void CSaveLoad::DrawRow(engine::CDirectDrawSurface& target, int row, int look) {
    const MenuRow& r = m_rows[static_cast<size_t>(row)];
    DrawPart(target, r, look, r.x, r.y);
}

// Frame passes react as false to prepare the picture the fade in goes to, and true on each running
// frame, after which it clears m_click. A click is thus acted on in one frame only.
void CSaveLoad::DrawScreen(engine::CDirectDrawSurface& target, bool react) {
    if (!target.HasSurface()) return;
    // While a question shows, the screen only draws: the answer is the dialog's.
    const bool click = react && m_click && !DialogShowing();
    m_layer.DrawOver(target, m_background, react && m_host.Options()[kOptAnimation] == 1);
    if (m_frame.HasSurface()) target.InnerAlphaBlt(0, 0, m_frame.GetWidth(), m_frame.GetHeight(), &m_frame, 0, 0);

    DrawRow(target, kRowDelete, HoverLook(kRowDelete));
    DrawRow(target, kRowBack, HoverLook(kRowBack));
    for (int page = 0; page < kPages; ++page) {
        const int row = kRowFirstPage + page;
        DrawRow(target, row, page == m_page ? MenuRow::kPressed : HoverLook(row));
    }
    for (int i = 0; i < kSlotsPerPage; ++i)
        DrawRow(target, kRowFirstSlotDelete + i, HoverLook(kRowFirstSlotDelete + i));
    // Both tabs are fixed before the click is handled, so a mode switch shows its new tabs and
    // frame picture from the next frame.
    const int own_tab = m_mode == kSaveMode ? kRowSaveTab : kRowLoadTab;
    const int other_tab = m_mode == kSaveMode ? kRowLoadTab : kRowSaveTab;
    DrawRow(target, own_tab, MenuRow::kPressed);
    DrawRow(target, other_tab, HoverLook(other_tab));
    // The hovered row is then a tab, 1 or 2, which matches none of the branches below, so one
    // click cannot also press a button.
    if (click && m_hovered == other_tab) {
        m_mode = m_mode == kSaveMode ? kLoadMode : kSaveMode;
        BuildPage();
    }

    if (click) {
        // The lower bound matters because m_selected may be -1, which must not index the array.
        const auto occupied = [this](int index) {
            return index >= 0 && m_slots[static_cast<size_t>(index)].has_value();
        };
        if (m_hovered == kRowDelete && occupied(m_selected)) {
            Ask(kDeleteAction, kAskDelete);
        } else if (m_hovered == kRowBack) {
            m_state = kClosing;
        } else if (m_hovered >= kRowFirstPage && m_hovered < kRowFirstPage + kPages) {
            // Rows 5 to 14 become pages 0 to 9; hovered row 8 opens page 3.
            m_page = m_hovered - kRowFirstPage;
            BuildPage();
        } else if (m_hovered >= kRowFirstSlotDelete && occupied(m_hovered - kRowFirstSlotDelete)) {
            // The selection moves before the question, because CarryOut deletes the file of the
            // selected slot. Row 36 gives slot 4.
            m_selected = m_hovered - kRowFirstSlotDelete;
            Ask(kDeleteAction, kAskDelete);
        }
    }
    // Drawn after the buttons have acted, so a page change already shows its new slots in this
    // frame.
    DrawSlots(target, click);
    target.AddDirtyRect(0, 0, kScreenW, kScreenH);
}

// The first loop draws the contents, the second the highlights and clicks, so highlights lie above
// every slot's picture.
void CSaveLoad::DrawSlots(engine::CDirectDrawSurface& target, bool click) {
    const auto options = m_host.Options();
    const bool last_page = options[kOptLastSavePage] == m_page;
    for (int i = 0; i < kSlotsPerPage; ++i) {
        const MenuRow& r = m_rows[static_cast<size_t>(kRowFirstSlot + i)];
        if (m_small.HasSurface()) target.InnerAlphaBlt(r.x, r.y, kSmallW, kSmallH, &m_small, 0, i * kSmallH);
        if (i == m_selected) {
            // A selection made by a click has only its small thumbnail so far; the full picture is
            // drawn here from the header already read, without touching the file.
            if (m_picture_slot != i) BuildSlot(i);
            if (m_picture_slot == i) {
                target.InnerAlphaBlt(kLargeScreenX, kLargeScreenY, kLargeW, kLargeH, &m_picture, kLargeX, 0);
                target.InnerAlphaBlt(kTextScreenX, kTextScreenY, kTextW, kTextH, &m_picture, kTextX, 0);
            }
        }
        if (!m_parts.HasSurface()) continue;
        // The mark replaces the number only while the slot is occupied; after the last save is
        // deleted, its number returns.
        if (last_page && options[kOptLastSaveSlot] == i && m_slots[static_cast<size_t>(i)]) {
            target.InnerAlphaBlt(r.x, r.y - kMarkAbove, kMarkW, kMarkH, &m_parts, kMarkX, kMarkY);
        } else {
            // Numbers shown run from 1 to 150. Slot 4 of page 3 is 3 * 15 + 4 + 1 = 50, giving
            // digits 0, 5, 0 and source x 0, 40, 0.
            const int n = SlotNumber(i) + 1;
            const int digits[3] = {n / 100 % 10, n / 10 % 10, n % 10};
            for (int d = 0; d < 3; ++d)
                target.InnerAlphaBlt(r.x + kDigitOffsets[d], r.y - kDigitAbove, kDigitW, kDigitH, &m_parts,
                                     digits[d] * kDigitW, kDigitY);
        }
    }

    const engine::MousePos mouse = engine::GetMousePos();
    const bool dialog = DialogShowing();
    for (int i = 0; i < kSlotsPerPage; ++i) {
        const MenuRow& r = m_rows[static_cast<size_t>(kRowFirstSlot + i)];
        if (i == m_selected) target.ColorBlendRect(r.x, r.y, r.width, r.height, 128, 128, 128, 255);
        if (dialog || !r.Contains(mouse.x, mouse.y)) continue;
        target.ColorBlendRect(r.x, r.y, r.width, r.height, m_button_down ? 192 : 128, 255, 255, 255);
        if (!click) continue;
        const uint32_t now = engine::Now();
        const bool occupied = m_slots[static_cast<size_t>(i)].has_value();
        // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x64 is 356
        // ms, still a double click. The flag keeps the initial time of 0 from counting as a click.
        if (i == m_selected && m_has_last_click && now - m_last_click <= kDoubleClickMs) {
            // Saving works on any slot, with a different question when a file would be replaced;
            // loading an empty slot does nothing.
            if (m_mode == kSaveMode) Ask(kSaveAction, occupied ? kAskOverwrite : kAskSave);
            else if (occupied) Ask(kLoadAction, kAskLoad);
        } else if (i != m_selected) {
            // The first click only selects. The highlight and large picture follow in the next
            // frame, as this slot has already been drawn.
            m_selected = i;
        }
        m_has_last_click = true;
        m_last_click = now;
    }
}

}  // namespace game
