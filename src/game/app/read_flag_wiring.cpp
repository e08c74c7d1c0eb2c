// The read flags' wiring to the interpreter.
#include "game/app/read_flag_wiring.h"

#include "base/log.h"

namespace game {

void WireReadFlags(CGameMain& game, CReadFlags& flags, std::filesystem::path file) {
    GameMainHooks h = game.GetHooks();
    h.set_position = [&flags](const char* name, int position) { flags.SetPosition(name, position); };
    h.set_page_counter = [&flags](const char* name, int position) { flags.SetPageCounter(name, position); };
    h.page_read = [&flags] { return flags.IsPageRead() == 1; };
    h.mark_page_read = [&flags] {
        flags.MarkPageRead();
        flags.NextPage();
    };
    h.write_read_flags = [&flags, file = std::move(file)] {
        if (!flags.Save(file)) LOG_WARN("readflags", "the read flags could not be written");
    };
    game.SetHooks(std::move(h));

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
