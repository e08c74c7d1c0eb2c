// The variable, flow, wait and system commands of the scripts.
#include "game/script/script_commands.h"

#include "game/script/variable_commands.h"

namespace game {

// --- variables -----------------------------------------------------------------------------

StepCode CmdMov(const ScriptCommandContext& c, const TagView& tag) {
    // The bar shows the scene title with "DATE", which a string Mov may just have changed.
    if (Mov(c.variables, tag) == VariableWrite::String) c.host.RefreshTitle();
    return StepCode::GoOn;
}
// Like the arithmetic commands after it, this one works on the variables alone and never asks the
// host to refresh the title, as CmdMov does.
StepCode CmdAdd(const ScriptCommandContext& c, const TagView& tag) {
    Add(c.variables, tag);
    return StepCode::GoOn;
}
StepCode CmdSub(const ScriptCommandContext& c, const TagView& tag) {
    Sub(c.variables, tag);
    return StepCode::GoOn;
}
StepCode CmdMul(const ScriptCommandContext& c, const TagView& tag) {
    Mul(c.variables, tag);
    return StepCode::GoOn;
}
StepCode CmdDiv(const ScriptCommandContext& c, const TagView& tag) {
    Div(c.variables, tag);
    return StepCode::GoOn;
}
StepCode CmdMod(const ScriptCommandContext& c, const TagView& tag) {
    Mod(c.variables, tag);
    return StepCode::GoOn;
}
StepCode CmdInc(const ScriptCommandContext& c, const TagView& tag) {
    Inc(c.variables, tag);
    return StepCode::GoOn;
}
StepCode CmdDec(const ScriptCommandContext& c, const TagView& tag) {
    Dec(c.variables, tag);
    return StepCode::GoOn;
}
StepCode CmdRnd(const ScriptCommandContext& c, const TagView& tag) {
    Rnd(c.variables, tag);
    return StepCode::GoOn;
}

// --- flow ----------------------------------------------------------------------------------

StepCode CmdIf(const ScriptCommandContext& c, const TagView& tag) {
    // If gets the script as well as the variables, and GoOn comes back whatever it decides, so
    // reading continues from wherever the read position then stands.
    If(c.variables, c.script, tag);
    return StepCode::GoOn;
}

StepCode CmdJump(const ScriptCommandContext& c, const TagView& tag) {
    // With an empty second argument the first is taken as a label of the current script. The
    // result is dropped: a label that is not found leaves the read position unchanged.
    c.script.JumpToFileLabel(tag.Arg(0), tag.Arg(1));
    return StepCode::GoOn;
}

StepCode CmdJumpR(const ScriptCommandContext& c, const TagView& tag) {
    // The return position is pushed only once the jump has succeeded, so a missing label leaves no
    // entry behind for a later Return to pop.
    c.script.JumpR(tag.Arg(0), tag.Arg(1));
    return StepCode::GoOn;
}

StepCode CmdJumpClear(const ScriptCommandContext& c, const TagView&) {
    // The read position stays; a Return that follows finds an empty stack and the script simply
    // runs on past it.
    c.script.JumpClear();
    return StepCode::GoOn;
}

StepCode CmdReturn(const ScriptCommandContext& c, const TagView&) {
    c.script.Return();
    return StepCode::GoOn;
}

StepCode CmdTW(const ScriptCommandContext& c, const TagView& tag) {
    const int ms = tag.Number(0);
    // A negative time counts as 0, the wait for the next frame. Cast directly, -5 would become
    // 4294967291 ms, a wait of over 49 days.
    c.host.SetTimedWait(ms > 0 ? static_cast<uint32_t>(ms) : 0);
    return StepCode::Wait;
}

// --- the scene title and the system --------------------------------------------------------

StepCode CmdSceneSet(const ScriptCommandContext& c, const TagView& tag) {
    c.host.SetSceneTitle(tag.Arg(0));
    return StepCode::GoOn;
}

StepCode CmdTitleReturn(const ScriptCommandContext& c, const TagView&) {
    c.host.ReturnToTitle();
    // ReturnToTitle ends the game this script belongs to, hence StopFrame and not GoOn.
    return StepCode::StopFrame;
}

StepCode CmdSaveRun(const ScriptCommandContext& c, const TagView&) {
    c.host.OpenSaveScreenFromScript();
    return StepCode::Choice;
}

StepCode CmdSystemIcon(const ScriptCommandContext& c, const TagView& tag) {
    c.host.ShowSystemIcons(tag.IsOn(0));
    return StepCode::StopFrame;
}

}  // namespace game
