// The gallery's list files: the album's "cg_sum%d.csv" and the replay's "scene_sum%d.csv" (one
// per page: 20 entries, each with its unlock rule and items, then the pan lines of the pictures
// that scroll), and the music room's track list "サウンドリスト.csv".
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct GalleryEntry {
    static constexpr int kMaxItems = 30;
    std::string name;                ///< field 0 (CP932); "なし" is an empty place
    std::string rule;                ///< field 1: a CG rule, or the name of an integer variable
    std::vector<std::string> items;  ///< CG pictures (album) or one script ending in "txt" (replay)

    /// An entry whose item count is 0 or below (or that names no item) does not exist.
    bool Exists() const { return !items.empty(); }
    /// An existing entry that is not an empty place: it has a cell.
    bool HasCell() const;
    /// "１つでも表示済み" or "閲覧済みのみ表示": unlocked when at least one item is a seen CG.
    bool IsCgRule() const;
    /// "閲覧済みのみ表示": the viewer also skips the items that are not seen CGs.
    bool ShowsSeenOnly() const;
};

/// A picture that pans while it is viewed: from the start offset to the end offset (where the
/// picture's top left corner lies on the screen) in `duration_ms`.
struct ScrollLine {
    std::string picture;
    int start_x = 0, start_y = 0, end_x = 0, end_y = 0;
    int duration_ms = 0;
};

struct GalleryList {
    static constexpr int kEntries = 20;
    static constexpr int kMaxScrollLines = 100;
    std::array<GalleryEntry, kEntries> entries;
    std::vector<ScrollLine> scrolls;

    /// The scroll line of a picture (names compare without regard to case), or null.
    const ScrollLine* FindScroll(const std::string& picture) const;
};

/// A list file's bytes: a header line, exactly 20 entry lines, then any lines up to one whose
/// field 0 is "// スクロール定義", then at most 100 scroll lines. Missing lines and fields
/// leave their entries empty (not existing).
GalleryList ParseGalleryList(const std::vector<uint8_t>& bytes);

struct GalleryTrack {
    std::string file;      ///< the sound file (sound slot); empty: the track does not exist
    std::string variable;  ///< unlock variable; empty: always unlocked
};
inline constexpr int kGalleryTracks = 18;

/// "サウンドリスト.csv": a header line, then tracks 0-17, field 1 the file, field 2 the variable.
std::array<GalleryTrack, kGalleryTracks> ParseTrackList(const std::vector<uint8_t>& bytes);

}  // namespace game
