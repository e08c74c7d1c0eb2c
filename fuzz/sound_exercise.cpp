// Runs every reader of sound files over one input: the WAVE reader, the converters, the MP3
// header reader and window, the Ogg Vorbis decoder and the buffers built on them. Shared by
// the fuzz target and the mutation test; whatever the bytes, it must neither crash nor hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/audio/audio_converter.h"
#include "engine/platform/audio/wave_reader.h"
#include "engine/platform/headless/headless_audio_device.h"
#include "engine/sound/acm.h"
#include "engine/sound/mp3.h"
#include "engine/sound/ogg_vorbis.h"
#include "engine/sound/sound_buffer.h"

namespace sound_fuzz {

void ExerciseSoundImage(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return;
    const uint32_t n = static_cast<uint32_t>(size);

    const platform::WaveFile wave = platform::ReadWave(data, size);
    if (wave.status == platform::WaveReadStatus::Ok) {
        if (const auto out = platform::SuggestPcmFormat(wave.format)) {
            if (auto conv = platform::OpenAudioConverter(wave.format, *out)) {
                std::vector<uint8_t> room(1000);
                uint32_t written = 0;
                // In pieces with little room, then whatever is left.
                for (uint32_t pos = 0; pos < wave.data_size; pos += 517) {
                    const uint32_t take = std::min<uint32_t>(517, wave.data_size - pos);
                    conv->convert(wave.data + pos, take, room.data(), static_cast<uint32_t>(room.size()), written,
                                  pos + take == wave.data_size);
                }
                for (int i = 0; i < 64 && conv->pending() > 0; ++i)
                    conv->convert(nullptr, 0, room.data(), static_cast<uint32_t>(room.size()), written, true);
            }
        }
    }

    {
        engine::CAcm acm;
        if (acm.Open(data, n) == 0 && acm.GetOutputSize() < (64u << 20)) {
            std::vector<uint8_t> out(acm.GetOutputSize() + 4096);
            acm.ConvertAll(out.data());
        }
    }
    {
        engine::CMp3 mp3;
        if (mp3.OpenStream(data, n) == 0) {
            std::vector<uint8_t> out(20000);
            for (int i = 0; i < 6; ++i) mp3.CopyPcm(out.data(), static_cast<uint32_t>(out.size()), i & 1);
            mp3.Rewind();
            mp3.CopyPcm(out.data(), static_cast<uint32_t>(out.size()), 0);
        }
    }
    {
        engine::COggVorbis ogg;
        if (ogg.OpenInPlace(data, n) == 0) {
            std::vector<uint8_t> out(30000);
            ogg.SetLoopPosition(3);
            for (int i = 0; i < 4; ++i) ogg.Read(out.data(), static_cast<uint32_t>(out.size()), i == 1 ? 1 : 0);
            ogg.SeekTime(100000);
            ogg.Read(out.data(), 999, 0);
            ogg.GetTime();
        }
    }
    // The buffers: a static one decodes everything (small inputs only: a static sound may
    // claim thousands of times its size in samples, which is real for silence).
    platform::HeadlessAudioDevice device(nullptr);
    if (size <= 16384) {
        engine::CSoundBuffer b;
        if (b.CreateStaticSoundBuffer(&device, data, n) == 0) {
            b.Play(0);
            device.render(3000);
        }
    }
    engine::CSoundBuffer s;
    if (s.CreateStreamSoundBuffer(&device, data, n) == 0) {
        s.Play(1);
        for (int i = 0; i < 3; ++i) {
            device.render(22050);
            s.ReadStream();
        }
        s.Stop();
    }
}

}  // namespace sound_fuzz
