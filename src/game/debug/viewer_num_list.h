// The variable viewer: the script variables with their values.
#pragma once
#include <string>
#include <vector>

namespace game {

/// One variable as the viewer lists it; the store that holds it lies above this floor.
struct VariableRow {
    enum class Kind { Int, String };
    Kind kind = Kind::Int;
    std::string name;  ///< CP932
    int value = 0, min = 0, max = 0;
    std::string text;  ///< a string variable's value, CP932
};

class CViewerNumList {
public:
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

    /// The heading, then one line per variable in the order given: "name = value [min..max]"
    /// for an integer, "name = "text"" for a string (CP932).
    static std::vector<std::string> Lines(const std::vector<VariableRow>& rows);

private:
    bool m_shown = false;
};

}  // namespace game
