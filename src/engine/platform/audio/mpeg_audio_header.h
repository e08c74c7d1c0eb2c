// MPEG audio frame headers: the four bytes that start every frame, and the standard tables
// of bit rates and sample rates they index.
#pragma once
#include <cstdint>

namespace platform {

enum class MpegVersion { Mpeg1, Mpeg2, Mpeg25 };

struct MpegFrameHeader {
    MpegVersion version = MpegVersion::Mpeg1;
    int layer = 0;  // 1, 2 or 3
    uint32_t bitrate_kbps = 0;
    uint32_t sample_rate = 0;
    uint32_t channels = 0;     // 1 for the mono mode, else 2
    uint32_t frame_bytes = 0;  // with the padding byte
    uint32_t samples_per_frame = 0;
};

/// Bit rate in kbit/s for the version and layer (1-3) at `index` (0-15); 0 for 0 (free
/// format) and 15 (forbidden).
uint32_t MpegBitrateKbps(MpegVersion version, int layer, uint32_t index);
/// Sample rate for `index` (0-2); 0 for the reserved index 3.
uint32_t MpegSampleRate(MpegVersion version, uint32_t index);

/// Reads the header at `p` (4 bytes). false for anything that is not a usable frame start:
/// no sync, reserved version or layer, free-format or forbidden bit rate, reserved rate.
bool ParseMpegHeader(const uint8_t* p, MpegFrameHeader& out);

}  // namespace platform
