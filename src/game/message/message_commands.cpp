// The message commands of the scripts: the windows' part of each, which returns the step code
// the interpreter's chunk loop acts on (go on, stop and show the page, re-apply the window's
// text settings and go on), and the handler that reads the command's tag.
#include "game/message/message_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/cp932.h"
#include "game/message/line_break_rules.h"
#include "game/message/scrolled_backdrop.h"
#include "game/resources/number_text.h"

namespace game {
namespace {

// Runs the message commands in two layers. A handler reads the tag, asks the host for variables or
// the instant mode, and calls a method of the windows, which changes the current window's settings
// or page and returns the step code. Clearing is different: its handler goes through the host.
// Most setters only store values in the page record, so they reach the text when the settings are
// applied again. Numbers from scripts are clamped on the way in, for example a colour of 300 to
// 255.
uint8_t Channel(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }
// Sizes and places from a script are kept within what a page from a save may hold.
int32_t Size(int v) { return std::clamp(v, 0, kMaxTextSize); }
int32_t Place(int v) { return std::clamp(v, -kPlaceLimit, kPlaceLimit); }

/// The file name cut to the 32-byte field, never inside a double-byte character.
void StoreName(char (&out)[32], const char* file) {
    // Zeroing the whole field supplies the ending zero and leaves no bytes of a longer earlier
    // name.
    std::memset(out, 0, sizeof out);
    const int len = static_cast<int>(strnlen(file, 1024));
    int n = 0;
    while (n < len) {
        int bytes = 1;
        CharCodeAt(file + n, len - n, &bytes);
        // At most 31 bytes are taken, which leaves one for the ending zero. With 30 bytes used, a
        // double-byte character would make 32 and is dropped whole.
        if (n + bytes > 31) break;
        n += bytes;
    }
    std::memcpy(out, file, static_cast<size_t>(n));
}

}  // namespace

StepCode MessageWindows::WinCurrent(int window) {
    // A window out of range changes nothing, yet the caller still gets TextSettings and applies
    // the settings of the window that stays current.
    if (Valid(window)) {
        m_current = window;
        PlaceTextArea(window);
    }
    return StepCode::TextSettings;
}

StepCode MessageWindows::WinImage(const char* file) {
    if (file == nullptr) return StepCode::GoOn;
    Window& w = Current();
    w.frame.Release();
    // The name goes into the page record only after the picture has loaded; a failed load leaves
    // the earlier name there.
    if (LoadOpaquePicture(w.frame, file)) {
        PlaceTextArea(m_current);
        StoreName(w.page.settings.frame_image, file);
    }
    return StepCode::GoOn;
}

StepCode MessageWindows::WinMsgLength(bool on) {
    Current().page.settings.vertical = on ? 1 : 0;
    // The page's own flag is set as well, so the direction changes at once and not only when KW
    // next copies the setting.
    Current().page.vertical = on ? 1 : 0;
    return StepCode::TextSettings;
}

StepCode MessageWindows::WinDefFontColor(int r, int g, int b) {
    WindowSettings& s = Current().page.settings;
    // A new default also becomes the colour in use. WinFontColor changes only the latter, which is
    // why WinFontColorDefault can bring the default back.
    s.def_r = s.r = Channel(r);
    s.def_g = s.g = Channel(g);
    s.def_b = s.b = Channel(b);
    return StepCode::TextSettings;
}

StepCode MessageWindows::WinDefFontSize(int size) {
    WindowSettings& s = Current().page.settings;
    s.def_size = s.def_size2 = s.size = s.size2 = Size(size);
    return StepCode::TextSettings;
}

StepCode MessageWindows::WinFrame(bool on, bool fade, bool instant) {
    WindowSettings& s = Current().page.settings;
    s.hidden = on ? 0 : 1;
    // Only switching the frame off calls the icon hook; switching it on leaves the icons as they
    // are, unlike WinOn.
    if (!on && m_hooks.system_icons) m_hooks.system_icons(false);
    // The fade value is 255 for a faded change and 0 for an immediate one; the instant mode
    // overrules the script's wish to fade.
    s.fade = fade && !instant ? 255 : 0;
    return StepCode::TextSettings;
}

StepCode MessageWindows::WinPos(int x, int y) {
    // The position is kept in the page, not in its settings, and ClearPageText carries it over to
    // the next page.
    Current().page.x = Place(x);
    Current().page.y = Place(y);
    return StepCode::TextSettings;
}

StepCode MessageWindows::WinMsgHome(int x, int y) {
    WindowSettings& s = Current().page.settings;
    s.home_x = Place(x);
    s.home_y = Place(y);
    // Unlike the colour and size setters, this one also hands the new value to the text writer
    // directly.
    m_text.SetHome(s.home_x, s.home_y);
    return StepCode::TextSettings;
}

StepCode MessageWindows::WinClear(int window) {
    // A negative number means the current window; one past the last window is refused by the test
    // below.
    const int target = window < 0 ? m_current : window;
    if (!Valid(target)) return StepCode::GoOn;
    if (Current().page.cell_count > 0 && m_hooks.record_page) m_hooks.record_page(m_windows[target].page);
    ClearWindow(target);
    return StepCode::GoOn;
}

StepCode MessageWindows::WinFontColor(int r, int g, int b) {
    WindowSettings& s = Current().page.settings;
    s.r = Channel(r);
    s.g = Channel(g);
    s.b = Channel(b);
    return StepCode::TextSettings;
}

StepCode MessageWindows::WinFontColorDefault() {
    WindowSettings& s = Current().page.settings;
    s.r = s.def_r;
    s.g = s.def_g;
    s.b = s.def_b;
    return StepCode::TextSettings;
}

StepCode MessageWindows::WinFontSize(int size) {
    WindowSettings& s = Current().page.settings;
    s.size = s.size2 = Size(size);
    return StepCode::TextSettings;
}

StepCode MessageWindows::WinFontSizeDefault() {
    WindowSettings& s = Current().page.settings;
    s.size = s.size2 = s.def_size;
    return StepCode::TextSettings;
}

StepCode MessageWindows::WinNumber(std::optional<int> value, bool full_width, bool comma) {
    // No value means the variable does not exist, and then nothing is appended, not even a zero.
    if (value) AppendText(m_current, FormatNumber(*value, full_width, comma).c_str());
    return StepCode::GoOn;
}

StepCode MessageWindows::WinString(const char* text) {
    AppendText(m_current, text);
    return StepCode::GoOn;
}

StepCode MessageWindows::WinRubi(const char* base, const char* ruby) {
    if (base == nullptr) return StepCode::GoOn;
    // Ruby text goes straight to m_text and not through AppendText, so this window's settings have
    // to be applied here first. WinEmo does the same.
    ApplyWindowSettings(m_current);
    // A null ruby is passed with length 0, while a null base has already ended the command. Both
    // texts are measured up to 1024 bytes.
    m_text.AppendRuby(Current().page, base, static_cast<int>(strnlen(base, 1024)), ruby,
                      ruby != nullptr ? static_cast<int>(strnlen(ruby, 1024)) : 0);
    return StepCode::GoOn;
}

StepCode MessageWindows::WinEmo(const char* icon) {
    ApplyWindowSettings(m_current);
    m_text.AppendIcon(Current().page, icon);
    return StepCode::GoOn;
}

StepCode MessageWindows::WinAlign(const char* keyword) {
    // The keywords are compared as CP932 bytes, so the UTF-8 spellings are converted once and
    // kept. An unknown keyword leaves the alignment alone, but the text area is still placed
    // again.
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
    return StepCode::GoOn;
}

StepCode MessageWindows::KW() {
    // Copied before the handler is called, so that it receives the page with the direction already
    // settled.
    Current().page.vertical = Current().page.settings.vertical;
    // The cells typed so far are those of the page's earlier waits; the rest is new.
    if (m_page_completed) m_page_completed(Current().page, Current().page.typed);
    return StepCode::Wait;
}

StepCode MessageWindows::WinOn(bool fade, bool instant) {
    WindowSettings& s = Current().page.settings;
    s.hidden = 0;
    s.fade = fade && !instant ? 255 : 0;
    if (m_hooks.system_icons) m_hooks.system_icons(true);
    return StepCode::TextSettings;
}

StepCode MessageWindows::WinOff(bool fade, bool instant) {
    WindowSettings& s = Current().page.settings;
    s.hidden = 1;
    s.fade = fade && !instant ? 255 : 0;
    if (m_hooks.system_icons) m_hooks.system_icons(false);
    return StepCode::TextSettings;
}

// --- the handlers ---------------------------------------------------------------------------

StepCode CmdWinCurrent(const MessageCommandContext& c, const TagView& tag) {
    // The interpreter keeps its own current window (the one text chunks go to); the windows
    // follow it, and place the text area of the new current window.
    const int window = tag.Number(0);
    if (window >= 0 && window < MessageWindows::kWindowCount) c.host.SetCurrentWindow(window);
    // The number is read back from the host instead of taken from the tag: after a window 5, both
    // sides stay on the same earlier window.
    if (c.windows) c.windows->WinCurrent(c.host.GetCurrentWindow());
    return StepCode::TextSettings;
}

StepCode CmdWinImage(const MessageCommandContext& c, const TagView& tag) {
    return c.windows ? c.windows->WinImage(tag.Arg(0)) : StepCode::GoOn;
}

StepCode CmdWinMsgLength(const MessageCommandContext& c, const TagView& tag) {
    return c.windows ? c.windows->WinMsgLength(tag.IsOn(0)) : StepCode::TextSettings;
}

StepCode CmdWinDefFontColor(const MessageCommandContext& c, const TagView& tag) {
    if (!c.windows) return StepCode::TextSettings;
    return c.windows->WinDefFontColor(tag.Number(0), tag.Number(1), tag.Number(2));
}

StepCode CmdWinDefFontSize(const MessageCommandContext& c, const TagView& tag) {
    return c.windows ? c.windows->WinDefFontSize(tag.Number(0)) : StepCode::TextSettings;
}

StepCode CmdWinFrame(const MessageCommandContext& c, const TagView& tag) {
    if (!c.windows) return StepCode::TextSettings;
    return c.windows->WinFrame(tag.IsOn(0), tag.IsOn(1), c.host.IsInstant());
}

StepCode CmdWinPos(const MessageCommandContext& c, const TagView& tag) {
    return c.windows ? c.windows->WinPos(tag.Number(0), tag.Number(1)) : StepCode::TextSettings;
}

StepCode CmdWinMsgHome(const MessageCommandContext& c, const TagView& tag) {
    return c.windows ? c.windows->WinMsgHome(tag.Number(0), tag.Number(1)) : StepCode::TextSettings;
}

StepCode CmdWinClear(const MessageCommandContext& c, const TagView& tag) {
    int window = c.host.GetCurrentWindow();
    // An empty argument has to be told apart from a number here, because 0 is itself a valid
    // window.
    if (!tag.Text(0).empty()) window = tag.Number(0);
    // A negative number from the script is refused, although WinClear of the windows takes one to
    // mean the current window.
    if (window < 0 || window >= MessageWindows::kWindowCount) return StepCode::GoOn;
    c.host.ClearWindow(window);
    return StepCode::GoOn;
}

StepCode CmdWinFontColor(const MessageCommandContext& c, const TagView& tag) {
    if (!c.windows) return StepCode::TextSettings;
    return c.windows->WinFontColor(tag.Number(0), tag.Number(1), tag.Number(2));
}

StepCode CmdWinFontColorDefault(const MessageCommandContext& c, const TagView&) {
    return c.windows ? c.windows->WinFontColorDefault() : StepCode::TextSettings;
}

StepCode CmdWinFontSize(const MessageCommandContext& c, const TagView& tag) {
    return c.windows ? c.windows->WinFontSize(tag.Number(0)) : StepCode::TextSettings;
}

StepCode CmdWinFontSizeDefault(const MessageCommandContext& c, const TagView&) {
    return c.windows ? c.windows->WinFontSizeDefault() : StepCode::TextSettings;
}

StepCode CmdWinNumber(const MessageCommandContext& c, const TagView& tag) {
    if (!c.windows) return StepCode::GoOn;
    // A missing variable is passed on as no value, and WinNumber decides what that means.
    const std::optional<int> value = c.host.IntVariable(tag.Arg(0));
    // The two keywords may stand in either order after the variable.
    const bool full = tag.Is(1, "Full") || tag.Is(2, "Full");
    const bool comma = tag.Is(1, "Comma") || tag.Is(2, "Comma");
    return c.windows->WinNumber(value, full, comma);
}

StepCode CmdWinString(const MessageCommandContext& c, const TagView& tag) {
    if (!c.windows) return StepCode::GoOn;
    char text[256] = {};
    // The string variable is tried first, so it wins when an integer variable has the same name.
    if (c.host.StringVariable(tag.Arg(0), text, sizeof text)) return c.windows->WinString(text);
    if (const std::optional<int> value = c.host.IntVariable(tag.Arg(0))) {
        // Plain decimal digits, such as "-42"; full-width digits and commas are to be had from
        // WinNumber only.
        std::snprintf(text, sizeof text, "%d", *value);
        return c.windows->WinString(text);
    }
    // A name that is no variable shows nothing.
    return StepCode::GoOn;
}

StepCode CmdWinRubi(const MessageCommandContext& c, const TagView& tag) {
    return c.windows ? c.windows->WinRubi(tag.Arg(0), tag.Arg(1)) : StepCode::GoOn;
}

StepCode CmdWinEmo(const MessageCommandContext& c, const TagView& tag) {
    return c.windows ? c.windows->WinEmo(tag.Arg(0)) : StepCode::GoOn;
}

StepCode CmdWinAlign(const MessageCommandContext& c, const TagView& tag) {
    return c.windows ? c.windows->WinAlign(tag.Arg(0)) : StepCode::GoOn;
}

StepCode CmdKW(const MessageCommandContext& c, const TagView&) {
    // The interpreter's flags (key wait, voice at the wait), then the page takes the window's
    // vertical setting before it is rendered.
    c.host.StartKeyWait();
    if (c.windows) c.windows->KW();
    // The script stops here even without message windows, since the host has already begun its key
    // wait.
    return StepCode::Wait;
}

StepCode CmdWinOn(const MessageCommandContext& c, const TagView& tag) {
    // The instant mode is asked at the moment the command runs, so the windows themselves need no
    // access to the host.
    return c.windows ? c.windows->WinOn(tag.IsOn(0), c.host.IsInstant()) : StepCode::TextSettings;
}

StepCode CmdWinOff(const MessageCommandContext& c, const TagView& tag) {
    return c.windows ? c.windows->WinOff(tag.IsOn(0), c.host.IsInstant()) : StepCode::TextSettings;
}

}  // namespace game
