// The gallery's list files.
#include "game/extras/gallery_lists.h"

#include "engine/platform/cp932.h"
#include "game/resources/definition_table.h"

namespace game {
namespace {

// Entry lines name up to 30 pictures of 31 bytes each, far past the tables' usual line length.
constexpr std::size_t kListLineSize = 1024;

// The marker texts are converted to CP932 once, on first use, because fields come from the file as
// raw bytes and are compared with them byte for byte.
const std::string& NoPlace() {
    static const std::string s = platform::Utf8ToCp932("なし");
    return s;
}
const std::string& AnySeenRule() {
    static const std::string s = platform::Utf8ToCp932("１つでも表示済み");
    return s;
}
const std::string& SeenOnlyRule() {
    static const std::string s = platform::Utf8ToCp932("閲覧済みのみ表示");
    return s;
}
const std::string& ScrollHeading() {
    static const std::string s = platform::Utf8ToCp932("// スクロール定義");
    return s;
}

// A field GetField cannot deliver comes back as an empty string, so callers cannot tell a missing
// field from an empty one.
std::string Field(const char* line, int n) {
    char out[kListLineSize] = {};
    return GetField(line, out, sizeof out, ",", n) ? std::string(out) : std::string();
}

// v starts at 0, which is the result when GetIntField writes nothing.
int IntField(const char* line, int n) {
    int v = 0;
    GetIntField(line, &v, ",", n);
    return v;
}

}  // namespace

bool GalleryEntry::HasCell() const { return Exists() && name != NoPlace(); }
bool GalleryEntry::IsCgRule() const { return rule == AnySeenRule() || rule == SeenOnlyRule(); }
bool GalleryEntry::ShowsSeenOnly() const { return rule == SeenOnlyRule(); }

// The first match wins. The pointer leads into scrolls, so it must be dropped before the list is
// replaced or its scroll lines change.
const ScrollLine* GalleryList::FindScroll(const std::string& picture) const {
    for (const ScrollLine& s : scrolls)
        if (EqualsNoCaseN(s.picture.c_str(), picture.c_str(), kListLineSize)) return &s;
    return nullptr;
}

GalleryList ParseGalleryList(const std::vector<uint8_t>& bytes) {
    GalleryList list;
    TextTable table(bytes, "");
    table.SkipLine();
    char line[kListLineSize];
    for (GalleryEntry& e : list.entries) {
        // A file that ends early returns here with the remaining entries still empty and no scroll
        // lines.
        if (!table.ReadLine(line, sizeof line)) return list;
        e.name = Field(line, 0);
        e.rule = Field(line, 1);
        // A count of 40 is cut to 30, so fields 4 to 33 are read; a count of 0 or below skips the
        // loop and leaves the entry not existing.
        const int count = std::min(IntField(line, 3), GalleryEntry::kMaxItems);
        for (int i = 0; i < count; ++i) {
            std::string item = Field(line, 4 + i);
            // Empty fields are dropped, so items can be shorter than the count and its indices
            // need not match the field numbers.
            if (!item.empty()) e.items.push_back(std::move(item));
        }
    }
    // Without the heading this loop uses up the file, and the next one then finds no line to read.
    while (table.ReadLine(line, sizeof line))
        if (Field(line, 0) == ScrollHeading()) break;
    // The size is tested before a line is read, and lines without a picture name do not count
    // towards the 100.
    while (static_cast<int>(list.scrolls.size()) < GalleryList::kMaxScrollLines && table.ReadLine(line, sizeof line)) {
        ScrollLine s;
        s.picture = Field(line, 0);
        if (s.picture.empty()) continue;
        s.start_x = IntField(line, 1);
        s.start_y = IntField(line, 2);
        s.end_x = IntField(line, 3);
        s.end_y = IntField(line, 4);
        s.duration_ms = IntField(line, 5);
        list.scrolls.push_back(std::move(s));
    }
    return list;
}

std::array<GalleryTrack, kGalleryTracks> ParseTrackList(const std::vector<uint8_t>& bytes) {
    std::array<GalleryTrack, kGalleryTracks> tracks{};
    TextTable table(bytes, "");
    table.SkipLine();
    char line[kListLineSize];
    for (GalleryTrack& t : tracks) {
        if (!table.ReadLine(line, sizeof line)) break;
        t.file = Field(line, 1);
        t.variable = Field(line, 2);
    }
    return tracks;
}

}  // namespace game
