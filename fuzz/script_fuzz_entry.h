// One run of the script reader over arbitrary bytes, shared by the fuzz target and the
// deterministic mutation test of the regular build.
#pragma once
#include <cstddef>
#include <cstdint>

namespace fuzz {

/// Feeds data to the chunk reader, the tag splitter, the label table, the flow commands, the
/// variable commands and the variable readers. Aborts (through VERIFY) when an invariant of
/// the scanner breaks: a position that does not advance, or a chunk, name or argument longer
/// than its buffer allows. Bounded in time by the size of the input.
void RunScriptInput(const uint8_t* data, std::size_t size);

}  // namespace fuzz
