// Reading "highlight.csv", and the highlights of a save's picture.
#include "game/scene/highlight_table.h"

#include "engine/graphics/direct_draw_surface.h"
#include "engine/graphics/image_source.h"
#include "game/resources/definition_table.h"
#include "game/scene/image_objects.h"

namespace game {

void HighlightTable::Load(const std::vector<uint8_t>& bytes) {
    m_rows.clear();
    TextTable table(bytes, kFileName);
    table.SkipLine();
    char line[kTableLineSize];
    while (static_cast<int>(m_rows.size()) < kMaxRows && table.ReadLine(line)) {
        // Zeroed for each line, so a column that is missing leaves an empty name and nothing
        // carries over from the row before.
        Row row{};
        const int has_image = GetField(line, row.image, sizeof row.image, ",", 0);
        const int has_highlight = GetField(line, row.highlight, sizeof row.highlight, ",", 1);
        // A line with just one of the two fields is kept. An image without a highlight makes Find
        // return an empty string, which Draw passes over.
        if (has_image == 0 && has_highlight == 0) continue;  // an empty line is no row
        m_rows.push_back(row);
    }
}

const char* HighlightTable::Find(const char* image) const {
    if (image == nullptr || image[0] == '\0') return nullptr;
    for (const Row& row : m_rows) {
        // The result points into the row itself and holds only until the next Load or Clear.
        if (EqualsNoCaseN(row.image, image, sizeof row.image)) return row.highlight;
    }
    return nullptr;
}

void HighlightTable::Draw(const ImageObjects& layers, engine::CDirectDrawSurface& target) const {
    if (m_rows.empty() || !target.HasSurface()) return;
    for (int i = 0; i < layers.Count(); ++i) {
        const ImageObject* layer = layers.At(i);
        // A slot may be null, and a layer without a file name finds no row. The highlight points
        // into m_rows, not into the name passed in, so it stays usable after this statement.
        const char* highlight = layer ? Find(layer->Surface().GetImageFile().c_str()) : nullptr;
        if (highlight == nullptr || highlight[0] == '\0') continue;
        engine::CDirectDrawSurface picture;
        // Loaded afresh for each matching layer, in the target's own pixel format, so that both
        // surfaces agree when they are blended.
        if (picture.LoadImage(highlight, engine::kDdsCapsSystemMemory, target.GetPixelFormatCode(),
                              engine::kImageSlot) != 0)
            continue;
        // The colour goes white; the alpha plane stays the picture's own.
        picture.Fill(255, 255, 255);
        target.InnerAlphaBlt(0, 0, picture.GetWidth(), picture.GetHeight(), &picture, 0, 0);
    }
}

}  // namespace game
