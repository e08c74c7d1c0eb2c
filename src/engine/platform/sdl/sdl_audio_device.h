// The real sound output on SDL2: the audio callback runs the mixer.
#pragma once
#include <memory>

#include "engine/platform/audio_device.h"

namespace platform {

/// Opens the default output at 44.1 kHz, 16-bit stereo and starts it. Null, with one log
/// line, when there is no sound server or device; the program then goes on with
/// `MakeSilentAudioDevice`.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice();

}  // namespace platform
