// FFmpeg's libraries, loaded when the first movie is opened rather than when the program
// starts: they pull in a hundred further libraries (every codec the distribution builds), whose
// loading and relocation would otherwise stand before the first picture of every start.
#pragma once
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform {

// The functions the movie stream calls, with the library each comes from. Inline helpers of the
// headers (av_q2d, av_inv_q) and macros are not among them.
// lib          function
#define LUMO_FFMPEG_FUNCTIONS(X)                     \
    X(avutil, av_channel_layout_default)             \
    X(avutil, av_channel_layout_uninit)              \
    X(avutil, av_dict_free)                          \
    X(avutil, av_dict_set)                           \
    X(avutil, av_dict_set_int)                       \
    X(avutil, av_frame_alloc)                        \
    X(avutil, av_frame_free)                         \
    X(avutil, av_frame_unref)                        \
    X(avutil, av_free)                               \
    X(avutil, av_freep)                              \
    X(avutil, av_log_set_callback)                   \
    X(avutil, av_malloc)                             \
    X(avutil, av_rescale_q)                          \
    X(avutil, av_strerror)                           \
    X(swresample, swr_alloc_set_opts2)               \
    X(swresample, swr_close)                         \
    X(swresample, swr_convert)                       \
    X(swresample, swr_free)                          \
    X(swresample, swr_get_out_samples)               \
    X(swresample, swr_init)                          \
    X(swscale, sws_freeContext)                      \
    X(swscale, sws_getCachedContext)                 \
    X(swscale, sws_scale)                            \
    X(avcodec, av_packet_alloc)                      \
    X(avcodec, av_packet_free)                       \
    X(avcodec, avcodec_alloc_context3)               \
    X(avcodec, avcodec_flush_buffers)                \
    X(avcodec, avcodec_free_context)                 \
    X(avcodec, avcodec_open2)                        \
    X(avcodec, avcodec_parameters_to_context)        \
    X(avcodec, avcodec_receive_frame)                \
    X(avcodec, avcodec_send_packet)                  \
    X(avformat, av_find_best_stream)                 \
    X(avformat, av_read_frame)                       \
    X(avformat, av_seek_frame)                       \
    X(avformat, avformat_alloc_context)              \
    X(avformat, avformat_close_input)                \
    X(avformat, avformat_find_stream_info)           \
    X(avformat, avformat_open_input)                 \
    X(avformat, avio_alloc_context)                  \
    X(avformat, avio_context_free)

/// FFmpeg's functions as found in the loaded libraries; every member is set.
struct FfmpegApi {
#define LUMO_FFMPEG_MEMBER(lib, name) decltype(&::name) name = nullptr;
    LUMO_FFMPEG_FUNCTIONS(LUMO_FFMPEG_MEMBER)
#undef LUMO_FFMPEG_MEMBER
};

/// The environment variable naming a folder to load FFmpeg's libraries from instead of the
/// system's search path (an FFmpeg of its own beside the game, or a test's missing one).
constexpr const char* kFfmpegDirVariable = "LUMO_FFMPEG_DIR";

/// Loads the five libraries from `dir` (empty: the system's search path) and fills `api`; false
/// with `error` naming the library or function that is missing. The libraries stay loaded for
/// as long as the process runs.
bool LoadFfmpegLibraries(const std::string& dir, FfmpegApi& api, std::string& error);

/// Counts one more user of the libraries, loading them by the sonames of the headers the
/// program was built with (libavformat.so.59 and so on) when none is loaded. Null when a
/// library or a function is missing; `error` then says which, in one line, and nothing is
/// counted. The folder is `LUMO_FFMPEG_DIR` when that is set. Safe to call from several threads.
const FfmpegApi* AcquireFfmpeg(std::string& error);

/// One user fewer. The last unloads the libraries: a hundred codec libraries hold some 20 MB,
/// which go back to the system between movies; the next movie loads them again. Builds with
/// the leak checker keep them loaded.
void ReleaseFfmpeg();

}  // namespace platform
