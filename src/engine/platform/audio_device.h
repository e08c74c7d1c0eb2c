// The sound output of the process: 44.1 kHz, 16-bit stereo, fed by secondary buffers.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/platform/audio_buffer.h"

namespace platform {

inline constexpr uint32_t kDeviceRate = 44100;
inline constexpr uint32_t kDeviceChannels = 2;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// A new buffer of `bytes` in `format` (PCM, 8 or 16 bits, 1 or 2 channels, any rate),
    /// with the controls in `flags` (kBufferCtrl...). Null when refused: bad format or size.
    /// Every buffer must be destroyed before its device.
    virtual std::unique_ptr<AudioBuffer> create_buffer(const WaveFormat& format, uint32_t bytes, uint32_t flags) = 0;
    /// "sdl", "headless" or "silent".
    virtual std::string_view name() const = 0;
};

}  // namespace platform
