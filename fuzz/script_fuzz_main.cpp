// libFuzzer target for the script reader and the variable readers.
#include "fuzz/script_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RunScriptInput(data, size);
    return 0;
}
