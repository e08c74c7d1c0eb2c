// How the read flags meet the interpreter: the script's position changes move the flags'
// counters, every wait tag asks whether its page was read and marks it, the choices ask and
// mark theirs, and the end of a game writes the flags to their file, so that what was read in
// one play counts as read in the next.
#pragma once
#include <filesystem>

#include "game/save/read_flags.h"
#include "game/script/game_main.h"

namespace game {

/// The read flags as the interpreter asks them: `flags` (not owned), written to "sys\\kidoku.dat"
/// at the program's player path (not owned either).
class ReadFlagsOfPlay final : public ReadPages {
public:
    ReadFlagsOfPlay(CReadFlags& flags, PlayServices& program) : m_flags(flags), m_program(program) {}

    bool PageRead() override { return m_flags.IsPageRead() == 1; }
    void MarkPageRead() override;
    void SetPosition(const char* cp932_name, int position) override { m_flags.SetPosition(cp932_name, position); }
    void SetPageCounter(const char* cp932_name, int position) override { m_flags.SetPageCounter(cp932_name, position); }
    void Write() override;

private:
    CReadFlags& m_flags;
    PlayServices& m_program;
};

/// Wires `flags` (not owned; it must outlive `game`'s use of it) to the interpreter's choices,
/// keeping their other hooks: a choice's index, whether it was seen, and marking it. Call it
/// before a game starts.
void WireChoiceReadFlags(CGameMain& game, CReadFlags& flags);

}  // namespace game
