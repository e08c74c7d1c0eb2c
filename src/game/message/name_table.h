// The speakers' name plates, from "name.csv": a header line, then up to 100 rows of a
// speaker name (column 0, up to 31 bytes) and seven integers, of which columns 4-7 are the
// plate's rectangle in "name.bmp".
#pragma once
#include <cstdint>
#include <vector>

namespace game {

class NameTable {
public:
    static constexpr int kMaxRows = 100;
    struct Row {
        char name[32];
        int32_t values[7];  ///< columns 1-7
        int x() const { return values[3]; }
        int y() const { return values[4]; }
        int width() const { return values[5]; }
        int height() const { return values[6]; }
    };

    /// Replaces the rows with those of the table's bytes (CP932, CR LF lines).
    void Load(const std::vector<uint8_t>& bytes);
    void Clear() { m_rows.clear(); }

    /// The first row whose name equals `name` exactly, or null.
    const Row* Find(const char* name) const;
    /// The row of the speaker's strip in the backlog's name picture: column 5 / column 7, or
    /// -1 without a row (or with a height of 0).
    int StripRow(const char* name) const;
    int Size() const { return static_cast<int>(m_rows.size()); }

private:
    std::vector<Row> m_rows;
};

}  // namespace game
