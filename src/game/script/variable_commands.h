// The variable commands of the script (Mov ... Rnd), the conditional jump If, and the rule by
// which every numeric argument may name an integer variable.
//
// Each command takes the tag as the interpreter split it. All of them end the tag
// with step code 0; integer results are written with notification and clamped to the target's
// range, and a target that does not exist reads as 0 and is never written.
#pragma once

#include "game/script/script_context.h"
#include "game/script/script_parser.h"
#include "game/script/variable_store.h"

namespace game {

/// The value of a numeric argument: the integer variable of that name when there is one,
/// otherwise the text read as a decimal integer (blanks, sign, digits; anything else 0).
int ResolveNumber(const CVariableStore& store, const char* text);

/// What a variable command wrote, so that the interpreter can refresh the system bar's scene
/// title and "DATE" after a string Mov.
enum class VariableWrite { None, Integer, String };

/// Mov target, source. A string target takes the string variable named by source, else the
/// decimal text of the integer variable of that name, else the source text itself; an integer
/// target takes the source's value.
VariableWrite Mov(CVariableStore& store, const TagView& tag);
/// Add target, source: appends to a string target (cut to 255 bytes), else adds.
VariableWrite Add(CVariableStore& store, const TagView& tag);
VariableWrite Sub(CVariableStore& store, const TagView& tag);
VariableWrite Mul(CVariableStore& store, const TagView& tag);
/// Div and Mod truncate toward zero (the remainder has the sign of the dividend) and do
/// nothing when the divisor is 0.
VariableWrite Div(CVariableStore& store, const TagView& tag);
VariableWrite Mod(CVariableStore& store, const TagView& tag);
VariableWrite Inc(CVariableStore& store, const TagView& tag);
VariableWrite Dec(CVariableStore& store, const TagView& tag);
/// Rnd target, min, max: min + (rand() mod (max - min)) from the C library generator of the
/// platform; min itself, without drawing a number, when max equals min.
VariableWrite Rnd(CVariableStore& store, const TagView& tag);

/// Evaluates one condition of If: left text, operator ("=", "==", "!=", "<", "<=", ">", ">="),
/// right text; "(" is left out of the left text (blanks there are kept), spaces and ")" are left
/// out of the right text, and both sides resolve as numeric arguments. Another operator is false.
bool EvaluateCondition(const CVariableStore& store, const char* condition);

/// Where an If jumps: label, or script file (extension "txt") and label.
struct IfTarget {
    char file[CScriptParser::kArgumentSize] = {};
    char label[CScriptParser::kArgumentSize] = {};
};

/// Evaluates an If tag: conditions alternate with separators; "|" joins with or, any other
/// separator with and, and and binds tighter. \returns true (and the target) when some
/// "|"-separated group holds entirely.
bool EvaluateIf(const CVariableStore& store, const TagView& tag, IfTarget* target);

/// If: evaluates the tag and, when it holds, jumps as Jump does (a file first loads that
/// script). \returns the step code, always 0.
int If(const CVariableStore& store, ScriptContext& context, const TagView& tag);

}  // namespace game
