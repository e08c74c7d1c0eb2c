// The variable viewer.
#include "game/debug/viewer_num_list.h"

#include "engine/platform/cp932.h"

namespace game {

// Formats the given rows in their order beneath a heading that stands even without rows. An
// integer "hp" of 5 with bounds 0 and 9 becomes "hp = 5 [0..9]"; strings show no bounds.
std::vector<std::string> CViewerNumList::Lines(const std::vector<VariableRow>& rows) {
    std::vector<std::string> lines;
    lines.push_back(platform::Utf8ToCp932("【変数ビュア】"));
    for (const VariableRow& row : rows) {
        if (row.kind == VariableRow::Kind::String) {
            lines.push_back(row.name + " = \"" + row.text + "\"");
        } else {
            lines.push_back(row.name + " = " + std::to_string(row.value) + " [" + std::to_string(row.min) + ".." +
                            std::to_string(row.max) + "]");
        }
    }
    return lines;
}

}  // namespace game
