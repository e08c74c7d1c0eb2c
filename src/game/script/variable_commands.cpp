// The variable commands and the conditional jump.
#include "game/script/variable_commands.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/platform/cp932.h"
#include "engine/platform/crt_rand.h"
#include "game/resources/definition_table.h"

namespace game {
namespace {

// Script arithmetic wraps at 32 bits as the game's own integers always did; a script that
// overflows a counter must not make the program misbehave.
int Wrap(int64_t v) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// The one place where results narrow to 32 bits: callers compute in 64 bits, so 2147483647 + 1
// arrives intact and is stored as -2147483648. None means the store did not accept the write.
VariableWrite WriteInt(CVariableStore& store, const char* target, int64_t value) {
    return store.SetInt(target, Wrap(value), true) ? VariableWrite::Integer : VariableWrite::None;
}

// The text a string Mov or Add takes from its source argument.
void StringSource(const CVariableStore& store, const char* source, char* out, std::size_t size) {
    // The lookup order is string variable, integer variable as decimal text, then the argument
    // itself, so a literal that equals a variable's name yields that variable's value.
    if (store.GetString(source, out, size)) return;
    if (const IntVariableEntry* e = store.FindInt(source)) {
        std::snprintf(out, size, "%d", e->value);
        return;
    }
    std::snprintf(out, size, "%s", source);
}

// Tries the string form of Mov / Add. Returns false when the target is no string variable.
bool StringMovOrAdd(CVariableStore& store, const char* target, const char* source, bool append) {
    char current[CVariableStore::kValueSize] = {};
    // This lookup decides the type of the whole command: on false, Mov and Add go on to their
    // integer form.
    if (!store.GetString(target, current, sizeof current)) return false;
    char text[CVariableStore::kValueSize * 2] = {};
    // For Mov the buffer stays empty, so used is 0 and the source lands at the start; for Add it
    // lands behind the current value, "ab" and an integer variable holding 7 giving "ab7". The
    // result is built here before the store is written, so a variable can be added to itself.
    if (append) std::memcpy(text, current, sizeof current);
    const std::size_t used = std::strlen(text);
    StringSource(store, source, text + used, sizeof text - used);
    store.SetString(target, text, true);  // cuts to 255 bytes
    return true;
}

struct TwoArgs {
    const char* target;
    const char* source;
};

TwoArgs ReadTwo(const TagView& tag) { return {tag.Arg(0), tag.Arg(1)}; }

}  // namespace

// An integer variable wins over a number: text is passed to Atoi only when no integer variable has
// that name.
int ResolveNumber(const CVariableStore& store, const char* text) {
    if (const IntVariableEntry* e = store.FindInt(text)) return e->value;
    return Atoi(text);
}

VariableWrite Mov(CVariableStore& store, const TagView& tag) {
    const TwoArgs a = ReadTwo(tag);
    if (StringMovOrAdd(store, a.target, a.source, false)) return VariableWrite::String;
    return WriteInt(store, a.target, ResolveNumber(store, a.source));
}

VariableWrite Add(CVariableStore& store, const TagView& tag) {
    const TwoArgs a = ReadTwo(tag);
    if (StringMovOrAdd(store, a.target, a.source, true)) return VariableWrite::String;
    return WriteInt(store, a.target, int64_t{store.GetInt(a.target)} + ResolveNumber(store, a.source));
}

VariableWrite Sub(CVariableStore& store, const TagView& tag) {
    const TwoArgs a = ReadTwo(tag);
    return WriteInt(store, a.target, int64_t{store.GetInt(a.target)} - ResolveNumber(store, a.source));
}

// The product of two 32-bit values fits 64 bits, so only the store step wraps: 65536 * 65536 is
// stored as 0.
VariableWrite Mul(CVariableStore& store, const TagView& tag) {
    const TwoArgs a = ReadTwo(tag);
    return WriteInt(store, a.target, int64_t{store.GetInt(a.target)} * ResolveNumber(store, a.source));
}

VariableWrite Div(CVariableStore& store, const TagView& tag) {
    const TwoArgs a = ReadTwo(tag);
    const int divisor = ResolveNumber(store, a.source);
    // A zero divisor leaves the target unwritten, and the caller sees None. Otherwise the quotient
    // is cut toward zero: -7 / 2 gives -3.
    if (divisor == 0) return VariableWrite::None;
    // 64-bit division: INT_MIN / -1 wraps to INT_MIN instead of trapping.
    return WriteInt(store, a.target, int64_t{store.GetInt(a.target)} / divisor);
}

VariableWrite Mod(CVariableStore& store, const TagView& tag) {
    const TwoArgs a = ReadTwo(tag);
    const int divisor = ResolveNumber(store, a.source);
    if (divisor == 0) return VariableWrite::None;
    // The remainder takes the sign of the target's value: -7 % 3 gives -1. The 64-bit operand also
    // keeps INT_MIN % -1 defined, with the result 0.
    return WriteInt(store, a.target, int64_t{store.GetInt(a.target)} % divisor);
}

VariableWrite Inc(CVariableStore& store, const TagView& tag) {
    const char* target = tag.Arg(0);
    return WriteInt(store, target, int64_t{store.GetInt(target)} + 1);
}

VariableWrite Dec(CVariableStore& store, const TagView& tag) {
    const char* target = tag.Arg(0);
    return WriteInt(store, target, int64_t{store.GetInt(target)} - 1);
}

VariableWrite Rnd(CVariableStore& store, const TagView& tag) {
    const char* target = tag.Arg(0);
    const int min = ResolveNumber(store, tag.Arg(1));
    const int max = ResolveNumber(store, tag.Arg(2));
    // Equal bounds would make the span 0 and the remainder below undefined.
    if (max == min) return WriteInt(store, target, min);
    // The span is taken in 64 bits so that extreme bounds cannot overflow; with max below min
    // the remainder keeps the sign of the (non-negative) random number, as in C.
    const int64_t span = int64_t{max} - min;
    // The upper bound is excluded: bounds 1 and 7 give 1 to 6. With 5 and 2 the span is -3, the
    // remainder is 0 to 2, and the result is 5 to 7.
    return WriteInt(store, target, min + platform::CrtRand() % span);
}

// Splits the text at its first run of operator characters: "(flag>=10)" gives "flag", ">=" and
// "10", and both sides then go through ResolveNumber. A null or empty condition, or one without an
// operator, is false.
bool EvaluateCondition(const CVariableStore& store, const char* condition) {
    const std::size_t len = condition != nullptr ? std::strlen(condition) : 0;
    auto is_operator = [](char c) { return c == '=' || c == '!' || c == '<' || c == '>'; };

    Arg left = {}, op = {}, right = {};
    std::size_t i = 0, n = 0;
    while (i < len && !is_operator(condition[i])) {
        // A double-byte character is copied or dropped as a unit, so a name too long for the
        // buffer does not end in half a character.
        const bool pair = platform::IsCp932LeadByte(static_cast<uint8_t>(condition[i])) && i + 1 < len;
        const std::size_t w = pair ? 2 : 1;
        if (condition[i] != '(' && n + w < sizeof left) {
            std::memcpy(left + n, condition + i, w);
            n += w;
        }
        i += w;
    }
    for (n = 0; i < len && is_operator(condition[i]); ++i) {
        if (n + 1 < sizeof op) op[n++] = condition[i];
    }
    for (n = 0; i < len; ++i) {
        // Spaces and closing parentheses are dropped wherever they stand. Going byte by byte is
        // enough here, because CP932 trail bytes start at 0x40, above both characters.
        if (condition[i] != ' ' && condition[i] != ')' && n + 1 < sizeof right) right[n++] = condition[i];
    }

    const int l = ResolveNumber(store, left);
    const int r = ResolveNumber(store, right);
    // Only the first character counts for equality, so "=" and "==" mean the same. The other
    // operators must match whole: "<>" or a lone "!" matches none and makes the condition false.
    if (op[0] == '=') return l == r;
    if (std::strcmp(op, "!=") == 0) return l != r;
    if (std::strcmp(op, "<=") == 0) return l <= r;
    if (std::strcmp(op, ">=") == 0) return l >= r;
    if (std::strcmp(op, "<") == 0) return l < r;
    if (std::strcmp(op, ">") == 0) return l > r;
    return false;
}

// The arguments are an optional file name, a label, then conditions alternating with separators.
// "|" starts a new group, and any other non-empty separator joins conditions as "and", so "and"
// binds tighter than "or".
bool EvaluateIf(const CVariableStore& store, const TagView& tag, IfTarget* target) {
    const int count = tag.Count();
    IfTarget where;
    std::snprintf(where.file, sizeof where.file, "%s", tag.Arg(0));
    int first = 1;
    // Only a first argument with the txt extension counts as a file, moving the conditions from
    // index 1 to 2. Otherwise it is the label, and file is emptied, which If tests.
    if (HasExtension(where.file, "txt")) {
        std::snprintf(where.label, sizeof where.label, "%s", tag.Arg(1));
        first = 2;
    } else {
        std::memcpy(where.label, where.file, sizeof where.label);
        where.file[0] = '\0';
    }

    // group stays true while no condition of the current group has failed. For a & b | c with only
    // a false, a clears it, b holds without effect, the "|" after b sets it again, and c triggers
    // the jump.
    bool group = true;
    bool jump = false;
    for (int k = first; k < count; k += 2) {
        const char* condition = tag.Arg(k);
        const char* separator = tag.Arg(k + 1);  // empty after the last condition
        const bool holds = EvaluateCondition(store, condition);
        const bool is_or = std::strcmp(separator, "|") == 0;
        // A group is decided only at its last condition, the one followed by "|" or by nothing; a
        // condition that holds before an "and" settles nothing yet.
        if (holds && group && (is_or || separator[0] == '\0')) jump = true;
        if (!holds) group = false;
        // Must follow the clearing above: in a | b with a false, the failure would otherwise carry
        // over and block b.
        if (is_or) group = true;
    }
    // The caller's target is written only when the jump is taken, and a null target just asks for
    // the result.
    if (jump && target != nullptr) *target = where;
    return jump;
}

// Returns 0 whether or not the condition holds; a taken jump shows only through the call on
// context.
int If(const CVariableStore& store, ScriptContext& context, const TagView& tag) {
    IfTarget target;
    if (!EvaluateIf(store, tag, &target)) return 0;
    if (target.file[0] != '\0') {
        context.JumpToFileLabel(target.file, target.label);
    } else {
        // Without a file, the label travels as the first parameter and the second stays empty.
        context.JumpToFileLabel(target.label, "");
    }
    return 0;
}

}  // namespace game
