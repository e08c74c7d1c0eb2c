// The script reader over arbitrary bytes: every reader of script text and variable data runs,
// and the scanner's invariants are checked on the way.
#include "fuzz/script_fuzz_entry.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/log.h"
#include "game/resources/definition_table.h"
#include "game/script/script_context.h"
#include "game/script/script_parser.h"
#include "game/script/variable_commands.h"
#include "game/script/variable_store.h"

namespace fuzz {
namespace {

using game::CScriptParser;

// Each row gives type, name, start value and, for INT, a lower and upper bound: a starts at 1 and
// may lie between -10 and 10. The first line is a header.
game::CVariableStore MakeStore() {
    static const std::string csv = "h\r\nINT,a,1,-10,10\r\nSTR,s,text\r\nINT,G_b,2,0,5\r\nSTR,g_t,x\r\n";
    game::CVariableStore store;
    store.LoadFromBytes({csv.begin(), csv.end()});
    return store;
}

// Runs the commands whatever the tag is called, so each also meets arguments written for another.
// Their results stay in the store and carry over to the next tag of the same input.
void CheckTag(const char* tag, game::CVariableStore& store) {
    char name[CScriptParser::kArgumentSize];
    const int count = CScriptParser::GetTagName(tag, name);
    VERIFY(count >= 0 && count <= CScriptParser::kMaxArguments);
    VERIFY(std::strlen(name) < CScriptParser::kArgumentSize);
    // Goes one past the last argument: with a count of 2, indexes 0 and 1 must be found and 2 must
    // not. As arg starts uninitialised, the length check also requires a terminated string from
    // the failed lookup.
    for (int i = 0; i <= count; ++i) {
        char arg[CScriptParser::kArgumentSize];
        const int found = CScriptParser::GetTagArg(tag, i, arg);
        VERIFY(found == (i < count ? 1 : 0));
        VERIFY(std::strlen(arg) < CScriptParser::kArgumentSize);
    }
    // The second tag parser has to agree with GetTagName on the count.
    const game::TagView view = game::ParseTag(tag);
    VERIFY(view.Count() == count);
    game::IfTarget target;
    game::EvaluateIf(store, view, &target);
    game::Mov(store, view);
    game::Add(store, view);
    game::Mul(store, view);
    game::Div(store, view);
    game::Mod(store, view);
    game::Rnd(store, view);
}

// Scans the whole input chunk by chunk, as the read-flag scans do.
void ScanChunks(const std::vector<char>& script, game::CVariableStore& store) {
    CScriptParser parser;
    char chunk[CScriptParser::kChunkSize];
    const int size = static_cast<int>(script.size());
    // Flipped after each chunk, so one input exercises both modes of ReadChunk.
    bool keep = false;
    for (int position = 0; position < size;) {
        const int next = parser.ReadChunk(script.data(), size, position, chunk, keep);
        // Without progress on every chunk this loop would never end.
        VERIFY(next > position);
        const std::size_t length = std::strlen(chunk);
        if (CScriptParser::IsTextChunk(chunk)) {
            VERIFY(length <= CScriptParser::kMaxTextChunk);
            char speaker[64], text[CScriptParser::kChunkSize];
            CScriptParser::SplitSpeaker(chunk, speaker, sizeof speaker, text, sizeof text);
        } else {
            VERIFY(length < CScriptParser::kTagSize);
            CheckTag(chunk, store);
        }
        keep = !keep;
        position = next;
    }
}

// Runs the script through the flow commands with a bounded number of steps, since a script
// may jump in a loop forever.
void RunFlow(const std::vector<char>& script, game::CVariableStore& store) {
    CScriptParser parser;
    game::ScriptContext context(parser);
    game::ScriptHooks hooks;
    // Any file name yields the input itself, so a jump to another file finds the same labels. The
    // script is captured by reference and must outlive the context.
    hooks.read = [&script](const char*, int, std::vector<uint8_t>& out) {
        out.assign(script.begin(), script.end());
        return true;
    };
    context.SetHooks(hooks);
    context.LoadScript("main.txt");
    for (const game::ScriptLabel& label : context.labels()) {
        VERIFY(label.position > 0 && label.position <= context.size());
        VERIFY(std::strlen(label.name) < CScriptParser::kLabelNameSize);
        // Only asks that the name is found, not at which index, since two labels may share a name.
        VERIFY(CScriptParser::FindLabel(context.labels(), label.name) >= 0);
    }
    char chunk[CScriptParser::kChunkSize];
    // A straight pass needs at most one step per byte; the 64 on top leave room for jumps in short
    // scripts. A 10-byte script gets 74 steps.
    const std::size_t max_steps = script.size() + 64;
    for (std::size_t step = 0; step < max_steps && context.ReadNextChunk(chunk, false); ++step) {
        if (CScriptParser::IsTextChunk(chunk)) continue;
        char name[CScriptParser::kArgumentSize], a0[CScriptParser::kArgumentSize], a1[CScriptParser::kArgumentSize];
        CScriptParser::GetTagName(chunk, name);
        CScriptParser::GetTagArg(chunk, 0, a0);
        CScriptParser::GetTagArg(chunk, 1, a1);
        if (CScriptParser::EqualsNoCase(name, "Jump")) context.JumpToFileLabel(a0, a1);
        if (CScriptParser::EqualsNoCase(name, "JumpR")) context.JumpR(a0, a1);
        if (CScriptParser::EqualsNoCase(name, "Return")) context.Return();
        if (CScriptParser::EqualsNoCase(name, "If")) game::If(store, context, game::ParseTag(chunk));
        // A full return stack has top equal to kReturnDepth, so the upper bound is inclusive.
        VERIFY(context.returns().top >= 0 && context.returns().top <= CScriptParser::kReturnDepth);
    }
}

}  // namespace

void RunScriptInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = (base::SetLogThreshold(base::LogLevel::Error), true);
    (void)quiet;
    // An exact copy, so that a read past the end is a read past the allocation.
    const std::vector<char> script(data, data + size);
    game::CVariableStore store = MakeStore();
    // The scan comes first, so the If tags in RunFlow compare against values its arithmetic left
    // behind.
    ScanChunks(script, store);
    RunFlow(script, store);

    // The same bytes as a variable list, a stored variable part and a definition table.
    game::CVariableStore list;
    // Loaded into a store of its own, so that store keeps its known variables for the two reads
    // below.
    list.LoadFromBytes({data, data + size});
    store.ReadGlobalVariables(data, size);
    store.ReadSavedVariables(data, size);
    game::TextTable table({data, data + size}, "fuzz.lib");
    char line[game::kTableLineSize];
    for (int row = 0; row < 1000 && table.ReadLine(line); ++row) {
        char field[32];
        // The column cycles with the row: row 0 asks for field 0, row 8 for field 1. Short lines
        // are thus also asked for fields they lack.
        game::GetField(line, field, sizeof field, ",", row % 7);
    }
}

}  // namespace fuzz
