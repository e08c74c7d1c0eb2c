// A secondary sound buffer: memory of samples in one PCM format that the device mixes into
// its 44.1 kHz stereo output, with the controls a game needs (volume, pan, frequency).
#pragma once
#include <cstdint>

#include "engine/platform/wave_format.h"

namespace platform {

/// Results of buffer operations: 0 is success, every failure is negative.
using AudioResult = int32_t;
inline constexpr AudioResult kAudioOk = 0;
inline constexpr AudioResult kAudioBufferLost = -1;  // the memory is gone; restore first
inline constexpr AudioResult kAudioInvalidParam = -2;
inline constexpr AudioResult kAudioControlUnavailable = -3;  // the buffer was made without it
inline constexpr AudioResult kAudioInvalidCall = -4;         // e.g. a second lock, unlock of nothing
inline constexpr AudioResult kAudioBadFormat = -5;
inline constexpr AudioResult kAudioNoDevice = -6;

/// Creation flags. A control is available only when its flag was given.
inline constexpr uint32_t kBufferCtrlFrequency = 0x00000020;
inline constexpr uint32_t kBufferCtrlPan = 0x00000040;
inline constexpr uint32_t kBufferCtrlVolume = 0x00000080;
inline constexpr uint32_t kBufferCtrlPositionNotify = 0x00000100;
inline constexpr uint32_t kBufferGlobalFocus = 0x00008000;  // keeps playing without focus
inline constexpr uint32_t kBufferGetCurrentPosition2 = 0x00010000;

/// Status bits.
inline constexpr uint32_t kBufferStatusPlaying = 0x1;
inline constexpr uint32_t kBufferStatusLost = 0x2;
inline constexpr uint32_t kBufferStatusLooping = 0x4;

inline constexpr int32_t kVolumeSilent = -10000;  // hundredths of a decibel
inline constexpr int32_t kPanLeft = -10000, kPanRight = 10000;
inline constexpr uint32_t kFrequencyOriginal = 0, kFrequencyMin = 100, kFrequencyMax = 200000;

/// A region handed out by `lock`: one part, or two when it wraps past the end.
struct LockedRegion {
    uint8_t* part1 = nullptr;
    uint32_t bytes1 = 0;
    uint8_t* part2 = nullptr;
    uint32_t bytes2 = 0;
};

enum class LockWhole { No, Yes };
enum class PlayLooping { No, Yes };

class AudioBuffer {
public:
    virtual ~AudioBuffer() = default;

    virtual const WaveFormat& format() const = 0;
    virtual uint32_t size() const = 0;  // bytes

    /// Hands out `bytes` from `offset` (wrapping at the end) for writing; the region holds
    /// the current samples. `LockWhole::Yes` ignores offset and bytes. One lock at a time.
    virtual AudioResult lock(uint32_t offset, uint32_t bytes, LockedRegion& out, LockWhole whole) = 0;
    /// Commits what was written into a region from `lock`.
    virtual AudioResult unlock(const LockedRegion& region) = 0;

    /// Starts playing from the current position; a non-looping buffer stops at its end
    /// (its position goes back to 0), a looping one wraps.
    virtual AudioResult play(PlayLooping looping) = 0;
    /// Stops playing, keeping the position.
    virtual AudioResult stop() = 0;
    virtual AudioResult get_status(uint32_t& status) const = 0;
    /// Play cursor: the byte the mixer reads next (it never reads ahead of it, so all before
    /// it may be written). Write cursor: 10 ms ahead of the play cursor while playing (the
    /// part between is spoken for), equal to it when stopped.
    virtual AudioResult get_current_position(uint32_t* play, uint32_t* write) const = 0;
    /// Moves the play cursor (rounded down to a whole sample frame); beyond the end is refused.
    virtual AudioResult set_current_position(uint32_t offset) = 0;

    /// Hundredths of a decibel, -10000 (silent) to 0; amplitude 10^(volume/2000).
    virtual AudioResult set_volume(int32_t volume) = 0;
    virtual AudioResult get_volume(int32_t& volume) const = 0;
    /// -10000 (left only) to 10000 (right only); the other side is attenuated by |pan|.
    virtual AudioResult set_pan(int32_t pan) = 0;
    virtual AudioResult get_pan(int32_t& pan) const = 0;
    /// Samples per second, 100 to 200000, or 0 for the format's own rate.
    virtual AudioResult set_frequency(uint32_t hz) = 0;
    virtual AudioResult get_frequency(uint32_t& hz) const = 0;

    /// Gives a lost buffer its memory back (silence); the caller must write it again.
    virtual AudioResult restore() = 0;
};

}  // namespace platform
