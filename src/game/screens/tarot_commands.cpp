// The tarot commands.
#include "game/screens/tarot_commands.h"

#include "base/log.h"
#include "game/resources/definition_table.h"

namespace game {

StepCode CmdTarotAdd(const TarotCommandContext& c, const TagView& tag) {
    const int slot = tag.Number(0);
    if (slot < 0 || slot > TarotTable::kEntries) {
        LOG_WARN("script", "TarotAdd: slot %d is outside 0-6; nothing is added", slot);
        return StepCode::GoOn;
    }
    TarotEntry& e = c.table.entries[static_cast<size_t>(slot == TarotTable::kEntries ? slot - 1 : slot)];
    e = {};
    e.number = slot;
    e.card = tag.Number(2);
    CopyTextField(e.picture, sizeof e.picture, tag.Arg(1));
    // Four arguments jump to a label of the script that is current then; five name the file too.
    CopyTextField(e.file, sizeof e.file, tag.Arg(3));
    if (tag.Count() >= 5) CopyTextField(e.label, sizeof e.label, tag.Arg(4));
    return StepCode::GoOn;
}

StepCode CmdTarotDel(const TarotCommandContext& c, const TagView&) {
    c.table.Clear();
    return StepCode::GoOn;
}

StepCode CmdTarotRun(const TarotCommandContext& c, const TagView&) {
    c.host.OpenTarotScreen();
    return StepCode::Choice;
}

}  // namespace game
