// libFuzzer target: BMP and PNG decoding and loading into surfaces.
#include <cstddef>
#include <cstdint>

#include "base/log.h"
#include "graphics_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        base::SetLogThreshold(base::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    fuzz_graphics::DecodeImageBytes(data, size);
    return 0;
}
