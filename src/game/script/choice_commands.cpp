// The choice commands of the scripts.
#include "game/script/choice_commands.h"

#include <cstring>
#include <string>

#include "base/log.h"
#include "engine/platform/cp932.h"
#include "game/script/script_parser.h"

namespace game {
namespace {

const std::string& SpecialKeyword() {
    static const std::string keyword = platform::Utf8ToCp932("特殊");
    return keyword;
}

// The file form of SltMaskAdd: a second argument whose extension is "txt" in any case.
bool HasTxtExtension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr && CScriptParser::EqualsNoCase(dot + 1, "txt");
}

void ClearChoicePage(const ChoiceCommandContext& c) {
    if (c.windows) c.windows->Text().ClearPage(c.windows->ChoicePage());
}

}  // namespace

// --- text choices -----------------------------------------------------------------------

StepCode CmdSltAdd(const ChoiceCommandContext& c, const TagView& tag) {
    const int slot = tag.Number(0);
    const bool with_file = tag.Count() >= 4;
    const char* file = with_file ? tag.Arg(1) : "";
    const char* label = tag.Arg(with_file ? 2 : 1);
    const char* text = tag.Arg(with_file ? 3 : 2);
    // The read flags count every SltAdd tag of a script, so the counter moves on even for a
    // slot that is ignored; otherwise the choices after it would take the wrong flags.
    const ChoiceHooks& h = c.choices.Hooks();
    const int index = h.choice_counter ? h.choice_counter() : 0;
    const bool seen = h.choice_seen && h.choice_seen();
    if (h.next_choice) h.next_choice();
    c.choices.Add(slot, file, label, text, index, seen);
    return StepCode::GoOn;
}

StepCode CmdSltDel(const ChoiceCommandContext& c, const TagView& tag) {
    if (tag.Text(0).empty()) {
        c.choices.Delete(-1);
    } else {
        const int slot = tag.Number(0);
        if (slot >= 0) c.choices.Delete(slot);  // -1 is a bad slot here, not "all"
    }
    ClearChoicePage(c);
    return StepCode::GoOn;
}

StepCode CmdSltRun(const ChoiceCommandContext& c, const TagView& tag) {
    return c.host.StartChoice(SpecialKeyword() == tag.Text(0));
}

// --- mask choices -----------------------------------------------------------------------

StepCode CmdSltMaskHitSet(const ChoiceCommandContext& c, const TagView& tag) {
    c.choices.SetHitMask(tag.Arg(0));
    return StepCode::GoOn;
}

StepCode CmdSltMaskOverSet(const ChoiceCommandContext& c, const TagView& tag) {
    c.choices.SetOverImage(tag.Number(0), tag.Arg(1));
    return StepCode::GoOn;
}

StepCode CmdSltMaskDel(const ChoiceCommandContext& c, const TagView& tag) {
    if (tag.Text(0).empty()) {
        c.choices.DeleteRegion(-1);
    } else {
        const int region = tag.Number(0);
        if (region >= 0) c.choices.DeleteRegion(region);
    }
    return StepCode::GoOn;
}

StepCode CmdSltMaskAdd(const ChoiceCommandContext& c, const TagView& tag) {
    const int region = tag.Number(0);
    const char* second = tag.Arg(1);
    if (HasTxtExtension(second)) {
        c.choices.AddRegion(region, second, tag.Arg(2), tag.Number(3), tag.Number(4), tag.Number(5));
    } else {
        c.choices.AddRegion(region, "", second, tag.Number(2), tag.Number(3), tag.Number(4));
    }
    return StepCode::GoOn;
}

StepCode CmdSltMaskRun(const ChoiceCommandContext& c, const TagView&) {
    c.host.StartMaskChoice();
    LOG_INFO("script", "mask choice shown");
    return StepCode::MaskChoice;
}

}  // namespace game
