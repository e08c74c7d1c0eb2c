// libFuzzer entry: sound file images of any kind through every decoder.
#include <cstddef>
#include <cstdint>

namespace sound_fuzz {
void ExerciseSoundImage(const uint8_t* data, size_t size);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sound_fuzz::ExerciseSoundImage(data, size);
    return 0;
}
