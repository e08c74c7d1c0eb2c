// The choice commands as the interpreter runs them: the text choices (SltAdd, SltDel, SltRun)
// and the mask choices (SltMaskHitSet ... SltMaskRun).
#pragma once
#include "game/message/message_windows.h"
#include "game/script/choice_command_host.h"
#include "game/script/choices.h"
#include "game/task/step_code.h"
#include "game/task/tag_view.h"

namespace game {

/// What the choice commands reach: the choices, the message windows whose choice page they
/// empty (null for none) and the interpreter.
struct ChoiceCommandContext {
    Choices& choices;
    MessageWindows* windows;
    ChoiceCommandHost& host;
};

/// SltAdd slot, [file,] label, text: four arguments name a script file first. GoOn.
StepCode CmdSltAdd(const ChoiceCommandContext& c, const TagView& tag);
/// SltDel [slot]: no argument empties every slot. GoOn.
StepCode CmdSltDel(const ChoiceCommandContext& c, const TagView& tag);
/// SltRun ["特殊"]: shows the choices (the special list). Choice, or GoOn with no entry.
StepCode CmdSltRun(const ChoiceCommandContext& c, const TagView& tag);
StepCode CmdSltMaskHitSet(const ChoiceCommandContext& c, const TagView& tag);
StepCode CmdSltMaskOverSet(const ChoiceCommandContext& c, const TagView& tag);
/// SltMaskDel [region]: no argument empties every region. GoOn.
StepCode CmdSltMaskDel(const ChoiceCommandContext& c, const TagView& tag);
/// SltMaskAdd region, [file.txt,] label, r, g, b. GoOn.
StepCode CmdSltMaskAdd(const ChoiceCommandContext& c, const TagView& tag);
/// SltMaskRun: the mask choice starts. MaskChoice.
StepCode CmdSltMaskRun(const ChoiceCommandContext& c, const TagView& tag);

}  // namespace game
