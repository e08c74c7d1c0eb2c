// The text hook.
#include "game/message/text_hook.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "engine/platform/backend.h"
#include "engine/platform/cp932.h"

namespace game {
namespace {

// Turns a message page into plain reader text and sends it to standard output or the clipboard.
// PageCompleted has ReaderText build the text in CP932; the stdout branch converts it to UTF-8,
// while the clipboard call gets it as CP932. Page fields are read up to their first NUL or their
// full size, so one that fills its array needs no terminator.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

std::optional<TextHookTarget> ParseTextHookTarget(std::string_view text) {
    if (text == "stdout") return TextHookTarget::Stdout;
    if (text == "clipboard") return TextHookTarget::Clipboard;
    return std::nullopt;
}

std::string ReaderText(const MessagePage& page, int from) {
    static const std::string open_name = platform::Utf8ToCp932("【"), close_name = platform::Utf8ToCp932("】");
    static const std::string open_ruby = platform::Utf8ToCp932("（"), close_ruby = platform::Utf8ToCp932("）");
    const int count = std::clamp(page.cell_count, 0, kPageCells);
    // With 10 cells a `from` of 15 becomes 10: the loop does not run and the text is empty.
    from = std::clamp(from, 0, count);
    std::string out;
    const std::string speaker = Field(page.speaker, sizeof page.speaker);
    if (from == 0 && !speaker.empty()) out += open_name + speaker + close_name;
    const int rubies = std::clamp(page.ruby_count, 0, kPageRubies);
    for (int i = from; i < count; ++i) {
        const MessageCell& c = page.cells[i];
        switch (static_cast<CellKind>(c.kind)) {
        case CellKind::FullWidth:
        case CellKind::HalfWidth: out += Field(c.text, sizeof c.text); break;
        // A break the script wrote; an absorbed one is the script's line end after a wrap.
        case CellKind::LineBreak:
            if (c.text[0] != 0) out += '\n';
            break;
        case CellKind::AbsorbedBreak: out += '\n'; break;
        case CellKind::Icon: break;
        }
        // A ruby goes out after the last cell of its base, so one whose base ended before `from`
        // is left out.
        for (int r = 0; r < rubies; ++r)
            if (page.rubies[r].last == i)
                out += open_ruby + Field(page.rubies[r].text, sizeof page.rubies[r].text) + close_ruby;
    }
    return out;
}

void TextHook::PageCompleted(const MessagePage& page, int from) {
    const std::string text = ReaderText(page, from);
    if (text.empty()) return;
    if (m_target == TextHookTarget::Stdout) {
        const std::string utf8 = platform::Cp932ToUtf8(text) + "\n\n";
        std::fwrite(utf8.data(), 1, utf8.size(), m_out);
        std::fflush(m_out);
        return;
    }
    // The copy is tried before the flag is tested, so later pages still reach for the clipboard
    // and the warning appears once.
    if (m_dialogs && !m_dialogs->set_clipboard_text(text) && !m_clipboard_failed) {
        LOG_WARN("message", "the text hook cannot reach the clipboard");
        m_clipboard_failed = true;
    }
}

}  // namespace game
