// libFuzzer target: the LZSS decoder on arbitrary streams, and the encoder's round trip.
#include <cstddef>
#include <cstdint>

int FuzzLzssDecode(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzLzssDecode(data, size); }
