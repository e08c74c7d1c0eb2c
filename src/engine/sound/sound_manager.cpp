// The sound device and the stream registry.
#include "engine/sound/sound_manager.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/sound/sound_buffer.h"
#include "engine/sound/sound_trace.h"

namespace engine {
namespace {

struct State {
    bool initialized = false;
    platform::AudioDevice* device = nullptr;
    std::vector<CSoundBuffer*> streams;
    int registrations = 0;
    std::recursive_mutex registry;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

CSoundManager::CSoundManager() : CEngineObject("CSoundManager") {}
CSoundManager::~CSoundManager() { Shutdown(); }

int CSoundManager::Initialize(platform::AudioDevice* device, platform::Timers* timers) {
    State& s = S();
    if (s.initialized) return 1;
    if (!device) return platform::kAudioNoDevice;
    s.device = device;
    COneShotTimer::SetTimers(timers);
    s.initialized = true;
    LOG_INFO("sound", "sound device \"%.*s\"", static_cast<int>(device->name().size()), device->name().data());
    return 0;
}

bool CSoundManager::IsInitialized() { return S().initialized; }
platform::AudioDevice* CSoundManager::GetDevice() { return S().initialized ? S().device : nullptr; }

int CSoundManager::CreateBuffer(CSoundBuffer* buffer, const uint8_t* image, uint32_t size, int flags) {
    State& s = S();
    if (!s.initialized || !buffer) return 1;
    if (flags & 1) return buffer->CreateStaticSoundBuffer(s.device, image, size);
    if (flags & 2) {
        if (buffer->CreateStreamSoundBuffer(s.device, image, size) != 0) return 1;
        RegisterStream(buffer);
        return 0;
    }
    return 0;
}

void CSoundManager::RegisterStream(CSoundBuffer* buffer) {
    State& s = S();
    if (!s.initialized) return;
    std::lock_guard lock(s.registry);
    s.streams.push_back(buffer);
    ++s.registrations;
}

int CSoundManager::UnregisterStream(CSoundBuffer* buffer) {
    State& s = S();
    if (!s.initialized) return 0;
    std::lock_guard lock(s.registry);
    auto it = std::find(s.streams.begin(), s.streams.end(), buffer);
    if (it == s.streams.end()) return 0;
    s.streams.erase(it);
    return 1;
}

void CSoundManager::RestoreAll() {
    State& s = S();
    if (!s.initialized) return;
    // Restoring takes each buffer's own lock and may empty the buffer, which unregisters it: walk a
    // copy taken under the registry lock, so that the list never changes under the walk and the
    // registry lock is never held while a buffer lock is taken (the refill thread takes them the
    // other way round). Buffers are destroyed on this thread only, so every pointer stays valid.
    std::vector<CSoundBuffer*> streams;
    {
        std::lock_guard lock(s.registry);
        streams = s.streams;
    }
    for (CSoundBuffer* b : streams) b->RestoreBuffer();
}

int CSoundManager::GetStreamCount() {
    std::lock_guard lock(S().registry);
    return static_cast<int>(S().streams.size());
}

int CSoundManager::GetRegistrationCount() { return S().registrations; }

int CSoundManager::WndProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM) {
    if (message == platform::WM_ACTIVATEAPP && wParam != 0) RestoreAll();
    return 0;
}

void CSoundManager::Shutdown() {
    State& s = S();
    std::lock_guard lock(s.registry);
    s.initialized = false;
    s.device = nullptr;
    s.streams.clear();
    s.registrations = 0;
    COneShotTimer::SetTimers(nullptr);
}

}  // namespace engine
