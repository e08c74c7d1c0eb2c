// The event-CG list ("イベントＣＧリスト.csv"): the names of the event pictures, whose row
// numbers are the bit numbers of the seen-CG set.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/resources/definition_table.h"

namespace game {

class CEventCgList {
public:
    /// The list's file in CP932 ("イベントＣＧリスト.csv") and its slot (CSV data).
    static const char kFileName[];
    static constexpr int kSlot = 3;
    static constexpr int kMaxRows = 1000;
    static constexpr std::size_t kNameSize = 32;

    /// Reads the list through read. \returns 1, or 0 (and an empty, unloaded list) when the file
    /// cannot be read.
    int Load(const ResourceReadFn& read);
    /// Reads the list from the file's bytes: three heading lines, then one name per line in
    /// field 0, at most 1000 rows; names are cut to 31 bytes.
    void LoadFromBytes(std::vector<uint8_t> bytes);

    /// Index of the first row whose name equals name without regard to case; -1 when the list
    /// is not loaded or has no such row.
    int FindEventCg(const char* name) const;

    bool loaded() const { return m_loaded; }
    int count() const { return static_cast<int>(m_names.size()); }
    /// Name of row index (zero-terminated, possibly empty); index must be below count().
    const char* name(int index) const { return m_names[static_cast<std::size_t>(index)].data(); }

private:
    std::vector<std::array<char, kNameSize>> m_names;
    bool m_loaded = false;
};

}  // namespace game
