// The sample game's movies, encoded with libavcodec and muxed with libavformat.
#include "movie_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include "game/movie/movie_mask.h"
#include "generated_assets.h"

namespace demo_builder {
namespace {

// Used for the audio encoder's setup and time base, the sample counts in EncodeMovie and the
// scene's tone, so that one sample index means the same moment in each.
constexpr int kSoundRate = 44100;

// BT.601 studio range, the form MPEG-1 pictures carry.
uint8_t Luma(int r, int g, int b) { return static_cast<uint8_t>(16 + (66 * r + 129 * g + 25 * b + 128) / 256); }
// The three weights add up to zero, so any grey gives exactly 128. Pure blue gives 128 + 28688 /
// 256 = 240 and pure yellow 128 - 28432 / 256 = 17, so the cast to a byte never wraps.
uint8_t ChromaB(int r, int g, int b) { return static_cast<uint8_t>(128 + (-38 * r - 74 * g + 112 * b + 128) / 256); }
uint8_t ChromaR(int r, int g, int b) { return static_cast<uint8_t>(128 + (112 * r - 94 * g - 18 * b + 128) / 256); }

// Fills the three planes of a 4:2:0 frame whose buffers are already allocated. `rgb` must hold w x
// h pixels. Rows are stepped by linesize, not by w, because libav may pad each row.
void ToYuv(const std::vector<uint32_t>& rgb, int w, int h, AVFrame* f) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgb[static_cast<size_t>(y) * w + x];
            f->data[0][y * f->linesize[0] + x] = Luma(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
        }
    // One chroma sample stands for a 2 x 2 block, taken from the block's average colour. k runs
    // over the block: k = 3 reads row 2y + 1, column 2x + 1. With an odd size the last column or
    // row would get no chroma, hence the even sizes the recipe asks for.
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x) {
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                const uint32_t c = rgb[static_cast<size_t>(2 * y + k / 2) * w + 2 * x + k % 2];
                r += c >> 16 & 0xFF;
                g += c >> 8 & 0xFF;
                b += c & 0xFF;
            }
            f->data[1][y * f->linesize[1] + x] = ChromaB(r / 4, g / 4, b / 4);
            f->data[2][y * f->linesize[2] + x] = ChromaR(r / 4, g / 4, b / 4);
        }
}

// Everything one encoding holds, freed together.
struct Encoding {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* video_stream = nullptr;
    AVStream* audio_stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // Runs on every return from EncodeMovie, however far the setup got; the libav free calls
    // accept null pointers. The memory writer needs its own close, since avformat_free_context
    // does not free `pb`, and closing it hands back a buffer that must be freed too.
    ~Encoding() {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_frame_free(&frame);
        av_packet_free(&packet);
        if (format) {
            if (format->pb) {
                uint8_t* rest = nullptr;
                avio_close_dyn_buf(format->pb, &rest);
                av_free(rest);
            }
            avformat_free_context(format);
        }
    }
    // Sends one frame (null: the end) and writes every packet the encoder gives back.
    bool Send(AVCodecContext* codec, AVStream* stream, AVFrame* f) {
        // Draining the encoder after each frame means it can always take the next one. EAGAIN says
        // it wants more input, EOF that a flush is complete; both are normal ends of the loop.
        if (avcodec_send_frame(codec, f) < 0) return false;
        for (;;) {
            const int r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // Encoders count in their own units (pictures or samples), while the muxer may have
            // chosen another base for the stream when the header was written. With a base of
            // 1/90000, picture 1 at 30 fps becomes 3000.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, so the same one
            // serves the next round.
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }
};

// `setup` runs between allocation and opening, as the codec reads its parameters when it opens.
// The result is null both when the encoder is missing and when it refuses the settings, because
// avcodec_free_context also clears the pointer. The caller owns the context.
AVCodecContext* OpenEncoder(AVCodecID id, const std::function<void(AVCodecContext*)>& setup) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) return nullptr;
    // Bit-exact mode and a single thread keep the output from varying with the machine's core
    // count.
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    c->thread_count = 1;
    setup(c);
    if (avcodec_open2(c, codec, nullptr) < 0) avcodec_free_context(&c);
    return c;
}

}  // namespace

// Opens the encoders, copies their parameters into streams, writes the header, feeds sound and
// pictures by turns, flushes and takes the finished bytes from memory. `recipe.picture` must be
// set.
std::optional<std::vector<uint8_t>> EncodeMovie(const MovieRecipe& recipe) {
    // The program stream muxer warns of its buffer model for every pack of a fixed-quality
    // stream; the files play all the same, so only errors are shown.
    av_log_set_level(AV_LOG_ERROR);
    Encoding e;
    if (avformat_alloc_output_context2(&e.format, nullptr, "mpeg", nullptr) < 0 || !e.format) return std::nullopt;
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    e.video = OpenEncoder(AV_CODEC_ID_MPEG1VIDEO, [&](AVCodecContext* c) {
        c->width = recipe.width;
        c->height = recipe.height;
        c->time_base = AVRational{1, recipe.fps};
        c->framerate = AVRational{recipe.fps, 1};
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        // A key picture every half second: every 15 pictures at 30 fps.
        c->gop_size = recipe.fps / 2;
        // Without B-frames, packets leave the encoder in display order.
        c->max_b_frames = 0;
        c->flags |= AV_CODEC_FLAG_QSCALE;
        c->global_quality = FF_QP2LAMBDA * 4;
        // The pictures are coded at a fixed quality; the rate only tells the muxer how fast to
        // pace its packs.
        c->bit_rate = 8000000;
    });
    if (!e.video) {
        std::fputs("demo-builder: no MPEG-1 video encoder\n", stderr);
        return std::nullopt;
    }
    if (recipe.sound) {
        e.audio = OpenEncoder(AV_CODEC_ID_MP2, [](AVCodecContext* c) {
            c->sample_fmt = AV_SAMPLE_FMT_S16;
            c->sample_rate = kSoundRate;
            av_channel_layout_default(&c->ch_layout, 2);
            c->bit_rate = 128000;
            c->time_base = AVRational{1, kSoundRate};
        });
        if (!e.audio) {
            std::fputs("demo-builder: no MPEG audio layer II encoder\n", stderr);
            return std::nullopt;
        }
    }
    e.video_stream = avformat_new_stream(e.format, nullptr);
    if (!e.video_stream || avcodec_parameters_from_context(e.video_stream->codecpar, e.video) < 0) return std::nullopt;
    e.video_stream->time_base = e.video->time_base;
    if (e.audio) {
        e.audio_stream = avformat_new_stream(e.format, nullptr);
        if (!e.audio_stream || avcodec_parameters_from_context(e.audio_stream->codecpar, e.audio) < 0)
            return std::nullopt;
        e.audio_stream->time_base = e.audio->time_base;
    }
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    // The muxer writes into a growing memory buffer, which has to exist before the header is
    // written.
    if (!e.frame || !e.packet || avio_open_dyn_buf(&e.format->pb) < 0) return std::nullopt;
    if (avformat_write_header(e.format, nullptr) < 0) return std::nullopt;

    std::vector<uint32_t> rgb(static_cast<size_t>(recipe.width) * recipe.height);
    AVFrame* sound = av_frame_alloc();
    // For 90 pictures at 30 fps this is 90 x 44100 / 30 = 132300 samples.
    const int64_t total_samples = int64_t{recipe.frames} * kSoundRate / recipe.fps;
    int64_t sample = 0;
    bool ok = true;
    for (int i = 0; i < recipe.frames && ok; ++i) {
        // The sound up to the end of this picture goes first, so the two stay interleaved.
        while (ok && e.audio && sample < std::min(total_samples, int64_t{i + 1} * kSoundRate / recipe.fps)) {
            // The encoder may still hold the previous buffer, so each block gets a new one. Unref
            // also resets the fields, which is why format, rate and layout are set again every
            // time.
            av_frame_unref(sound);
            sound->format = AV_SAMPLE_FMT_S16;
            sound->sample_rate = kSoundRate;
            av_channel_layout_default(&sound->ch_layout, 2);
            sound->nb_samples = e.audio->frame_size;
            if (av_frame_get_buffer(sound, 0) < 0) {
                ok = false;
                break;
            }
            auto* pcm = reinterpret_cast<int16_t*>(sound->data[0]);
            for (int k = 0; k < sound->nb_samples; ++k) {
                // Blocks have a fixed size, so the last one is filled up with silence. With layer
                // II's 1152 samples a block, 132300 samples take 115 blocks, the last 180 samples
                // being silent.
                const double v = sample + k < total_samples ? recipe.sound(sample + k) : 0.0;
                pcm[2 * k] = pcm[2 * k + 1] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
            }
            sound->pts = sample;
            sample += sound->nb_samples;
            ok = e.Send(e.audio, e.audio_stream, sound);
        }
        av_frame_unref(e.frame);
        e.frame->format = AV_PIX_FMT_YUV420P;
        e.frame->width = recipe.width;
        e.frame->height = recipe.height;
        if (!ok || av_frame_get_buffer(e.frame, 0) < 0) {
            ok = false;
            break;
        }
        // The same pixel buffer is passed each time and still holds the previous picture, so the
        // callback has to fill every pixel.
        recipe.picture(i, rgb);
        ToYuv(rgb, recipe.width, recipe.height, e.frame);
        e.frame->pts = i;
        // A new frame carries no quality, and in fixed-quality mode the encoder reads it from the
        // frame.
        e.frame->quality = e.video->global_quality;
        ok = e.Send(e.video, e.video_stream, e.frame);
    }
    av_frame_free(&sound);
    // A null frame makes each encoder give up what it still holds; this must come before the
    // trailer, which ends the file.
    if (!ok || !e.Send(e.video, e.video_stream, nullptr) || (e.audio && !e.Send(e.audio, e.audio_stream, nullptr)) ||
        av_write_trailer(e.format) < 0) {
        std::fputs("demo-builder: a movie could not be encoded\n", stderr);
        return std::nullopt;
    }
    uint8_t* data = nullptr;
    const int size = avio_close_dyn_buf(e.format->pb, &data);
    // Closing the buffer has freed the writer, so the pointer is cleared to keep the destructor
    // from closing it again.
    e.format->pb = nullptr;
    std::vector<uint8_t> bytes(data, data + std::max(size, 0));
    av_free(data);
    return bytes;
}

std::vector<uint8_t> KeyPicture() {
    // A small 24-bit picture: what matters is its bytes, whose count is the masked length.
    std::vector<uint32_t> rgb(32 * 16);
    // Bit 2 of x ^ y flips every four pixels in either direction, which gives a checkerboard of 4
    // x 4 squares.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) rgb[static_cast<size_t>(y) * 32 + x] = (x ^ y) & 4 ? 0xC8A040 : 0x302010;
    return EncodeBmp24(32, 16, rgb);
}

bool WriteDemoMovies(const std::filesystem::path& movie_dir) {
    std::error_code ec;
    std::filesystem::create_directories(movie_dir, ec);

    // The logo: a bright disc that grows out of a dark blue screen, 2 s, full screen, silent.
    MovieRecipe logo;
    logo.width = 800;
    logo.height = 600;
    logo.frames = 60;
    logo.picture = [](int index, std::vector<uint32_t>& rgb) {
        // Grows from 20 to 20 + 59 x 4 = 256 pixels, so even with its 6-pixel white ring the disc
        // stays inside the 300 above and below the centre.
        const double radius = 20.0 + index * 4.0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const double d = std::hypot(x - 400.0, y - 300.0);
                rgb[static_cast<size_t>(y) * 800 + x] = d < radius ? 0xF0D060 : d < radius + 6 ? 0xFFFFFF : 0x101838;
            }
    };
    // The scene movie: a green field under a sky whose band of light sweeps from left to right
    // in 3 s, with a tone that rises with it.
    MovieRecipe scene;
    scene.width = 320;
    scene.height = 240;
    scene.frames = 90;
    scene.picture = [](int index, std::vector<uint32_t>& rgb) {
        // The band's centre moves from 0 to 89 x 320 / 90 = 316, passing 160 at picture 45.
        const int band = index * 320 / 90;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                rgb[static_cast<size_t>(y) * 320 + x] = y >= 160                  ? 0x2E8B3A
                                                        : std::abs(x - band) < 24 ? 0xFFF0C0
                                                                                  : 0x5078C8;
    };
    scene.sound = [](int64_t i) {
        const double t = double(i) / kSoundRate;
        // The pitch is the derivative of the bracket, 330 + 80t: 330 Hz at the start and 570 Hz
        // after 3 s.
        return 0.3 * std::sin(2 * M_PI * (330.0 * t + 40.0 * t * t));
    };

    // Both movies are encoded before any file is opened, so a failed encoding leaves existing
    // files untouched.
    const auto logo_bytes = EncodeMovie(logo);
    const auto scene_bytes = EncodeMovie(scene);
    if (!logo_bytes || !scene_bytes) return false;
    const auto masked = game::MaskMovie(*scene_bytes, KeyPicture());
    if (!masked) {
        std::fputs("demo-builder: the scene movie is shorter than the key picture\n", stderr);
        return false;
    }
    // The pairs hold pointers to the byte vectors, which live until the function returns, so no
    // movie is copied.
    for (const auto& [name, bytes] : {std::pair{"logo.mpg", &*logo_bytes}, std::pair{"scene.bmp", &*masked}}) {
        std::ofstream out(movie_dir / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        // A file that could not be opened is caught here as well, including when the folder could
        // not be created above.
        if (!out) {
            std::fprintf(stderr, "demo-builder: %s: cannot be written\n", (movie_dir / name).c_str());
            return false;
        }
    }
    std::printf("demo-builder: %s: logo.mpg, scene.bmp (masked)\n", movie_dir.c_str());
    return true;
}

}  // namespace demo_builder
