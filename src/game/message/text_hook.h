// The text hook: each page's text, as it stands when the page waits for the player, written for
// the player's own tools (dictionaries, screen readers) to standard output or the clipboard.
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "game/message/message_page.h"

namespace platform {
class Dialogs;
}

namespace game {

enum class TextHookTarget { Stdout, Clipboard };

/// "stdout" or "clipboard"; nothing for any other text.
std::optional<TextHookTarget> ParseTextHookTarget(std::string_view text);

/// The page's text from cell `from` on, in CP932, as a reader wants it: the speaker first in
/// 【】 when `from` is the page's start, the script's line ends as "\n" (automatic wraps leave
/// none), ruby in full-width parentheses right after its base, icons left out.
std::string ReaderText(const MessagePage& page, int from);

class TextHook {
public:
    /// `dialogs` takes the clipboard's text (not owned; may be null for stdout); `out` is where
    /// stdout's text goes.
    TextHook(TextHookTarget target, platform::Dialogs* dialogs, std::FILE* out = stdout)
        : m_target(target), m_dialogs(dialogs), m_out(out) {}

    /// A page waits for the player: the text added since its last wait goes out (UTF-8, one
    /// empty line after each page on stdout; the clipboard holds the latest page alone).
    void PageCompleted(const MessagePage& page, int from);

private:
    TextHookTarget m_target;
    platform::Dialogs* m_dialogs;
    std::FILE* m_out;
    bool m_clipboard_failed = false;
};

}  // namespace game
