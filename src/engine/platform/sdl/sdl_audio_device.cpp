// SDL2 audio output: a device opened at the mixer's format, its callback mixing.
#include "engine/platform/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "base/log.h"
#include "engine/platform/audio/mixer.h"

namespace platform {
namespace {

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override {
        if (m_device) SDL_CloseAudioDevice(m_device);  // waits for a running callback
        if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open() {
        // Without a sound card the ALSA driver fills stderr with its own complaints before SDL
        // gives up; a sound server, if one runs, is then the only output worth trying.
        std::error_code ec;
        if (!std::getenv("SDL_AUDIODRIVER") && !std::filesystem::exists("/dev/snd", ec))
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            LOG_WARN("audio", "no sound (SDL audio: %s); the game runs silent", SDL_GetError());
            return false;
        }
        m_subsystem = true;
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(kDeviceRate);
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(kDeviceChannels);
        want.samples = 1024;  // about 23 ms per callback
        want.callback = &SdlAudioDevice::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_device == 0) {
            LOG_WARN("audio", "no sound (opening the output failed: %s); the game runs silent", SDL_GetError());
            return false;
        }
        LOG_INFO("audio", "sound output on %s, %d Hz", SDL_GetCurrentAudioDriver(), have.freq);
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    std::unique_ptr<AudioBuffer> create_buffer(const WaveFormat& format, uint32_t bytes, uint32_t flags) override {
        return m_mixer.create_buffer(format, bytes, flags);
    }
    std::string_view name() const override { return "sdl"; }

private:
    static void callback(void* user, Uint8* stream, int len) {
        auto* self = static_cast<SdlAudioDevice*>(user);
        self->m_mixer.mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
    }

    Mixer m_mixer;
    SDL_AudioDeviceID m_device = 0;
    bool m_subsystem = false;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice() {
    auto device = std::make_unique<SdlAudioDevice>();
    if (!device->open()) return nullptr;
    return device;
}

}  // namespace platform
