// One run of the interpreter over arbitrary bytes, shared by the fuzz target and the
// deterministic run of the regular build.
#pragma once
#include <cstddef>
#include <cstdint>

namespace fuzz {

/// Splits data at line feeds into tags (each made to begin with "<" and cut to the 259 bytes a
/// tag chunk keeps) and runs each through the interpreter's command table, with the same bytes
/// loaded as the running script, so that jumps, calls and returns land somewhere; a few frames
/// run between the tags. Aborts (through VERIFY) when a step code or a field of the interpreter
/// leaves its range. Bounded in time by the size of the input.
void RunInterpreterInput(const uint8_t* data, std::size_t size);

}  // namespace fuzz
