// The script's tarot table: up to six cards laid out face down for the tarot screen, each with
// its illustration and the place the script goes on at when the player picks it.
#pragma once
#include <array>
#include <cstdint>

namespace game {

struct TarotEntry {
    /// The slot number the script gave; the sixth place is filled as slot 6 or as slot 5, and
    /// keeps what it was given. This is the tarot result once the card is picked.
    int32_t number = 0;
    /// The card: faces "tarot_r%02d.bmp" and readings "tarot_s%02d.bmp"; 0 or below, no card.
    int32_t card = 0;
    /// The card's illustration picture (CP932, NUL-terminated).
    char picture[32] = {};
    /// The jump target as Jump takes it: a label of the current script (label empty), or a
    /// script file and a label in it.
    char file[32] = {};
    char label[64] = {};

    bool HasCard() const { return card > 0; }
};

struct TarotTable {
    static constexpr int kEntries = 6;
    std::array<TarotEntry, kEntries> entries{};

    void Clear() { entries = {}; }
};

}  // namespace game
