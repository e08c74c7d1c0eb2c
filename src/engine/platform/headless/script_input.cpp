// The input script of headless runs.
#include "engine/platform/headless/script_input.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/platform/gamepad.h"

namespace platform::headless {
namespace {

// Turns the text of an input script into ready-made window messages grouped by frame.
// LoadInputScript reads the file and hands the text to ParseInputScript, which splits each line
// into words, resolves key and button names through the lookup helpers and fills two separate
// lists: events sorted by frame, and answers in file order. The mouse position is state that
// carries over from line to line. The first bad line stops the parse, and no partial script is
// returned.
struct KeyName {
    std::string_view name;
    uint32_t vk;
};
// clang-format off
constexpr KeyName kKeyNames[] = {
    {"return", VK_RETURN}, {"enter", VK_RETURN}, {"space", VK_SPACE}, {"escape", VK_ESCAPE},
    {"esc", VK_ESCAPE},    {"ctrl", VK_CONTROL}, {"control", VK_CONTROL}, {"shift", VK_SHIFT},
    {"alt", VK_MENU},      {"back", VK_BACK},    {"backspace", VK_BACK}, {"tab", VK_TAB},
    {"delete", VK_DELETE}, {"insert", VK_INSERT}, {"home", VK_HOME},    {"end", VK_END},
    {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT}, {"left", VK_LEFT},    {"up", VK_UP},
    {"right", VK_RIGHT},   {"down", VK_DOWN},   {"print", VK_SNAPSHOT}, {"printscreen", VK_SNAPSHOT},
};
// clang-format on

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Accepts decimal or 0x-prefixed hex and succeeds only if the whole text is used up, so "12ab", a
// bare "0x" and values too large for long are refused. `out` may already be changed on failure
// ("12ab" leaves 12), so callers must not use it then.
bool ParseInt(std::string_view s, long& out) {
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && p == s.data() + s.size();
}

// The messages for pressing and releasing one mouse button, and the state bit that the press
// carries in wParam.
struct Button {
    uint32_t down, up;
    WPARAM mk;
};
std::optional<Button> ButtonFromName(std::string_view name) {
    const std::string n = Lower(name);
    if (n == "left") return Button{WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON};
    if (n == "right") return Button{WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON};
    if (n == "middle") return Button{WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON};
    return std::nullopt;
}

}  // namespace

uint32_t VirtualKeyFromName(std::string_view name) {
    const std::string n = Lower(name);
    for (const auto& k : kKeyNames)
        if (n == k.name) return k.vk;
    // Relies on the F-key codes being consecutive: "f5" gives 0x70 + 4 = 0x74. A lone "f" is too
    // short for this branch and becomes the letter key below; "f13" ends up as unknown.
    if (n.size() >= 2 && n[0] == 'f') {
        long f = 0;
        if (ParseInt(std::string_view(n).substr(1), f) && f >= 1 && f <= 12)
            return VK_F1 + static_cast<uint32_t>(f - 1);
    }
    // Virtual-key codes of letters and digits equal their upper-case ASCII codes, so "a" gives
    // 0x41.
    if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0])))
        return static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(n[0])));
    long code = 0;
    // Zero is excluded because it is the result for an unknown name; "0x41" gives 65, while
    // "0x100" is out of range.
    if (n.size() > 2 && n[0] == '0' && n[1] == 'x' && ParseInt(n, code) && code > 0 && code < 256)
        return static_cast<uint32_t>(code);
    return 0;
}

std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string line;
    int line_no = 0;
    // The mouse position of the script, carried into button messages that name none.
    long mouse_x = 0, mouse_y = 0;
    // Captures line_no by reference, so the message names the line being parsed at the time of the
    // call.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(line_no) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        // Counted before comments and blank lines are dropped, so that error messages match the
        // line numbers of the file.
        ++line_no;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        // Answers carry no frame number, so they must be recognised before the first word is
        // parsed as one. They are queued in file order, apart from the events.
        if (Lower(w[0]) == "answer") {
            if (w.size() != 2) return fail("answer needs one of yes, no, ok, cancel");
            const std::string a = Lower(w[1]);
            if (a == "yes") script.answers.push_back(IDYES);
            else if (a == "no") script.answers.push_back(IDNO);
            else if (a == "ok") script.answers.push_back(IDOK);
            else if (a == "cancel") script.answers.push_back(IDCANCEL);
            else return fail("unknown answer '" + w[1] + "'");
            continue;
        }
        long frame = 0;
        if (!ParseInt(w[0], frame) || frame < 0) return fail("a line starts with a frame number");
        if (w.size() < 2) return fail("missing event");
        ScriptEvent ev;
        ev.frame = static_cast<uint32_t>(frame);
        const std::string kind = Lower(w[1]);
        // A missing word fails just like a malformed one, so the branches below need no length
        // check of their own.
        auto number = [&](size_t i, long& out) { return i < w.size() && ParseInt(w[i], out); };
        if (kind == "end") {
            ev.end = true;
        } else if (kind == "move") {
            if (!number(2, mouse_x) || !number(3, mouse_y)) return fail("move needs x and y");
            ev.messages.push_back({WM_MOUSEMOVE, 0, MakeLParam(mouse_x, mouse_y)});
        } else if (kind == "down" || kind == "up" || kind == "click") {
            auto button = w.size() > 2 ? ButtonFromName(w[2]) : std::nullopt;
            if (!button) return fail(kind + " needs left, right or middle");
            // A position needs both coordinates; x alone is an error. It also updates the carried
            // position and sends a move first, so the pointer is there before the button message
            // arrives.
            if (w.size() > 3) {
                if (!number(3, mouse_x) || !number(4, mouse_y)) return fail("bad position");
                ev.messages.push_back({WM_MOUSEMOVE, 0, MakeLParam(mouse_x, mouse_y)});
            }
            const LPARAM at = MakeLParam(mouse_x, mouse_y);
            // A click passes both conditions and so puts press and release in the same event. The
            // release has no button bit, as the button is no longer held.
            if (kind != "up") ev.messages.push_back({button->down, button->mk, at});
            if (kind != "down") ev.messages.push_back({button->up, 0, at});
        } else if (kind == "key" || kind == "keydown" || kind == "keyup") {
            const uint32_t vk = w.size() > 2 ? VirtualKeyFromName(w[2]) : 0;
            if (!vk) return fail("unknown key");
            if (kind != "keyup") ev.messages.push_back({WM_KEYDOWN, vk, 1});
            // The release has repeat count 1 plus the two top bits, which in the Windows key
            // message layout mean that the key was down before and is now going up.
            if (kind != "keydown") ev.messages.push_back({WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u)});
        } else if (kind == "wheel") {
            long notches = 0;
            if (!number(2, notches) || notches == 0) return fail("wheel needs a non-zero notch count");
            const int delta = static_cast<int>(notches * WHEEL_DELTA);
            // The signed delta travels as 16 bits in the high word: -1 notch is -120, masked to
            // 0xFF88 and shifted to 0xFF880000, which WheelDelta turns back into -120.
            ev.messages.push_back({WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint32_t>(delta & 0xFFFF) << 16),
                                   MakeLParam(mouse_x, mouse_y)});
        } else if (kind == "activate") {
            long on = 0;
            if (!number(2, on)) return fail("activate needs 0 or 1");
            ev.messages.push_back({WM_ACTIVATEAPP, static_cast<WPARAM>(on != 0), 0});
        } else if (kind == "pad" || kind == "paddown" || kind == "padup") {
            const auto button = w.size() > 2 ? PadButtonFromName(w[2]) : std::nullopt;
            if (!button) return fail(kind + " needs a, b, x, y, lb, rb, back, start, up, down, left or right");
            const WPARAM b = static_cast<WPARAM>(*button);
            // The long parameter tells the two halves apart: 1 for pressed, 0 for released.
            if (kind != "padup") ev.messages.push_back({WM_LUMO_PAD, b, 1});
            if (kind != "paddown") ev.messages.push_back({WM_LUMO_PAD, b, 0});
        } else if (kind == "stick") {
            long x = 0, y = 0;
            // The range check keeps the scaled result within -32767..32767; 50 percent becomes
            // 16383, as the division truncates.
            if (!number(2, x) || !number(3, y) || x < -100 || x > 100 || y < -100 || y > 100)
                return fail("stick needs x and y from -100 to 100");
            // Percent of the way to the edge, in the axis range a pad reports.
            ev.stick = StickPosition{static_cast<int>(x * 32767 / 100), static_cast<int>(y * 32767 / 100)};
        } else if (kind == "close") {
            ev.messages.push_back({WM_SYSCOMMAND, SC_CLOSE, 0});
        } else {
            return fail("unknown event '" + w[1] + "'");
        }
        script.events.push_back(std::move(ev));
    }
    // The sort must be stable, so that lines of the same frame, such as a down followed by an up,
    // keep their file order. Carried mouse positions were already fixed in file order, before this
    // sort.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> LoadInputScript(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    // Binary reading may leave carriage returns in the text; they count as whitespace when the
    // parser splits words. An empty file gives a script without events or answers.
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseInputScript(ss.str(), error);
}

}  // namespace platform::headless
