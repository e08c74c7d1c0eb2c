// The choices of a game in progress: the five text choices with their jump targets, the ten
// regions of a mask choice keyed by colours of a hidden hit picture, and the pictures the
// special list and the mask choice draw. The interpreter owns one and drives it; this class
// keeps the state and answers the questions of the picking (what lies under a point, where
// an arrow key goes) and draws what belongs to it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/graphics/dib.h"
#include "engine/graphics/direct_draw_surface.h"
#include "game/message/message_page.h"
#include "game/message/message_text.h"
#include "game/task/click_points.h"

namespace game {

/// One text choice, as save files hold it (172 bytes).
struct ChoiceEntry {
    int32_t used;    ///< 1 when filled by SltAdd
    int32_t seen;    ///< the read flags' answer when the choice was added (kept, not used)
    int32_t index;   ///< the SltAdd tags of its script before this one
    char text[64];   ///< shown text, up to 63 bytes of CP932
    char file[32];   ///< script of the target; empty: the current script
    char label[64];  ///< label of the target
};
static_assert(sizeof(ChoiceEntry) == 172);

/// The text choices as one saved block: active, hovered, the five entries (868 bytes).
struct ChoiceBlock {
    int32_t active;
    int32_t hovered;
    ChoiceEntry entries[5];
};
static_assert(sizeof(ChoiceBlock) == 868);

/// One region of a mask choice, as save files hold it (140 bytes).
struct MaskRegion {
    char over_file[32];  ///< picture shown while the mouse is over the region; empty: none
    int32_t over_x;
    int32_t over_y;
    uint8_t r, g, b;  ///< key colour in the hit picture
    char file[32];    ///< script of the target; empty: the current script
    char label[65];   ///< label of the target
};
static_assert(sizeof(MaskRegion) == 140);

/// A point of the special list's slots (top-left corners).
struct ChoicePoint {
    int x, y;
};

/// What the choices hear and ask of the rest of the game. Every member may stay empty: no
/// choice is ever seen, nothing is saved, the backlog gets nothing, the cursor stays.
struct ChoiceHooks {
    /// The read flags: the choice counter of the current script, whether the choice at the
    /// counter was seen, the counter's advance, and marking a choice index seen.
    std::function<int()> choice_counter;
    std::function<bool()> choice_seen;
    std::function<void()> next_choice;
    std::function<void(int index)> mark_choice_seen;
    /// Saves the game into a file of the save folder ("save_sel.sav" when choices appear).
    std::function<void(const char* cp932_file)> save_game;
    /// The backlog takes a copy of the choice page once a choice is taken.
    std::function<void(const MessagePage& page)> record_page;
    /// Moves the system cursor to client coordinates.
    std::function<void(int x, int y)> warp_cursor;
};

class SaveArchive;
struct ChoicesRecord;

class Choices {
public:
    static constexpr int kSlots = 5;
    static constexpr int kRegions = 10;
    /// The special list: slot corners, its hover rectangle, the bar and the cloud strips.
    static constexpr ChoicePoint kSpecialSlots[kSlots] = {{11, 124}, {11, 189}, {11, 254}, {11, 319}, {11, 365}};
    static constexpr int kSpecialHitW = 576, kSpecialHitH = 40;
    static constexpr int kBarW = 760, kBarH = 76;
    static constexpr int kCloudW = 736, kCloudH = 50, kCloudDx = 24, kCloudDy = 16;
    static constexpr int kCloudAlpha = 192;
    static constexpr int kSpecialTextSize = 26;
    /// The normal list's hover bar: width, alpha, and its offsets from the rows.
    static constexpr int kHoverBarW = 375, kHoverBarAlpha = 128;
    static constexpr int kRowGap = 14, kHoverBarDy = 13;
    /// Where the cursor goes when a choice starts with the cursor-placement setting on.
    static constexpr ChoicePoint kCursorHome = {411, 164};

    Choices();
    ~Choices();
    Choices(const Choices&) = delete;
    Choices& operator=(const Choices&) = delete;

    void SetHooks(ChoiceHooks hooks) { m_hooks = std::move(hooks); }
    const ChoiceHooks& Hooks() const { return m_hooks; }

    // --- a game's life --------------------------------------------------------------------
    /// A new game: every entry and region cleared, the hit picture and over pictures freed,
    /// hovered -1, the special and resume flags off.
    void Reset();
    /// Loads "command.bmp" (the special list's bars) and builds the cloud strips from
    /// "選択肢雲マスク.bmp". A missing picture leaves its part undrawn. The pictures that load
    /// are then let go and made again when a special list is drawn.
    void LoadPictures();
    /// A choice has ended: frees the special list's pictures until the next one is drawn.
    void ReleaseSpecialPictures();
    /// Frees every picture (the end of a game).
    void Release();

    // --- text choices ---------------------------------------------------------------------
    /// Fills a slot 0-4 (others are ignored): text cut to 63 bytes, file and label to their
    /// fields, never inside a double-byte character.
    void Add(int slot, const char* file, const char* label, const char* text, int index, bool seen);
    /// Clears one slot, or all five for slot -1.
    void Delete(int slot);
    const ChoiceEntry& Entry(int slot) const { return m_entries[slot]; }
    int UsedCount() const;
    /// One choice item per used entry (item i for slot i): its text and a line break, with
    /// the text engine's current settings. \returns the number of used entries.
    int BuildPage(CMessageText& text, MessagePage& page) const;
    /// The used slot after (step 4, down) or before (step 3, up) `from`, wrapping between 4
    /// and 0; down from -1 finds the first used slot and up from -1 starts at 0. Other steps,
    /// or no used slot, give `from` back.
    int StepKey(int from, int step) const;
    /// The used slot whose 576 x 40 rectangle at its slot corner holds (x, y), or -1.
    int SpecialHit(int x, int y) const;
    /// The middles of the special list's used slots.
    void AddSpecialPoints(ClickPoints& out) const;
    /// The row of a slot among the used ones (the used slots before it).
    int RowOf(int slot) const;

    int GetHovered() const { return m_hovered; }
    void SetHovered(int slot) { m_hovered = slot; }
    bool IsSpecial() const { return m_special; }
    void SetSpecial(bool on) { m_special = on; }
    bool GetResumeSkip() const { return m_resume_skip; }
    void SetResumeSkip(bool on) { m_resume_skip = on; }
    /// The choice window's position (the current message window's when the choice started).
    ChoicePoint GetPosition() const { return m_position; }
    void SetPosition(ChoicePoint at) { m_position = at; }

    // --- mask choices ---------------------------------------------------------------------
    /// Clears the hit picture's name, loads the picture and keeps the name when it loaded.
    void SetHitMask(const char* file);
    /// Frees the region's over picture (and its name), loads `file` at (0, 0) and keeps the
    /// name when it loaded. Regions outside 0-9 are ignored.
    void SetOverImage(int region, const char* file);
    /// Clears one region (picture, name, colour, target, position), or all ten for -1.
    void DeleteRegion(int region);
    /// The mask choice has ended: frees the hit picture and the over pictures, which only a
    /// running mask choice reads. Their names stay, and with them what a save records.
    void ReleaseMaskPictures();
    /// A mask choice starts: loads again, from their names, the pictures ReleaseMaskPictures
    /// freed.
    void ReloadMaskPictures();
    /// Clears the region, then sets its key colour (each value modulo 256) and its target.
    void AddRegion(int region, const char* file, const char* label, int r, int g, int b);
    const MaskRegion& Region(int region) const { return m_regions[region]; }
    const char* HitMaskName() const { return m_hit_name; }
    /// The colour of the hit picture at (x, y); black outside it or without one.
    void HitColour(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const;
    /// The first region with a target whose key colour is the hit picture's colour at (x, y),
    /// or -1.
    int RegionAt(int x, int y) const;
    /// For each region RegionAt can find, the point of it nearest its centre of mass.
    void AddRegionPoints(ClickPoints& out) const;
    /// The over picture of the region under (x, y), at its position, opaque.
    void DrawMaskHover(engine::CDirectDrawSurface& target, int x, int y);

    // --- drawing the special list -----------------------------------------------------------
    /// Every used slot: its cloud strip and its bar with `alpha`; once alpha is 255 also its
    /// text (white when hovered, grey otherwise) through `text`. `held`: the button is down.
    void DrawSpecial(engine::CDirectDrawSurface& target, CMessageText& text, int alpha, bool held);

    /// The saved forms.
    ChoiceBlock SaveBlock(bool active) const;
    /// Takes the entries and the hovered slot of a loaded save. Fields are cut to end in a NUL,
    /// `used` counts as 0 or 1, and a hovered slot outside -1..4 (or on an unused entry)
    /// becomes -1. \returns block.active != 0 when some entry is used.
    bool Restore(const ChoiceBlock& block);
    /// Takes the regions and the hit picture's name of a loaded save and loads the pictures
    /// again; names are cut to end in a NUL, and a picture that no longer loads leaves its
    /// name empty.
    void RestoreRegions(const MaskRegion (&regions)[kRegions], const char* hit_name);
    /// Everything a save holds of the choices; `active` and `mask_active` say whether the
    /// interpreter shows a text choice or a mask choice.
    void Save(ChoicesRecord& out, bool active, bool mask_active) const;
    /// Takes a loaded save's choices (as Restore of the block, and RestoreRegions) and the
    /// special flag. \returns whether its text choice is shown again.
    bool Restore(const ChoicesRecord& in);
    engine::CDirectDrawSurface& CommandPicture() { return m_command; }
    engine::CDirectDrawSurface& CloudPicture() { return m_cloud; }

private:
    ChoiceHooks m_hooks;
    ChoiceEntry m_entries[kSlots] = {};
    MaskRegion m_regions[kRegions] = {};
    engine::CDirectDrawSurface m_over[kRegions];
    engine::CDIB m_hit_mask;
    char m_hit_name[32] = {};
    bool LoadCommandPicture();
    bool BuildCloudPicture();

    engine::CDirectDrawSurface m_command;                 // "command.bmp", while a special list shows
    engine::CDirectDrawSurface m_cloud;                   // white through the cloud mask, likewise
    bool m_command_loads = false, m_cloud_loads = false;  // they loaded when the game started
    int m_hovered = -1;
    bool m_special = false;
    bool m_resume_skip = false;
    ChoicePoint m_position{0, 0};
};

/// The choices as a save holds them (2316 bytes): the text choices' block, the hit picture's
/// name, the mask regions, then the flags of the mask choice and of the special list.
struct ChoicesRecord {
    ChoiceBlock block{};
    std::string hit_name;
    MaskRegion regions[Choices::kRegions]{};
    int32_t mask_active = 0;
    int32_t special = 0;
    int32_t appear[2] = {};  ///< the special list's appear counter: nothing counts it

    void Serialise(SaveArchive& archive);
};

}  // namespace game
