// The inline icons of the message text, from "iconlist.csv": a header line, then up to 100
// rows whose columns 1 and 2 are the icon's name and its picture file.
#pragma once
#include <cstdint>
#include <vector>

namespace game {

class IconTable {
public:
    static constexpr int kMaxRows = 100;
    struct Row {
        char name[260];
        char file[260];
    };

    /// Replaces the rows with those of the table's bytes (CP932, CR LF lines). Rows past the
    /// 100th are not read; a row without a name is kept but matches nothing.
    void Load(const std::vector<uint8_t>& bytes);
    void Clear() { m_rows.clear(); }

    /// The first row whose name equals `name` exactly (case matters), or -1.
    int Find(const char* name) const;
    /// The picture of a row; null outside the table.
    const char* File(int row) const;
    int Size() const { return static_cast<int>(m_rows.size()); }

private:
    std::vector<Row> m_rows;
};

}  // namespace game
