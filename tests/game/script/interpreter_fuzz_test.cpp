// A short deterministic run of the interpreter's fuzz entry, so the regular build covers every
// command of the table on mutated arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/interpreter_entry.h"
#include "game/script/command_table.h"

namespace {

struct Lcg {
    uint32_t state;
    uint32_t Next() { return (state = state * 1103515245u + 12345u) >> 8; }
};

// Argument shapes that reach the range checks, keywords and waits of the commands.
const char* const kArguments[] = {
    "",
    " ",
    "0",
    "-1",
    "9",
    "10",
    "2147483647",
    "-2147483648",
    "a",
    "ALL",
    "ON",
    "on",
    "OFF",
    "Now",
    "Loop",
    "-",
    "\x8d\xb6",
    "\x92\x86",
    "main.txt",
    "start",
    "(a> 2)",
    "a==1",
    "|",
    "999999",
    "Full",
    "Comma",
    "\x81",
    "a very long argument that runs on past the thirty-two bytes of a file name field and on past "
    "the sixty-four bytes of a title, so that every fixed field of the interpreter is cut",
};

std::string RandomTag(Lcg& rng) {
    const game::CommandEntry* table = game::GetCommandTable();
    std::string tag = table[rng.Next() % game::kCommandCount].name;
    const int args = static_cast<int>(rng.Next() % 9);
    for (int i = 0; i < args; ++i) {
        tag += i == 0 ? " " : ",";
        tag += kArguments[rng.Next() % std::size(kArguments)];
    }
    if (rng.Next() % 6) tag += ">";
    return tag;
}

TEST(InterpreterFuzz, EveryCommandOnRandomArgumentsKeepsTheStateInRange) {
    Lcg rng{20240917u};
    for (int run = 0; run < 60; ++run) {
        std::string input = "[start]\n";
        const int tags = 40 + static_cast<int>(rng.Next() % 40);
        for (int i = 0; i < tags; ++i) {
            std::string tag = RandomTag(rng);
            // Now and then a byte of the tag is replaced by anything at all.
            if (!tag.empty() && rng.Next() % 4 == 0) tag[rng.Next() % tag.size()] = static_cast<char>(rng.Next());
            input += tag + "\n";
        }
        fuzz::RunInterpreterInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    // Empty input, a lone "<" and a tag far beyond the chunk's 259 bytes.
    fuzz::RunInterpreterInput(reinterpret_cast<const uint8_t*>(""), 0);
    const std::string long_tag = "Jump " + std::string(5000, 'L') + "\nKW>\nTW 99999999>\n";
    fuzz::RunInterpreterInput(reinterpret_cast<const uint8_t*>(long_tag.data()), long_tag.size());
}

}  // namespace
