// Scripted input of headless runs: mouse moves, clicks, keys, wheel turns, close requests and
// message-box answers, each at a frame number, read from a small text file.
//
//   # a comment
//   0 move 400 300          mouse to (400, 300)
//   10 click left 400 300   press and release at once (also: right, middle; position optional)
//   12 down left / 13 up left
//   20 key Return           press and release (keydown / keyup for one half)
//   30 wheel -1             notches; negative turns towards the user
//   40 activate 0           the window loses (0) or gains (1) activation
//   50 close                the close box
//   60 pad a                a pad button pressed and released (paddown / padup for one half):
//                           a b x y lb rb back start up down left right (the D-pad)
//   70 stick 0 -100         the left stick, x and y in percent of the way (-100..100; y down)
//   answer yes              the next question is answered Yes (yes, no, ok, cancel): a message
//                           box, or a question the game draws itself (Dialogs::take_scripted_answer)
//   90 end                  ends the run
//
// Events of frame F are delivered once F frames have been presented (frame 0: before the first).
#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/event_queue.h"

namespace platform::headless {

/// The left stick in the axis range of a pad (-32767..32767).
struct StickPosition {
    int x = 0, y = 0;
};

struct ScriptEvent {
    uint32_t frame = 0;
    std::vector<Message> messages;       // posted together
    std::optional<StickPosition> stick;  // the stick moves here (its directions depend on where it was)
    bool end = false;
};

struct InputScript {
    std::vector<ScriptEvent> events;  // in file order (stable by frame)
    std::deque<int> answers;          // IDYES, IDNO, IDOK, IDCANCEL
};

/// Parses the script text; on a bad line, returns nothing and sets `error` to "line N: ...".
std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error);
std::optional<InputScript> LoadInputScript(const std::filesystem::path& file, std::string& error);

/// A key name of the script ("Return", "F5", "A", "0x41") to its virtual-key code; 0 if unknown.
uint32_t VirtualKeyFromName(std::string_view name);

}  // namespace platform::headless
