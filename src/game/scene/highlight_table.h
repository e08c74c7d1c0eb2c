// The pictures laid over the layers in the pictures of save files, from "highlight.csv": a
// header line, then up to 300 rows of an image file name (column 0) and the picture drawn over
// the save's picture while a layer shows that image (column 1), both up to 31 bytes.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {
class CDirectDrawSurface;
}

namespace game {

class ImageObjects;

class HighlightTable {
public:
    static constexpr int kMaxRows = 300;
    static constexpr const char* kFileName = "highlight.csv";
    struct Row {
        char image[32];
        char highlight[32];
    };

    /// Replaces the rows with those of the table's bytes (CP932, CR LF lines).
    void Load(const std::vector<uint8_t>& bytes);
    void Clear() { m_rows.clear(); }

    /// The highlight picture of the first row whose image equals `image` ignoring case, or
    /// null (always for an empty name).
    const char* Find(const char* image) const;
    int Size() const { return static_cast<int>(m_rows.size()); }

    /// For each layer in slot order whose image has a row: that row's picture, every pixel
    /// white with the picture's own alpha, blended over `target` at (0, 0). A picture that
    /// does not load draws nothing (its loader logs it).
    void Draw(const ImageObjects& layers, engine::CDirectDrawSurface& target) const;

private:
    std::vector<Row> m_rows;
};

}  // namespace game
