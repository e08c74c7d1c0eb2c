// What the choice commands ask of the interpreter that runs them: starting the choice window
// or the mask choice, which the interpreter's frame step then hovers and picks.
#pragma once
#include "game/task/step_code.h"

namespace game {

class ChoiceCommandHost {
public:
    /// Shows the text choices (the special list when `special`). \returns Choice, or GoOn
    /// when no entry is used.
    virtual StepCode StartChoice(bool special) = 0;
    /// The mask choice becomes active: a click on a region of the hit picture jumps.
    virtual void StartMaskChoice() = 0;

protected:
    ~ChoiceCommandHost() = default;
};

}  // namespace game
