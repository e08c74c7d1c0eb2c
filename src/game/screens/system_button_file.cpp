// The system buttons: reading "system1.lib".
//
// Lines 1 and 2 are a heading. One line per picture follows (field 1 its file name, "×" or
// nothing for none) up to the line that begins with "□画像定義終了"; then nine lines for the
// author; then each button as a header line and five look lines, until "□定義終了" stands
// where a header line would. Markers compare over their own bytes only, so a note may follow.
#include <cstring>

#include "base/log.h"
#include "engine/graphics/image_source.h"
#include "engine/graphics/surface_registry.h"
#include "engine/platform/cp932.h"
#include "game/resources/definition_table.h"
#include "game/screens/system_button_manager.h"

namespace game {
namespace {

struct Words {
    std::string pictures_end = platform::Utf8ToCp932("□画像定義終了");
    std::string buttons_end = platform::Utf8ToCp932("□定義終了");
    std::string yes = platform::Utf8ToCp932("○");
    std::string none = platform::Utf8ToCp932("×");
    std::string absolute = platform::Utf8ToCp932("絶対");
    std::string hidden = platform::Utf8ToCp932("非表示");
};
const Words& W() {
    static const Words w;
    return w;
}

constexpr int kNotesAfterPictures = 9;

// Reads the file line by line; past the end every line is empty and AtEnd answers true.
class LineReader {
public:
    LineReader(const char* text, size_t length) : m_text(text), m_length(length) {}
    bool AtEnd() const { return m_position >= m_length; }
    bool Next(char* line) {
        line[0] = 0;
        if (AtEnd()) return false;
        m_position += ReadLine(m_text + m_position, m_length - m_position, line, kTableLineSize);
        return true;
    }

private:
    const char* m_text;
    size_t m_length;
    size_t m_position = 0;
};

bool BeginsWith(const char* line, const std::string& marker) {
    return std::strncmp(line, marker.c_str(), marker.size()) == 0;
}

std::string Field(const char* line, int n) {
    char out[kTableLineSize] = {};
    GetField(line, out, sizeof out, ",", n);
    return out;
}

int IntField(const char* line, int n) {
    int value = 0;
    GetIntField(line, &value, ",", n);
    return value;
}

}  // namespace

void CSystemButtonManager::Release() {
    m_pictures.clear();
    m_buttons.clear();
    m_absolute_count = 0;
    m_hovered = -1;
    m_left = m_right = kIdle;
    m_pending.clear();
}

int CSystemButtonManager::Load(const char* text, size_t length) {
    Release();
    if (!text) return 0;
    LineReader reader(text, length);
    char line[kTableLineSize];
    reader.Next(line);
    reader.Next(line);

    const engine::PixelFormatCode code = engine::SurfaceRegistry::GetPixelFormatCode();
    bool pictures_ended = false;
    while (reader.Next(line)) {
        if (BeginsWith(line, W().pictures_end)) {
            pictures_ended = true;
            break;
        }
        auto picture = std::make_unique<engine::CDirectDrawSurface>();
        const std::string file = Field(line, 1);
        // A picture that does not load stays empty: the looks that use it draw nothing. The
        // resource layer has logged the name.
        if (!file.empty() && file != W().none)
            picture->LoadImage(file, engine::kDdsCapsSystemMemory, code, engine::kImageSlot);
        m_pictures.push_back(std::move(picture));
    }
    if (!pictures_ended) {
        LOG_WARN("screens", "system buttons: the picture list has no end marker");
        return 0;
    }
    for (int i = 0; i < kNotesAfterPictures; ++i) reader.Next(line);

    int result = 0;
    while (reader.Next(line)) {
        if (BeginsWith(line, W().buttons_end)) {
            result = 1;
            break;
        }
        SystemButton b;
        b.clickable = Field(line, 1) == W().yes ? 1 : 0;
        const std::string name = Field(line, 2);
        std::strncpy(b.name, name.c_str(), sizeof b.name - 1);
        b.draggable = Field(line, 3) == W().yes ? 1 : 0;
        const int index = static_cast<int>(m_buttons.size());
        const std::string place = Field(line, 4);
        if (place == W().absolute) {
            b.parent = -1;
            // The list reaches ten buttons; a further absolute button is still drawn and
            // clicked where the file puts it, only the script cannot reach it.
            if (m_absolute_count < kMaxAbsolute) m_absolute[m_absolute_count++] = index;
            else LOG_WARN("screens", "system buttons: button %d is beyond the %d absolute places", index, kMaxAbsolute);
        } else {
            b.parent = Atoi(place.c_str());
        }
        b.visible = Field(line, 5) == W().hidden ? 0 : 1;
        for (SystemButtonLook& look : b.looks) {
            reader.Next(line);
            look.picture = IntField(line, 1);
            look.x = IntField(line, 2);
            look.y = IntField(line, 3);
            look.source_x = IntField(line, 4);
            look.source_y = IntField(line, 5);
            look.width = IntField(line, 6);
            look.height = IntField(line, 7);
        }
        m_buttons.push_back(b);
    }
    // A parent that is no button of the file (or the button itself) would be read outside the
    // buttons or add a position to itself: such a button is placed on the screen instead.
    const int count = static_cast<int>(m_buttons.size());
    for (int i = 0; i < count; ++i) {
        SystemButton& b = m_buttons[static_cast<size_t>(i)];
        if (b.parent == -1) continue;
        if (b.parent < 0 || b.parent >= count || b.parent == i) {
            LOG_WARN("screens", "system buttons: button %d names parent %d, which is no other button", i, b.parent);
            b.parent = -1;
        }
    }
    if (!result) LOG_WARN("screens", "system buttons: the button list has no end marker (%d buttons read)", count);
    return result;
}

}  // namespace game
