// The message commands of the scripts. The interpreter resolves the arguments (numbers,
// variables, "ON" keywords) and calls one of these; each returns the step code the
// interpreter's chunk loop acts on: 0 go on, 1 stop and show the page, 5 re-apply the
// window's text settings and go on.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/platform/cp932.h"
#include "game/message/line_break_rules.h"
#include "game/message/message_windows.h"
#include "game/message/scrolled_backdrop.h"
#include "game/resources/number_text.h"

namespace game {
namespace {

constexpr int kGoOn = 0;
constexpr int kWait = 1;
constexpr int kTextSettings = 5;

uint8_t Channel(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }
// Sizes and places from a script are kept within what a page from a save may hold.
int32_t Size(int v) { return std::clamp(v, 0, kMaxTextSize); }
int32_t Place(int v) { return std::clamp(v, -kPlaceLimit, kPlaceLimit); }

/// The file name cut to the 32-byte field, never inside a double-byte character.
void StoreName(char (&out)[32], const char* file) {
    std::memset(out, 0, sizeof out);
    const int len = static_cast<int>(strnlen(file, 1024));
    int n = 0;
    while (n < len) {
        int bytes = 1;
        CharCodeAt(file + n, len - n, &bytes);
        if (n + bytes > 31) break;
        n += bytes;
    }
    std::memcpy(out, file, static_cast<size_t>(n));
}

}  // namespace

int MessageWindows::WinCurrent(int window) {
    if (Valid(window)) {
        m_current = window;
        PlaceTextArea(window);
    }
    return kTextSettings;
}

int MessageWindows::WinImage(const char* file) {
    if (file == nullptr) return kGoOn;
    Window& w = Current();
    w.frame.Release();
    if (LoadOpaquePicture(w.frame, file)) {
        PlaceTextArea(m_current);
        StoreName(w.page.settings.frame_image, file);
    }
    return kGoOn;
}

int MessageWindows::WinMsgLength(bool on) {
    Current().page.settings.vertical = on ? 1 : 0;
    Current().page.vertical = on ? 1 : 0;
    return kTextSettings;
}

int MessageWindows::WinDefFontColor(int r, int g, int b) {
    WindowSettings& s = Current().page.settings;
    s.def_r = s.r = Channel(r);
    s.def_g = s.g = Channel(g);
    s.def_b = s.b = Channel(b);
    return kTextSettings;
}

int MessageWindows::WinDefFontSize(int size) {
    WindowSettings& s = Current().page.settings;
    s.def_size = s.def_size2 = s.size = s.size2 = Size(size);
    return kTextSettings;
}

int MessageWindows::WinFrame(bool on, bool fade, bool instant) {
    WindowSettings& s = Current().page.settings;
    s.hidden = on ? 0 : 1;
    if (!on && m_hooks.system_icons) m_hooks.system_icons(false);
    s.fade = fade && !instant ? 255 : 0;
    return kTextSettings;
}

int MessageWindows::WinPos(int x, int y) {
    Current().page.x = Place(x);
    Current().page.y = Place(y);
    return kTextSettings;
}

int MessageWindows::WinMsgHome(int x, int y) {
    WindowSettings& s = Current().page.settings;
    s.home_x = Place(x);
    s.home_y = Place(y);
    m_text.SetHome(s.home_x, s.home_y);
    return kTextSettings;
}

int MessageWindows::WinClear(int window) {
    const int target = window < 0 ? m_current : window;
    if (!Valid(target)) return kGoOn;
    if (Current().page.cell_count > 0 && m_hooks.record_page) m_hooks.record_page(m_windows[target].page);
    ClearWindow(target);
    return kGoOn;
}

int MessageWindows::WinFontColor(int r, int g, int b) {
    WindowSettings& s = Current().page.settings;
    s.r = Channel(r);
    s.g = Channel(g);
    s.b = Channel(b);
    return kTextSettings;
}

int MessageWindows::WinFontColorDefault() {
    WindowSettings& s = Current().page.settings;
    s.r = s.def_r;
    s.g = s.def_g;
    s.b = s.def_b;
    return kTextSettings;
}

int MessageWindows::WinFontSize(int size) {
    WindowSettings& s = Current().page.settings;
    s.size = s.size2 = Size(size);
    return kTextSettings;
}

int MessageWindows::WinFontSizeDefault() {
    WindowSettings& s = Current().page.settings;
    s.size = s.size2 = s.def_size;
    return kTextSettings;
}

int MessageWindows::WinNumber(std::optional<int> value, bool full_width, bool comma) {
    if (value) AppendText(m_current, FormatNumber(*value, full_width, comma).c_str());
    return kGoOn;
}

int MessageWindows::WinString(const char* text) {
    AppendText(m_current, text);
    return kGoOn;
}

int MessageWindows::WinRubi(const char* base, const char* ruby) {
    if (base == nullptr) return kGoOn;
    ApplyWindowSettings(m_current);
    m_text.AppendRuby(Current().page, base, static_cast<int>(strnlen(base, 1024)), ruby,
                      ruby != nullptr ? static_cast<int>(strnlen(ruby, 1024)) : 0);
    return kGoOn;
}

int MessageWindows::WinEmo(const char* icon) {
    ApplyWindowSettings(m_current);
    m_text.AppendIcon(Current().page, icon);
    return kGoOn;
}

int MessageWindows::WinAlign(const char* keyword) {
    static const std::string left = platform::Utf8ToCp932("左");
    static const std::string centre = platform::Utf8ToCp932("中");
    static const std::string right = platform::Utf8ToCp932("右");
    if (keyword != nullptr) {
        WindowSettings& s = Current().page.settings;
        if (left == keyword) s.align = static_cast<int32_t>(TextAlign::Left);
        if (centre == keyword) s.align = static_cast<int32_t>(TextAlign::Centre);
        if (right == keyword) s.align = static_cast<int32_t>(TextAlign::Right);
    }
    PlaceTextArea(m_current);
    return kGoOn;
}

int MessageWindows::KW() {
    Current().page.vertical = Current().page.settings.vertical;
    return kWait;
}

int MessageWindows::WinOn(bool fade, bool instant) {
    WindowSettings& s = Current().page.settings;
    s.hidden = 0;
    s.fade = fade && !instant ? 255 : 0;
    if (m_hooks.system_icons) m_hooks.system_icons(true);
    return kTextSettings;
}

int MessageWindows::WinOff(bool fade, bool instant) {
    WindowSettings& s = Current().page.settings;
    s.hidden = 1;
    s.fade = fade && !instant ? 255 : 0;
    if (m_hooks.system_icons) m_hooks.system_icons(false);
    return kTextSettings;
}

}  // namespace game
