// The choices: entries and mask regions, the questions of the picking, and the pictures of
// the special list and of the mask choice.
#include "game/script/choices.h"

#include <cstring>
#include <string>

#include "base/log.h"
#include "engine/graphics/dib.h"
#include "engine/graphics/image_source.h"
#include "engine/graphics/surface_registry.h"
#include "engine/platform/cp932.h"
#include "game/message/scrolled_backdrop.h"
#include "game/resources/save_archive.h"

namespace game {
namespace {

// Copies CP932 text into a fixed field: at most N - 1 bytes, never half a double-byte
// character, the rest zero.
template <size_t N>
void CopyField(char (&out)[N], const char* text) {
    // Clearing the whole field first means a null text leaves it empty, and no bytes of an
    // earlier, longer text stay behind in a field that is saved raw.
    std::memset(out, 0, N);
    if (text == nullptr) return;
    size_t n = 0;
    while (text[n] != '\0') {
        // A lead byte right before the terminator counts as a single byte, so the loop can't step
        // over the NUL.
        const bool lead = platform::IsCp932LeadByte(static_cast<uint8_t>(text[n]));
        const size_t bytes = lead && text[n + 1] != '\0' ? 2 : 1;
        // With N = 32 and 30 bytes taken, a double-byte character would need 32 > 31, so the copy
        // stops at 30 and the last two bytes stay zero.
        if (n + bytes > N - 1) break;
        n += bytes;
    }
    std::memcpy(out, text, n);
}

const std::string& CloudMaskName() {
    static const std::string name = platform::Utf8ToCp932("選択肢雲マスク.bmp");
    return name;
}

// -1 is not a valid slot, so functions that take it as "all" must test for it before this check.
bool ValidSlot(int slot) { return slot >= 0 && slot < Choices::kSlots; }
bool ValidRegion(int region) { return region >= 0 && region < Choices::kRegions; }

}  // namespace

Choices::Choices() = default;
Choices::~Choices() = default;

// --- a game's life ----------------------------------------------------------------------

void Choices::Reset() {
    // Entries of an earlier play must not show up in a new one, so they go with the regions.
    Delete(-1);
    // This frees the over pictures too, as clearing a region releases its picture.
    DeleteRegion(-1);
    m_hit_mask.Release();
    std::memset(m_hit_name, 0, sizeof m_hit_name);
    m_hovered = -1;
    m_special = false;
    m_resume_skip = false;
    m_position = {0, 0};
}

void Choices::LoadPictures() {
    // Read now, so that a missing or damaged picture is reported when the game starts; that
    // they decode is known from their headers, and they are made only while a special list
    // shows them.
    std::vector<uint8_t> bytes;
    // FetchBmp gives 0 on success. The bytes are only a scratch buffer for both reads; what is
    // kept is the two flags, which DrawSpecial consults before it makes a picture.
    m_command_loads = engine::CDIB::FetchBmp("command.bmp", engine::kImageSlot, bytes) == 0;
    m_cloud_loads = engine::CDIB::FetchBmp(CloudMaskName(), engine::kImageSlot, bytes) == 0;
    ReleaseSpecialPictures();
}

bool Choices::LoadCommandPicture() { return LoadOpaquePicture(m_command, "command.bmp"); }

bool Choices::BuildCloudPicture() {
    m_cloud.Release();
    // The clouds are white, seen through the grey mask at three quarters of its strength.
    engine::CAlphaPlane mask;
    if (mask.LoadMask(CloudMaskName(), engine::kImageSlot) != 0) return false;
    const int w = mask.GetWidth(), h = mask.GetHeight();
    // The surface takes the mask's own size, so the loop below can walk both planes with the same
    // w and h.
    if (m_cloud.Create(w, h, engine::kDdsCapsSystemMemory, engine::SurfaceRegistry::GetPixelFormatCode()) != 0) {
        m_cloud.Release();
        return false;
    }
    m_cloud.Fill(255, 255, 255);
    engine::CAlphaPlane& plane = m_cloud.GetAlphaPlane();
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = mask.GetRow(y);
        uint8_t* out = plane.GetRow(y);
        // The product is computed as int, so it can't wrap in a byte: a mask value of 255 gives
        // 192, and 128 gives 24576 / 255 = 96.
        for (int x = 0; x < w; ++x) out[x] = static_cast<uint8_t>(in[x] * kCloudAlpha / 255);
    }
    m_cloud.SetHasAlpha(1);
    return true;
}

void Choices::ReleaseSpecialPictures() {
    m_command.Release();
    m_cloud.Release();
}

// Entries, regions and the stored names survive this. With both load flags off, DrawSpecial makes
// no bar or cloud until LoadPictures has run again.
void Choices::Release() {
    for (auto& over : m_over) over.Release();
    m_hit_mask.Release();
    ReleaseSpecialPictures();
    m_command_loads = m_cloud_loads = false;
}

// --- text choices -----------------------------------------------------------------------

void Choices::Add(int slot, const char* file, const char* label, const char* text, int index, bool seen) {
    if (!ValidSlot(slot)) return;
    ChoiceEntry& e = m_entries[slot];
    // Filling a slot that is already in use replaces it completely; nothing of the old entry is
    // merged in.
    e = ChoiceEntry{};
    CopyField(e.text, text);
    CopyField(e.file, file);
    CopyField(e.label, label);
    e.index = index;
    e.seen = seen ? 1 : 0;
    e.used = 1;
}

void Choices::Delete(int slot) {
    // The hovered slot is not changed here, so it may name an entry that is now unused;
    // DrawSpecial skips such an entry.
    if (slot == -1) {
        for (auto& e : m_entries) e = ChoiceEntry{};
    } else if (ValidSlot(slot)) {
        m_entries[slot] = ChoiceEntry{};
    }
}

int Choices::UsedCount() const {
    int n = 0;
    for (const auto& e : m_entries) n += e.used ? 1 : 0;
    return n;
}

int Choices::BuildPage(CMessageText& text, MessagePage& page) const {
    text.ClearPage(page);
    int count = 0;
    for (int i = 0; i < kSlots; ++i) {
        const ChoiceEntry& e = m_entries[i];
        if (!e.used) continue;
        // Items keep the slot's number and are not packed: with slots 0 and 2 used, items 0 and 2
        // are filled and the count is 2. An item index is therefore also an entry index.
        ChoiceItem& item = page.items[i];
        item.first = page.cell_count;
        text.AppendText(page, e.text, static_cast<int>(strnlen(e.text, sizeof e.text)));
        text.AppendText(page, "\r\n", 2);
        // The end is taken after the line break, so the range from first up to but not including
        // end covers any cells the break added.
        item.end = page.cell_count;
        CopyField(item.text, e.text);
        item.used = 1;
        ++count;
    }
    return count;
}

int Choices::StepKey(int from, int step) const {
    // Past this check at least one slot is used, so for steps 3 and 4 the five-step loops below
    // are sure to find one.
    if (UsedCount() == 0) return from;
    if (step == 3) {
        int i = from < 0 ? 0 : from;
        for (int n = 0; n < kSlots; ++n) {
            // Adding kSlots - 1 steps back by one without a negative remainder. With slots 0 and 3
            // used, up from 0 tries 4 and then returns 3; up from -1 begins at 0 and so also tries
            // 4 first.
            i = (i + kSlots - 1) % kSlots;
            if (m_entries[i].used) return i;
        }
    } else if (step == 4) {
        int i = from;
        for (int n = 0; n < kSlots; ++n) {
            // From -1 the first slot tried is 0. The fifth step comes back to the starting slot,
            // so a single used slot returns itself.
            i = (i + 1) % kSlots;
            if (m_entries[i].used) return i;
        }
    }
    return from;
}

int Choices::SpecialHit(int x, int y) const {
    for (int i = 0; i < kSlots; ++i) {
        if (!m_entries[i].used) continue;
        const ChoicePoint p = kSpecialSlots[i];
        // Right and bottom edges are exclusive. Slot 0 covers y 124 to 163 and slot 1 starts at
        // 189, so the gap between them hits nothing.
        if (x >= p.x && x < p.x + kSpecialHitW && y >= p.y && y < p.y + kSpecialHitH) return i;
    }
    return -1;
}

int Choices::RowOf(int slot) const {
    int row = 0;
    // Only used slots take a row: with slots 0, 2 and 3 used, slot 3 is in row 2. A negative slot
    // gives row 0.
    for (int i = 0; i < slot && i < kSlots; ++i) row += m_entries[i].used ? 1 : 0;
    return row;
}

// --- mask choices -----------------------------------------------------------------------

void Choices::SetHitMask(const char* file) {
    // The name is wiped before `file` is read, so `file` must not point into m_hit_name. Clearing
    // it first also leaves the name empty when the read fails.
    std::memset(m_hit_name, 0, sizeof m_hit_name);
    m_hit_mask.Release();
    if (file == nullptr || file[0] == '\0') return;
    if (m_hit_mask.Read(file, engine::kImageSlot) != 0) {
        m_hit_mask.Release();
        return;
    }
    CopyField(m_hit_name, file);
}

void Choices::SetOverImage(int region, const char* file) {
    if (!ValidRegion(region)) return;
    MaskRegion& r = m_regions[region];
    m_over[region].Release();
    // As with the hit picture, `file` must not be this region's own over_file, which is erased
    // here before it is looked at.
    std::memset(r.over_file, 0, sizeof r.over_file);
    r.over_x = r.over_y = 0;
    if (file == nullptr || file[0] == '\0') return;
    if (!LoadOpaquePicture(m_over[region], file)) {
        m_over[region].Release();
        return;
    }
    CopyField(r.over_file, file);
}

void Choices::DeleteRegion(int region) {
    if (region == -1) {
        // Each call gets an index from 0 to 9, so the recursion goes one level deep.
        for (int i = 0; i < kRegions; ++i) DeleteRegion(i);
        return;
    }
    if (!ValidRegion(region)) return;
    m_over[region].Release();
    m_regions[region] = MaskRegion{};
}

void Choices::ReleaseMaskPictures() {
    for (auto& over : m_over) over.Release();
    m_hit_mask.Release();
}

void Choices::ReloadMaskPictures() {
    // The pictures are loaded directly and not through SetOverImage, which would erase the name it
    // was handed and reset the position. Pictures still in memory are left alone, and a name stays
    // even if its file fails to load this time.
    for (int i = 0; i < kRegions; ++i)
        if (m_regions[i].over_file[0] != '\0' && !m_over[i].HasSurface() &&
            !LoadOpaquePicture(m_over[i], m_regions[i].over_file))
            m_over[i].Release();
    if (m_hit_name[0] != '\0' && !m_hit_mask.IsCreated() && m_hit_mask.Read(m_hit_name, engine::kImageSlot) != 0)
        m_hit_mask.Release();
}

void Choices::AddRegion(int region, const char* file, const char* label, int r, int g, int b) {
    if (!ValidRegion(region)) return;
    // This also drops the region's over picture and its name, so an over picture has to be set
    // after the region is added, not before.
    DeleteRegion(region);
    MaskRegion& m = m_regions[region];
    m.r = static_cast<uint8_t>(r);
    m.g = static_cast<uint8_t>(g);
    m.b = static_cast<uint8_t>(b);
    CopyField(m.file, file);
    CopyField(m.label, label);
}

void Choices::HitColour(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const {
    // Black is also the answer off the picture, so a region that has a target and the key colour
    // 0, 0, 0 takes those points as well.
    r = g = b = 0;
    if (!m_hit_mask.IsCreated() || x < 0 || y < 0 || x >= m_hit_mask.GetWidth() || y >= m_hit_mask.GetHeight()) return;
    // Pixels are three bytes each in the order blue, green, red: x = 10 starts at byte 30 of the
    // row.
    const uint8_t* p = m_hit_mask.GetRow(y) + static_cast<ptrdiff_t>(x) * 3;
    b = p[0];
    g = p[1];
    r = p[2];
}

int Choices::RegionAt(int x, int y) const {
    uint8_t r, g, b;
    HitColour(x, y, r, g, b);
    // When two regions share a key colour the lower number wins, and the other is never found.
    for (int i = 0; i < kRegions; ++i) {
        const MaskRegion& m = m_regions[i];
        // A region without a target is an empty one: its zero colour would take every black
        // pixel (and every click outside the picture) from a region that has somewhere to go.
        if (m.label[0] == '\0' && m.file[0] == '\0') continue;
        if (m.r == r && m.g == g && m.b == b) return i;
    }
    return -1;
}

// One pass sums the pixel positions of each region and the mean is its centre. Going through
// RegionAt keeps the points in step with what a click would pick, so a region hidden behind
// another's colour gets none.
void Choices::AddRegionPoints(ClickPoints& out) const {
    if (!m_hit_mask.IsCreated()) return;
    const int w = m_hit_mask.GetWidth(), h = m_hit_mask.GetHeight();
    struct Mass {
        // The sums need 64 bits: a single-colour picture of 2000 x 2000 already adds its x values
        // up to 3,998,000,000.
        long long x = 0, y = 0, n = 0;
    } mass[kRegions];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (const int r = RegionAt(x, y); r >= 0) mass[r].x += x, mass[r].y += y, ++mass[r].n;
    for (int i = 0; i < kRegions; ++i) {
        if (mass[i].n == 0) continue;
        const int cx = static_cast<int>(mass[i].x / mass[i].n), cy = static_cast<int>(mass[i].y / mass[i].n);
        // A ring or a crescent has its centre outside itself: then its pixel nearest the centre.
        ClickPoint best{cx, cy};
        if (RegionAt(cx, cy) != i) {
            // -1 means no pixel has been taken yet. The region has at least one pixel, so `best`
            // is sure to be replaced; on equal distances the first in row order stays.
            long long best_d = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const long long d = 1LL * (x - cx) * (x - cx) + 1LL * (y - cy) * (y - cy);
                    // The distance is compared first, which spares the colour lookup for pixels
                    // that could not win.
                    if ((best_d < 0 || d < best_d) && RegionAt(x, y) == i) best = {x, y}, best_d = d;
                }
        }
        out.push_back(best);
    }
}

void Choices::DrawMaskHover(engine::CDirectDrawSurface& target, int x, int y) {
    const int region = RegionAt(x, y);
    if (region < 0) return;
    engine::CDirectDrawSurface& over = m_over[region];
    if (!over.HasSurface()) return;
    const MaskRegion& m = m_regions[region];
    target.BitBltAlpha(m.over_x, m.over_y, over.GetWidth(), over.GetHeight(), &over, 0, 0, 255);
}

// --- the special list -------------------------------------------------------------------

void Choices::AddSpecialPoints(ClickPoints& out) const {
    for (int i = 0; i < kSlots; ++i)
        if (m_entries[i].used) AddCentre(out, kSpecialSlots[i].x, kSpecialSlots[i].y, kSpecialHitW, kSpecialHitH);
}

void Choices::DrawSpecial(engine::CDirectDrawSurface& target, CMessageText& text, int alpha, bool held) {
    // The pictures are made on the first draw after ReleaseSpecialPictures, and only if they could
    // be read in LoadPictures.
    if (m_command_loads && !m_command.HasSurface()) LoadCommandPicture();
    if (m_cloud_loads && !m_cloud.HasSurface()) BuildCloudPicture();
    for (int i = 0; i < kSlots; ++i) {
        const ChoiceEntry& e = m_entries[i];
        if (!e.used) continue;
        const ChoicePoint p = kSpecialSlots[i];
        if (alpha > 0 && m_cloud.HasSurface()) {
            // Each slot has its own strip of the cloud picture, 50 rows high: slot 3 reads from
            // row 150. Slot 0 is drawn at (35, 140).
            target.BitBltAlpha(p.x + kCloudDx, p.y + kCloudDy, kCloudW, kCloudH, &m_cloud, 0, kCloudH * i, alpha);
        }
        const bool hovered = i == m_hovered;
        // The bar picture stacks three looks of 76 rows: pressed at 0, hovered at 76, idle at 152.
        // `held` matters only for the hovered slot.
        const int source_y = hovered ? (held ? 0 : kBarH) : 2 * kBarH;
        if (alpha > 0 && m_command.HasSurface()) {
            target.BitBltAlpha(p.x, p.y, kBarW, kBarH, &m_command, 0, source_y, alpha);
        }
        // DrawName is given no alpha, so the text waits until the fade is complete.
        if (alpha >= 255) {
            const int length = static_cast<int>(strnlen(e.text, sizeof e.text));
            if (hovered) text.SetColor(255, 255, 255);
            else text.SetColor(192, 192, 192);
            // The text is centred on the bar, 380 being half of 760. Each byte counts as 13
            // pixels, half the text size, so a double-byte character counts as 26: ten bytes start
            // at 11 + 380 - 65 = 326.
            text.DrawName(e.text, kSpecialTextSize, target, p.x + 380 - 13 * length / 2, p.y + 18);
        }
    }
}

ChoiceBlock Choices::SaveBlock(bool active) const {
    ChoiceBlock block{};
    block.active = active ? 1 : 0;
    block.hovered = m_hovered;
    for (int i = 0; i < kSlots; ++i) block.entries[i] = m_entries[i];
    return block;
}

bool Choices::Restore(const ChoiceBlock& block) {
    for (int i = 0; i < kSlots; ++i) {
        const ChoiceEntry& in = block.entries[i];
        ChoiceEntry& e = m_entries[i];
        e = in;
        e.used = in.used != 0 ? 1 : 0;
        e.seen = in.seen != 0 ? 1 : 0;
        // The last byte is forced to NUL because these fields are later read as C strings, and a
        // loaded block may fill them to the end.
        e.text[sizeof e.text - 1] = e.file[sizeof e.file - 1] = e.label[sizeof e.label - 1] = '\0';
    }
    // This has to follow the loop, since it looks at the entries just taken over. The range check
    // comes first so that a bad number never indexes the array.
    m_hovered = ValidSlot(block.hovered) && m_entries[block.hovered].used ? block.hovered : -1;
    return block.active != 0 && UsedCount() > 0;
}

void Choices::RestoreRegions(const MaskRegion (&regions)[kRegions], const char* hit_name) {
    for (int i = 0; i < kRegions; ++i) {
        // A local copy is needed: DeleteRegion and SetOverImage clear the stored region while the
        // loaded one is still being read.
        MaskRegion r = regions[i];
        r.over_file[sizeof r.over_file - 1] = r.file[sizeof r.file - 1] = r.label[sizeof r.label - 1] = '\0';
        DeleteRegion(i);
        if (r.over_file[0] != '\0') SetOverImage(i, r.over_file);
        // SetOverImage has left the name here only if the picture loaded. It is set aside because
        // the next line overwrites the whole region, which brings in the saved position, colour
        // and target; then the checked name is put back.
        const std::string over(m_regions[i].over_file);
        m_regions[i] = r;
        std::memset(m_regions[i].over_file, 0, sizeof r.over_file);
        std::memcpy(m_regions[i].over_file, over.data(), over.size());
    }
    char name[sizeof m_hit_name] = {};
    // At most 31 bytes are copied into the zeroed buffer, so the name ends in a NUL even when the
    // source does not.
    if (hit_name) std::memcpy(name, hit_name, strnlen(hit_name, sizeof name - 1));
    SetHitMask(name);
}

// The window position and the resume flag are not part of the record.
void Choices::Save(ChoicesRecord& out, bool active, bool mask_active) const {
    out.block = SaveBlock(active);
    out.hit_name = m_hit_name;
    for (int i = 0; i < kRegions; ++i) out.regions[i] = m_regions[i];
    out.mask_active = mask_active ? 1 : 0;
    out.special = m_special ? 1 : 0;
    out.appear[0] = out.appear[1] = 0;
}

bool Choices::Restore(const ChoicesRecord& in) {
    const bool active = Restore(in.block);
    RestoreRegions(in.regions, in.hit_name.c_str());
    // The names are checked as the commands check them; the pictures wait for a mask choice.
    if (in.mask_active == 0) ReleaseMaskPictures();
    // The special flag is stored apart from the block, so restoring the block alone would leave it
    // at its previous value.
    SetSpecial(in.special != 0);
    return active;
}

// The order and sizes of these calls are the saved layout: 868 + 32 + 10 * 140 + 4 * 4 = 2316
// bytes. Moving or resizing one shifts everything after it.
void ChoicesRecord::Serialise(SaveArchive& archive) {
    archive.Raw(block);
    archive.Text(hit_name, 32);
    archive.Raw(regions);
    archive.Int(mask_active);
    archive.Int(special);
    archive.Int(appear[0]);
    archive.Int(appear[1]);
}

}  // namespace game
