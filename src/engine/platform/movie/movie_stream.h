// A movie stream: an MPEG file (or its bytes in memory) decoded frame by frame into a caller's
// pixel buffer, with its sound decoded to 16-bit PCM for a streaming sound buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/pixel_format.h"

namespace platform {

/// Why a movie could not be opened.
enum class MovieError {
    FileNotFound,    ///< the file does not exist or cannot be read
    FormatInvalid,   ///< no container or stream information could be read from the data
    VideoMissing,    ///< no video stream, or its size is out of range
    DecoderMissing,  ///< no decoder for the video stream (or it would not open)
};

/// A caller's picture buffer: `height` rows of `pitch` bytes at `pixels`, `width` pixels of
/// `format` each. The stream writes at (0, 0) and clips to this size.
struct FrameTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Argb8888;
};

/// The result of asking for the next picture.
enum class FrameResult {
    Delivered,  ///< a new frame was written into the target
    End,        ///< the video has ended (or is broken beyond use); the target is unchanged
    Refused,    ///< the target is unusable (null, pitch too small); nothing was decoded
};

class MovieStream {
public:
    virtual ~MovieStream() = default;

    /// The video's size in pixels (both at least 1).
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Length of the movie in milliseconds as the container states it; 0 when unknown.
    virtual int64_t duration_ms() const = 0;
    /// Presentation time of the last frame delivered, in milliseconds from the start (0 before
    /// the first frame and after `seek_to_start`).
    virtual int64_t time_ms() const = 0;
    /// Pictures per second as the stream states them (30 when it states none).
    virtual double frame_rate() const = 0;

    /// Decodes the next video frame and writes it, converted to the target's format, into the
    /// target at (0, 0), clipped to the target's size.
    virtual FrameResult next_frame(const FrameTarget& target) = 0;

    /// Sample rate of the decoded sound in Hz; 0 when the movie has no usable sound.
    virtual int audio_rate() const = 0;
    /// 1 or 2 (more channels are mixed down to two); 0 when there is no sound.
    virtual int audio_channels() const = 0;
    /// Writes up to `max_frames` sample frames of interleaved 16-bit PCM to `out` and returns
    /// how many were written; fewer than asked only at the end of the sound (0 from then on).
    virtual size_t read_audio(int16_t* out, size_t max_frames) = 0;

    /// Goes back to the first frame and the first sound sample. false (logged) when the
    /// source cannot seek; the stream then stays where it was.
    virtual bool seek_to_start() = 0;
};

/// What an open gives: the stream, or the reason and a message (also logged).
struct MovieOpenResult {
    std::unique_ptr<MovieStream> stream;
    MovieError error = MovieError::FormatInvalid;
    std::string message;
    explicit operator bool() const { return stream != nullptr; }
};

/// Opens the movie file at `path` (a path of the local file system, UTF-8).
MovieOpenResult OpenMovieFile(const std::string& path);
/// Opens a movie held in memory; the stream keeps the bytes for as long as it lives.
MovieOpenResult OpenMovieMemory(std::vector<uint8_t> bytes);
/// The decoding libraries are loaded with the first open stream and unloaded with the last
/// one closed. A tool that opens many movies one after another keeps them loaded for good with
/// this (false when they cannot be loaded; logged).
bool KeepMovieLibrariesLoaded();

}  // namespace platform
