// The read flags' wiring to the interpreter.
#include "game/app/read_flag_wiring.h"

#include "base/log.h"

namespace game {

void ReadFlagsOfPlay::MarkPageRead() {
    m_flags.MarkPageRead();
    m_flags.NextPage();
}

void ReadFlagsOfPlay::Write() {
    // A play without player files keeps its flags for itself.
    const std::filesystem::path file = m_program.PlayerPath(CReadFlags::kFileName);
    if (file.empty()) return;
    if (!m_flags.Save(file)) LOG_WARN("readflags", "the read flags could not be written");
}

void WireChoiceReadFlags(CGameMain& game, CReadFlags& flags) {
    // A choice's index is the number of choice tags before it in its script: at SltAdd the
    // read position lies just after the tag itself.
    ChoiceHooks c = game.GetChoices().Hooks();
    c.choice_counter = [&flags, &game] {
        const ScriptContext& script = game.GetScript();
        return flags.ChoiceIndexAt(script.name(), script.position());
    };
    c.choice_seen = [&flags] { return flags.IsChoiceSeen() == 1; };
    c.next_choice = [&flags] { flags.NextChoice(); };
    c.mark_choice_seen = [&flags](int index) { flags.MarkChoiceSeen(index); };
    game.SetChoiceHooks(std::move(c));
}

}  // namespace game
