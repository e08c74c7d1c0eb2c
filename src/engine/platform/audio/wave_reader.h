// A RIFF WAVE file image in memory: its format and where its samples are.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/platform/wave_format.h"

namespace platform {

enum class WaveReadStatus {
    Ok,
    NotWave,   // no RIFF form of type WAVE at the top level
    NoFormat,  // the form has no usable 'fmt ' chunk (absent, or shorter than 14 bytes)
    NoData,    // no 'data' chunk after the 'fmt ' chunk
};

struct WaveFile {
    WaveReadStatus status = WaveReadStatus::NotWave;
    WaveFormat format;
    const uint8_t* data = nullptr;  // points into the image
    uint32_t data_size = 0;         // cut to what the image holds
};

/// Finds the first RIFF 'WAVE' form among the top-level chunks, its 'fmt ' chunk, and the
/// 'data' chunk that follows it (as a stream reader moving forward would). Chunk sizes that
/// reach past the end of the image are cut to it; odd sizes are padded to even.
WaveFile ReadWave(const uint8_t* image, size_t size);

/// True when the image starts like a RIFF WAVE file.
bool LooksLikeWave(const uint8_t* image, size_t size);

}  // namespace platform
