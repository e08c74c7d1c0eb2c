// Sound decoding and mixing speed, as multiples of real time: how many seconds of audio one
// second of work decodes (Ogg Vorbis, MP3) or mixes (19 channels, as many as the game has).
#include <benchmark/benchmark.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/platform/audio/mixer.h"
#include "engine/sound/mp3.h"
#include "engine/sound/ogg_vorbis.h"

namespace {

// Times a Vorbis decoder, an MP3 decoder and the mixer on inputs made at run time. The Vorbis clip
// is encoded in memory from two sines a channel, the MP3 comes from an ffmpeg process, and the
// mixer's buffers are filled with a byte pattern. Both compressed inputs are static, so they are
// made once although the library may call a benchmark function several times. Each loop adds up
// the seconds of audio it asked for, and the rate counter divides that sum by the time spent: 20
// means 20 s of audio per second.
constexpr int kRate = 44100;
constexpr double kSeconds = 10.0;

std::vector<float> Music(int channels) {
    // Interleaved samples, 441,000 per channel. The channel number shifts the first sine (about
    // 218 Hz left, 288 Hz right), so the two sides differ, and the sum peaks at 0.5, below full
    // scale.
    std::vector<float> s(static_cast<size_t>(kSeconds * kRate) * channels);
    for (size_t i = 0; i < s.size() / channels; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * channels + c] =
                static_cast<float>(0.3 * std::sin(i * (0.031 + 0.01 * c)) + 0.2 * std::sin(i * 0.0071));
    return s;
}

std::vector<uint8_t> EncodeOgg() {
    const auto samples = Music(2);
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, 2, kRate, 0.5f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_page og;
    ogg_packet h1, h2, h3, op;
    // Appends the current page. Its header and body are separate blocks that belong to the stream,
    // so they are copied out before the next page is asked for.
    auto put = [&] {
        const size_t at = out.size();
        out.resize(at + og.header_len + og.body_len);
        std::memcpy(out.data() + at, og.header, og.header_len);
        std::memcpy(out.data() + at + og.header_len, og.body, og.body_len);
    };
    vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
    // The three header packets go first and are flushed to pages of their own, because Vorbis in
    // Ogg requires audio to begin on a fresh page.
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_stream_packetin(&os, &h3);
    while (ogg_stream_flush(&os, &og)) put();
    const size_t frames = samples.size() / 2;
    for (size_t pos = 0;;) {
        // The 441,000 frames make 430 blocks of 1024 and one of 680; the next pass gets n = 0,
        // which marks the end.
        const size_t n = std::min<size_t>(1024, frames - pos);
        if (n == 0) {
            // Writing zero samples tells the encoder that the input is over, so that it gives out
            // what it still holds and marks the last packet.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            // The encoder wants one array per channel, so the interleaved pairs are split here.
            float** b = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) b[0][i] = samples[2 * (pos + i)], b[1][i] = samples[2 * (pos + i) + 1];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // One write can yield no block or several, so blocks, packets and pages are each drained
        // in a loop.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) put();
            }
        }
        // Leaves only after the drain above, or the final blocks would be lost; the flush after
        // the loop then writes the last, partly filled page.
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &og)) put();
    ogg_stream_clear(&os);
    // The block and the analysis state were set up from vi, so they are cleared before it.
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

void BM_DecodeOggVorbis(benchmark::State& state) {
    static const std::vector<uint8_t> ogg = EncodeOgg();
    // One second of 16-bit stereo: 44,100 x 4 = 176,400 bytes.
    std::vector<uint8_t> pcm(kRate * 4);
    engine::COggVorbis decoder;
    decoder.OpenInPlace(ogg.data(), static_cast<uint32_t>(ogg.size()));
    double seconds = 0;
    for (auto _ : state) {
        decoder.Read(pcm.data(), static_cast<uint32_t>(pcm.size()), 1);  // one second, looping
        seconds += 1.0;
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeOggVorbis)->Unit(benchmark::kMillisecond);

// An MP3 made by ffmpeg (when it is installed): 60 s of stereo at 320 kbit/s (a streamed MP3 must
// hold more compressed bytes than its window of decoded chunks).
std::vector<uint8_t> MakeMp3() {
    const char* path = "/tmp/lumo_bench_sound.mp3";
    const std::string cmd = std::string("ffmpeg -nostdin -v error -y -f lavfi -i 'sine=frequency=440:duration=60' ") +
                            "-ac 2 -b:a 320k -c:a libmp3lame " + path;
    // A failed command gives an empty vector, which the benchmark turns into a skip. On success
    // the file holds about 2.4 MB (320,000 / 8 x 60).
    if (std::system(cmd.c_str()) != 0) return {};
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_DecodeMp3Stream(benchmark::State& state) {
    static const std::vector<uint8_t> mp3 = MakeMp3();
    engine::CMp3 decoder;
    // The empty check comes first, so the decoder is not opened without data.
    if (mp3.empty() || decoder.OpenStream(mp3.data(), static_cast<uint32_t>(mp3.size())) != 0) {
        state.SkipWithError("no MP3 (ffmpeg with libmp3lame is needed to make one)");
        return;
    }
    std::vector<uint8_t> pcm(kRate * 4 / 2);
    double seconds = 0;
    for (auto _ : state) {
        decoder.CopyPcm(pcm.data(), static_cast<uint32_t>(pcm.size()), 1);  // half a second, looping
        seconds += 0.5;
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeMp3Stream)->Unit(benchmark::kMillisecond);

// 19 looping channels of mixed formats (2 music streams at 44.1 kHz stereo, effects and
// voices at 22.05 kHz mono and 48 kHz stereo, so most are resampled), with volume and pan.
void BM_Mix19Channels(benchmark::State& state) {
    platform::Mixer mixer;
    // Declared after the mixer, so the buffers are destroyed before it.
    std::vector<std::unique_ptr<platform::AudioBuffer>> buffers;
    const uint32_t flags = platform::kBufferCtrlVolume | platform::kBufferCtrlPan | platform::kBufferCtrlFrequency;
    for (int i = 0; i < 19; ++i) {
        // Channels 0 and 1 are the music; of the other 17, the eight odd ones are mono and the
        // nine even ones 48 kHz stereo.
        const auto f = i < 2 ? platform::MakePcmFormat(2, 44100, 16)
                             : (i % 2 ? platform::MakePcmFormat(1, 22050, 16) : platform::MakePcmFormat(2, 48000, 16));
        // A size of avg_bytes_per_sec makes each buffer one second long whatever its format.
        auto b = mixer.create_buffer(f, f.avg_bytes_per_sec, flags);
        platform::LockedRegion r;
        b->lock(0, 0, r, platform::LockWhole::Yes);
        for (uint32_t k = 0; k < r.bytes1; ++k) r.part1[k] = static_cast<uint8_t>(k * 31 + i);
        b->unlock(r);
        // Volume and pan vary by index: channel 7 gets -600 and 1000, channel 9 gets -1200 and
        // -2000.
        b->set_volume(-300 * (i % 5));
        b->set_pan(i % 3 == 0 ? -2000 : 1000);
        b->play(platform::PlayLooping::Yes);
        buffers.push_back(std::move(b));
    }
    // Room for 1024 stereo frames, about 23.2 ms of sound at 44.1 kHz per mix.
    std::vector<int16_t> out(1024 * 2);
    double seconds = 0;
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
        seconds += 1024.0 / 44100;
    }
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix19Channels);

}  // namespace

BENCHMARK_MAIN();
