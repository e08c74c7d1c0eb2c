// RIFF WAVE parsing over memory.
#include "engine/platform/audio/wave_reader.h"

#include <cstring>

#include "base/log.h"

namespace platform {
namespace {

// Parses in two levels with one chunk walker. The outer loop hops over top-level chunks until it
// meets a RIFF whose first four bytes are WAVE, and the same walker then runs inside that form for
// the format and sample chunks. Offsets are relative to the image start, and each search is
// bounded by the end of its parent, so a damaged size can't lead a read outside. Samples are not
// copied, so the image must outlive the result.
struct Chunk {
    size_t body = 0;    // offset of the chunk's bytes
    uint32_t size = 0;  // declared size
    size_t avail = 0;   // bytes of it inside the image
};

// Looks for chunk `id` among the chunks in [pos, end); returns false when there is none.
bool FindChunk(const uint8_t* image, size_t pos, size_t end, const char* id, Chunk& out, size_t& next) {
    while (pos + 8 <= end) {
        const uint32_t size = ReadLe32(image + pos + 4);
        const size_t body = pos + 8;
        const size_t avail = size <= end - body ? size : end - body;
        // Chunks start on even offsets: a size of 5 skips 6 bytes. Widening to size_t first keeps
        // the largest 32-bit size from wrapping to 0 where size_t has 64 bits.
        const size_t skip = size_t{size} + (size & 1);
        if (std::memcmp(image + pos, id, 4) == 0) {
            out = {body, size, avail};
            // A chunk running past the end yields `end`, so a search resumed from here finds
            // nothing.
            next = skip <= end - body ? body + skip : end;
            return true;
        }
        if (skip > end - body) break;
        pos = body + skip;
    }
    return false;
}

}  // namespace

bool LooksLikeWave(const uint8_t* image, size_t size) {
    return image && size >= 12 && std::memcmp(image, "RIFF", 4) == 0 && std::memcmp(image + 8, "WAVE", 4) == 0;
}

WaveFile ReadWave(const uint8_t* image, size_t size) {
    WaveFile w;
    if (!image) return w;
    // The top level may hold other chunks before the form (as a RIFF list may).
    size_t pos = 0;
    Chunk form;
    bool found = false;
    while (pos + 12 <= size) {
        size_t next = 0;
        if (!FindChunk(image, pos, size, "RIFF", form, next)) break;
        if (form.avail >= 4 && std::memcmp(image + form.body, "WAVE", 4) == 0) {
            found = true;
            break;
        }
        pos = next;
    }
    if (!found) return w;

    const size_t form_end = form.body + form.avail;
    Chunk fmt;
    size_t after_fmt = 0;
    if (!FindChunk(image, form.body + 4, form_end, "fmt ", fmt, after_fmt) || fmt.avail < 14) {
        w.status = WaveReadStatus::NoFormat;
        return w;
    }
    const uint8_t* f = image + fmt.body;
    w.format.format_tag = ReadLe16(f);
    w.format.channels = ReadLe16(f + 2);
    w.format.samples_per_sec = ReadLe32(f + 4);
    w.format.avg_bytes_per_sec = ReadLe32(f + 8);
    w.format.block_align = ReadLe16(f + 12);
    if (fmt.avail >= 16) w.format.bits_per_sample = ReadLe16(f + 14);
    if (fmt.avail >= 18) {
        const size_t extra = ReadLe16(f + 16);
        const size_t have = fmt.avail - 18;
        // Copies the smaller of the declared and present counts: 22 declared with a 28-byte chunk
        // gives 10.
        w.format.extra.assign(f + 18, f + 18 + (extra < have ? extra : have));
    }

    Chunk data;
    size_t after_data = 0;
    // Starting after the format chunk means a data chunk placed before it is not found.
    if (!FindChunk(image, after_fmt, form_end, "data", data, after_data)) {
        w.status = WaveReadStatus::NoData;
        return w;
    }
    if (data.avail < data.size)
        LOG_INFO("audio", "WAVE data chunk cut short: %u bytes declared, %zu present", data.size, data.avail);
    w.data = image + data.body;
    w.data_size = static_cast<uint32_t>(data.avail);
    w.status = WaveReadStatus::Ok;
    return w;
}

}  // namespace platform
