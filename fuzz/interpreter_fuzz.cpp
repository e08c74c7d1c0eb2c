// libFuzzer target for the interpreter's command table.
#include "fuzz/interpreter_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RunInterpreterInput(data, size);
    return 0;
}
