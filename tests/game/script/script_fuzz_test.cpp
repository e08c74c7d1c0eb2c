// A short deterministic mutation run of the script fuzz entry, so the regular build covers it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/script_fuzz_entry.h"

namespace {

const char* const kSeeds[] = {
    "[start]\x81\x79"
    "Aki\x81\x7A\r\nHello<KW>\r\n<Mov a, 3><If end, (a> 2), |, a==1>no[end]",
    "<JumpR sub>back<KW>[sub]<Add s, a><Return>\r\n<Jump start>",
    "// c <KW>\r\n/* x */<ImageLoad 0, bg.bmp, 1, 2>\x82\xA0[x]<WinOn >t<If a.txt, x, a!=0>.",
    "<Rnd a, -5, 5><Div a, 0><Mod a, a><Mov G_b, 9><If L, ==0, &>[L]",
};

// Small generator of the test itself, so every run sees the same inputs.
struct Lcg {
    uint32_t state;
    uint32_t Next() { return (state = state * 1103515245u + 12345u) >> 8; }
};

// Bytes the scanner treats specially, to be sprinkled into the seeds.
const char kSpecial[] = "<>()[],/*\r\n|=!\x81\x40\x82\x7A\xFC\x00 \t";

std::vector<uint8_t> Mutate(const std::string& seed, Lcg& rng) {
    std::vector<uint8_t> v(seed.begin(), seed.end());
    const int edits = 1 + static_cast<int>(rng.Next() % 8);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = v.empty() ? 0 : rng.Next() % v.size();
        switch (rng.Next() % 5) {
        case 0:
            if (!v.empty()) v[at] = static_cast<uint8_t>(rng.Next());
            break;
        case 1:
            v.insert(v.begin() + static_cast<long>(at),
                     static_cast<uint8_t>(kSpecial[rng.Next() % (sizeof kSpecial - 1)]));
            break;
        case 2:
            if (!v.empty()) v.erase(v.begin() + static_cast<long>(at));
            break;
        case 3: v.resize(at); break;  // cut anywhere, also inside a double-byte character
        case 4: {                     // repeat a slice, growing tags and runs of text
            const std::size_t len = v.empty() ? 0 : rng.Next() % (v.size() - at + 1);
            std::vector<uint8_t> slice(v.begin() + static_cast<long>(at), v.begin() + static_cast<long>(at + len));
            for (int r = 0; r < 3; ++r) v.insert(v.begin() + static_cast<long>(at), slice.begin(), slice.end());
            break;
        }
        }
    }
    return v;
}

TEST(ScriptFuzz, MutatedScriptsKeepTheScannerInvariants) {
    Lcg rng{20240601u};
    for (int i = 0; i < 3000; ++i) {
        const std::vector<uint8_t> input = Mutate(kSeeds[i % std::size(kSeeds)], rng);
        fuzz::RunScriptInput(input.data(), input.size());
    }
    // Inputs built for the limits: a 10,000-byte tag, 51 arguments, a JumpR loop, lone lead
    // bytes and NULs at the very end.
    std::string limits = "<" + std::string(9998, 'A') + "><X ";
    for (int i = 0; i <= 50; ++i) limits += std::to_string(i) + ",";
    limits += "><JumpR l>[l]<JumpR l>\x82";
    limits.push_back('\0');
    limits += "\x81";
    fuzz::RunScriptInput(reinterpret_cast<const uint8_t*>(limits.data()), limits.size());
}

}  // namespace
