// libFuzzer target for the interpreter's command table.
#include "base/log.h"
#include "fuzz/interpreter_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        base::SetLogThreshold(base::LogLevel::Error);  // every input ends its script, and says so
        return true;
    }();
    (void)quiet;
    fuzz::RunInterpreterInput(data, size);
    return 0;
}
