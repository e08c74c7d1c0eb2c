// libFuzzer target: the archive reader on arbitrary files.
#include <cstddef>
#include <cstdint>

int FuzzArchiveReader(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzArchiveReader(data, size); }
