// The variable, flow, wait and system commands as the interpreter runs them.
#pragma once
#include "game/script/script_command_host.h"
#include "game/script/script_context.h"
#include "game/script/variable_store.h"
#include "game/task/step_code.h"
#include "game/task/tag_view.h"

namespace game {

/// What these commands reach: the variables, the script being read and the interpreter.
struct ScriptCommandContext {
    CVariableStore& variables;
    ScriptContext& script;
    ScriptCommandHost& host;
};

// Variables (the rules are the variable commands'); all of them GoOn.
StepCode CmdMov(const ScriptCommandContext& c, const TagView& tag);
StepCode CmdAdd(const ScriptCommandContext& c, const TagView& tag);
StepCode CmdSub(const ScriptCommandContext& c, const TagView& tag);
StepCode CmdMul(const ScriptCommandContext& c, const TagView& tag);
StepCode CmdDiv(const ScriptCommandContext& c, const TagView& tag);
StepCode CmdMod(const ScriptCommandContext& c, const TagView& tag);
StepCode CmdInc(const ScriptCommandContext& c, const TagView& tag);
StepCode CmdDec(const ScriptCommandContext& c, const TagView& tag);
StepCode CmdRnd(const ScriptCommandContext& c, const TagView& tag);
// Flow; all of them GoOn.
StepCode CmdIf(const ScriptCommandContext& c, const TagView& tag);
/// Jump file, label.
StepCode CmdJump(const ScriptCommandContext& c, const TagView& tag);
/// JumpR file, label: the return position is pushed first.
StepCode CmdJumpR(const ScriptCommandContext& c, const TagView& tag);
StepCode CmdJumpClear(const ScriptCommandContext& c, const TagView& tag);
StepCode CmdReturn(const ScriptCommandContext& c, const TagView& tag);
/// TW ms: the timed wait. Wait.
StepCode CmdTW(const ScriptCommandContext& c, const TagView& tag);
// The scene title and the system.
/// SceneSet title. GoOn.
StepCode CmdSceneSet(const ScriptCommandContext& c, const TagView& tag);
/// TitleReturn. StopFrame.
StepCode CmdTitleReturn(const ScriptCommandContext& c, const TagView& tag);
/// SaveRun: the save screen. Choice.
StepCode CmdSaveRun(const ScriptCommandContext& c, const TagView& tag);
/// SystemIcon "ON" shows the system button bar, anything else hides it. StopFrame.
StepCode CmdSystemIcon(const ScriptCommandContext& c, const TagView& tag);

}  // namespace game
