// The SDL device opens on SDL's dummy driver and fails cleanly where there is no output.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/sdl/sdl_audio_device.h"

namespace platform {
namespace {

TEST(SdlAudioDevice, OpensOnTheDummyDriverAndFailsWithoutAnOutput) {
    // SDL reads SDL_AUDIODRIVER; a driver that does not exist is what a machine without a
    // sound server looks like to it.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(OpenSdlAudioDevice(), nullptr);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = OpenSdlAudioDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->name(), "sdl");
    auto b = device->create_buffer(MakePcmFormat(2, 44100, 16), 44100 * 4, kBufferCtrlVolume);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->play(PlayLooping::Yes), kAudioOk);
    b.reset();  // buffers go before their device
    device.reset();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace platform
