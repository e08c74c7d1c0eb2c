// The scenario's tarot commands as the interpreter runs them: TarotAdd and TarotDel fill and
// clear the table of cards, TarotRun opens the tarot screen over it.
#pragma once
#include "game/screens/tarot_table.h"
#include "game/task/step_code.h"
#include "game/task/tag_view.h"

namespace game {

/// What TarotRun asks of the interpreter.
class TarotCommandHost {
public:
    /// Hands over to the tarot screen when a screen may open now; the interpreter comes back
    /// when a card has been picked. Nothing happens when it may not.
    virtual void OpenTarotScreen() = 0;

protected:
    ~TarotCommandHost() = default;
};

struct TarotCommandContext {
    TarotTable& table;
    TarotCommandHost& host;
};

/// TarotAdd slot, picture, card, label | file, label: slots 0-5 fill their entry, 6 fills the
/// sixth entry (keeping 6 as its number); other slots do nothing. GoOn.
StepCode CmdTarotAdd(const TarotCommandContext& c, const TagView& tag);
/// TarotDel: every entry cleared. GoOn.
StepCode CmdTarotDel(const TarotCommandContext& c, const TagView& tag);
/// TarotRun: the tarot screen. Choice.
StepCode CmdTarotRun(const TarotCommandContext& c, const TagView& tag);

}  // namespace game
