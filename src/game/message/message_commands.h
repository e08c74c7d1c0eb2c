// The message-window commands as the interpreter runs them: each reads its tag (numbers that
// may name variables, "ON" and the other keywords) and makes one call on the windows, which
// give the step code back. Without message windows every command still gives its code, so that
// a script steps the same way with or without them.
#pragma once
#include "game/message/message_command_host.h"
#include "game/message/message_windows.h"
#include "game/task/step_code.h"
#include "game/task/tag_view.h"

namespace game {

/// What the message commands reach: the windows (null for none) and the interpreter.
struct MessageCommandContext {
    MessageWindows* windows;
    MessageCommandHost& host;
};

// The window, its frame and its text settings.
/// WinCurrent window: a window out of 0-2 keeps the current one. TextSettings.
StepCode CmdWinCurrent(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinImage(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinMsgLength(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinDefFontColor(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinDefFontSize(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinFrame(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinPos(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinMsgHome(const MessageCommandContext& c, const TagView& tag);
/// WinClear [window]: no argument (or an empty one) clears the current window. GoOn.
StepCode CmdWinClear(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinFontColor(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinFontColorDefault(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinFontSize(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinFontSizeDefault(const MessageCommandContext& c, const TagView& tag);
// Text from commands.
/// WinNumber variable[, "Full"][, "Comma"]: the keywords in either order.
StepCode CmdWinNumber(const MessageCommandContext& c, const TagView& tag);
/// WinString variable: a string variable's text, or an integer variable's decimal value.
StepCode CmdWinString(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinRubi(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinEmo(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinAlign(const MessageCommandContext& c, const TagView& tag);
/// KW: the key wait; the page takes the window's vertical setting. Wait.
StepCode CmdKW(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinOn(const MessageCommandContext& c, const TagView& tag);
StepCode CmdWinOff(const MessageCommandContext& c, const TagView& tag);

}  // namespace game
