// MPEG audio frame header tables and parsing.
#include "engine/platform/audio/mpeg_audio_header.h"

namespace platform {
namespace {

// clang-format off
constexpr uint16_t kBitrates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},   // MPEG-1 layer 1
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},      // MPEG-1 layer 2
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},       // MPEG-1 layer 3
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},      // MPEG-2 layer 1
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},           // MPEG-2 layers 2, 3
};
// clang-format on
constexpr uint32_t kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

}  // namespace

uint32_t MpegBitrateKbps(MpegVersion version, int layer, uint32_t index) {
    if (layer < 1 || layer > 3 || index > 15) return 0;
    if (version == MpegVersion::Mpeg1) return kBitrates[layer - 1][index];
    // MPEG-2.5 shares the MPEG-2 rows, in which layers 2 and 3 have one row between them.
    return kBitrates[layer == 1 ? 3 : 4][index];
}

uint32_t MpegSampleRate(MpegVersion version, uint32_t index) {
    if (index > 2) return 0;
    // The enum value is the row number, so the order of MpegVersion and of kRates must stay the
    // same.
    return kRates[static_cast<int>(version)][index];
}

bool ParseMpegHeader(const uint8_t* p, MpegFrameHeader& out) {
    // The sync is 11 set bits: the whole first byte and the top three bits of the second.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const uint32_t version_bits = (p[1] >> 3) & 3;
    const uint32_t layer_bits = (p[1] >> 1) & 3;
    if (version_bits == 1 || layer_bits == 0) return false;
    MpegFrameHeader h;
    h.version = version_bits == 3 ? MpegVersion::Mpeg1 : version_bits == 2 ? MpegVersion::Mpeg2 : MpegVersion::Mpeg25;
    // The layer bits count backwards: 3 is layer 1, 2 is layer 2 and 1 is layer 3.
    h.layer = 4 - static_cast<int>(layer_bits);
    h.bitrate_kbps = MpegBitrateKbps(h.version, h.layer, p[2] >> 4);
    h.sample_rate = MpegSampleRate(h.version, (p[2] >> 2) & 3);
    if (h.bitrate_kbps == 0 || h.sample_rate == 0) return false;
    const uint32_t padding = (p[2] >> 1) & 1;
    h.channels = (p[3] >> 6) == 3 ? 1 : 2;
    const uint32_t bps = h.bitrate_kbps * 1000;
    if (h.layer == 1) {
        h.samples_per_frame = 384;
        // Layer 1 counts in 4-byte slots, so the division is cut to whole slots before
        // multiplying: 384 kbit/s at 48000 Hz gives 96 slots, 384 bytes, or 388 with padding.
        h.frame_bytes = (12 * bps / h.sample_rate + padding) * 4;
    } else {
        const bool half = h.layer == 3 && h.version != MpegVersion::Mpeg1;
        h.samples_per_frame = half ? 576 : 1152;
        // 128 kbit/s at 44100 Hz in MPEG-1 layer 3 gives 417 bytes, or 418 with padding. Frames of
        // half the samples use half the factor.
        h.frame_bytes = (half ? 72 : 144) * bps / h.sample_rate + padding;
    }
    // The result is stored only now, so a rejected header leaves the caller's struct untouched.
    out = h;
    return true;
}

}  // namespace platform
