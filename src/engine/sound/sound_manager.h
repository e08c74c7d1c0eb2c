// The process's sound device and the registry of streaming buffers. All state is static:
// there is one device per process. The object itself listens to the main window.
#pragma once
#include <cstdint>

#include "engine/platform/audio_device.h"
#include "engine/platform/clock.h"
#include "engine/task/engine_object.h"

namespace engine {

class CSoundBuffer;

class CSoundManager : public CEngineObject {
public:
    CSoundManager();
    /// Leaves the device to its owner (the application) and marks the manager uninitialised.
    ~CSoundManager() override;

    /// Takes the device and the timer service the buffers use (both owned by the caller and
    /// alive until shutdown). 0 success; 1 already initialised; kAudioNoDevice (negative)
    /// without a device: the manager then stays uninitialised and every sound is silent.
    static int Initialize(platform::AudioDevice* device, platform::Timers* timers);
    static bool IsInitialized();
    static platform::AudioDevice* GetDevice();

    /// Flags bit 0: a static buffer (the creation's code is returned); else bit 1: a streaming
    /// buffer, registered on success (0), 1 on failure; neither: 0 and nothing is created.
    /// 1 when not initialised.
    static int CreateBuffer(CSoundBuffer* buffer, const uint8_t* image, uint32_t size, int flags);
    static void RegisterStream(CSoundBuffer* buffer);
    /// 1 when the buffer was registered and is now removed, else 0.
    static int UnregisterStream(CSoundBuffer* buffer);
    /// RestoreBuffer on every registered stream.
    static void RestoreAll();
    static int GetStreamCount();
    static int GetRegistrationCount();

    /// Activation of the application (WM_ACTIVATEAPP with a non-zero wParam) restores lost
    /// streams. Never consumes a message.
    int WndProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    /// Forgets the device and every registration (tests, and the end of the process).
    static void Shutdown();
};

}  // namespace engine
