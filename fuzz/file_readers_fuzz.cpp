// libFuzzer target of one file reader, chosen when the program is built (LUMO_FUZZ_TARGET).
#include "base/log.h"
#include "fuzz/file_readers_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::FileReaderTarget* target = [] {
        base::SetLogThreshold(base::LogLevel::Error);  // damaged input is logged at every turn
        return fuzz::FindFileReaderTarget(LUMO_FUZZ_TARGET);
    }();
    VERIFY(target != nullptr);
    target->run(data, size);
    return 0;
}
