// Ogg Vorbis over memory callbacks.
#include "engine/sound/ogg_vorbis.h"

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <new>

#include "engine/sound/sound_trace.h"

namespace engine {
namespace {

// Vorbis packs well, but not without limit: a block of 2048 samples costs at least a byte or
// two. A header that claims more samples than that would be a lie, and a static sound
// allocates what it claims.
constexpr uint64_t kMaxPcmBytesPerInputByte = 4096;
// Counts negative results of ov_read with no samples in between; the 64th is handled as the end of
// the stream.
constexpr int kMaxFailedReadsInARow = 64;

}  // namespace

// OggVorbis_File is only forward-declared in the header, so the constructor and destructor have to
// be defined here, where the type is complete.
COggVorbis::COggVorbis() : m_vf(std::make_unique<OggVorbis_File>()) {}
COggVorbis::~COggVorbis() { Close(); }

size_t COggVorbis::ReadCallback(void* ptr, size_t size, size_t count, void* source) {
    auto* self = static_cast<COggVorbis*>(source);
    if (!self) return static_cast<size_t>(-1);
    // SeekCallback may leave the position past the end; this test keeps the subtraction below from
    // wrapping around.
    if (size == 0 || count == 0 || self->m_dwReadPos >= self->m_dwDataSize) return 0;
    size_t bytes = size * count;
    const size_t left = self->m_dwDataSize - self->m_dwReadPos;
    if (bytes > left) bytes = left;
    std::memcpy(ptr, self->m_pData + self->m_dwReadPos, bytes);
    self->m_dwReadPos += static_cast<uint32_t>(bytes);
    return bytes / size;
}

int COggVorbis::SeekCallback(void* source, int64_t offset, int origin) {
    auto* self = static_cast<COggVorbis*>(source);
    if (!self) return -1;
    const int64_t off = static_cast<int32_t>(static_cast<uint32_t>(offset));  // the low 32 bits
    int64_t base;
    switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = self->m_dwReadPos; break;
    case SEEK_END: base = self->m_dwDataSize; break;
    default:
        SoundTrace(base::LogLevel::Warning, "%s", SoundText("COggVorbis::fseek_memoryで無効なorigin"));
        self->m_dwReadPos = 0;
        return 0;
    }
    const int64_t to = base + off;
    if (to < 0) return -1;
    // A position beyond the data is accepted, and ReadCallback then delivers nothing. With 1000
    // bytes of data, SEEK_END and -10 give 990.
    self->m_dwReadPos = static_cast<uint32_t>(to > 0xFFFFFFFFll ? 0xFFFFFFFFll : to);
    return 0;
}

// Nothing is freed here: the bytes belong to the caller or to m_copy, and ov_clear calls this only
// to let go of the source.
int COggVorbis::CloseCallback(void* source) { return source ? 0 : -1; }

long COggVorbis::TellCallback(void* source) {
    auto* self = static_cast<COggVorbis*>(source);
    return self ? static_cast<long>(self->m_dwReadPos) : -1;
}

// Shared by both public opens, which hold the lock and call Close on any non-zero result. They
// must, because the later failures here leave a live decoder behind.
int COggVorbis::Open(const uint8_t* data, uint32_t size) {
    m_pData = data;
    m_dwDataSize = size;
    m_dwReadPos = 0;
    // The order read, seek, close, tell is fixed by the library's struct. The object itself is
    // passed as the source, so its address must not change while the decoder is open.
    const ov_callbacks callbacks = {&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
    if (ov_open_callbacks(this, m_vf.get(), nullptr, 0, callbacks) < 0) {
        m_pData = nullptr;
        m_dwDataSize = 0;
        return -1;
    }
    m_bOpened = true;  // from here Close must clear the decoder
    const vorbis_info* info = ov_info(m_vf.get(), -1);
    const ogg_int64_t samples = ov_pcm_total(m_vf.get(), -1);
    if (!info || info->channels < 1 || info->rate < 1 || samples < 0) return -1;
    // Widened to 64 bits before multiplying, so the limits test the true product. Two channels of
    // 441000 samples make 1764000 bytes; a 1000-byte file may claim at most 4096000.
    const uint64_t bytes = uint64_t(info->channels) * 2 * uint64_t(samples);
    if (bytes > uint64_t{size} * kMaxPcmBytesPerInputByte || bytes > 0x7FFFFFFFu) {
        SoundTrace(base::LogLevel::Warning, "Ogg Vorbis stream claims %llu bytes of samples from %u bytes; refused",
                   static_cast<unsigned long long>(bytes), size);
        return -1;
    }
    m_dwPcmSize = static_cast<uint32_t>(bytes);
    m_format = platform::MakePcmFormat(static_cast<uint16_t>(info->channels), static_cast<uint32_t>(info->rate), 16);
    return 0;
}

int COggVorbis::OpenInPlace(const uint8_t* image, uint32_t size) {
    std::lock_guard lock(m_lock);
    if (!image) return 1;
    if (size < 4 || std::memcmp(image, "OggS", 4) != 0) return 2;
    // Closing comes after the checks, so a null image or one without "OggS" leaves the current
    // stream playing. Past this point the old stream is gone even if the new one fails.
    Close();
    if (Open(image, size) != 0) {
        Close();
        return 3;
    }
    return 0;
}

int COggVorbis::OpenCopy(const uint8_t* image, uint32_t size) {
    std::lock_guard lock(m_lock);
    if (!image) return 1;
    if (size < 4 || std::memcmp(image, "OggS", 4) != 0) return 2;
    Close();
    try {
        m_copy.assign(image, image + size);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    m_bOwnsData = true;
    // The decoder reads from m_copy through m_pData for as long as it is open, so the vector must
    // not be resized or replaced before Close.
    if (Open(m_copy.data(), size) != 0) {
        Close();
        return 1;
    }
    return 0;
}

// Bytes left over from the last decoded block go out first, then fresh blocks, then silence if the
// stream ends. If a block of 4096 bytes meets a demand of 1000, 3096 are carried: the next three
// such reads return 0, and the fourth takes the last 96 and decodes more.
int COggVorbis::Read(uint8_t* destination, uint32_t length, int mode) {
    std::lock_guard lock(m_lock);
    if (!m_bOpened) {
        std::memset(destination, 0, length);
        return 99;
    }
    if (m_dwCarry >= length) {
        std::memcpy(destination, m_carry.data(), length);
        std::memmove(m_carry.data(), m_carry.data() + length, m_dwCarry - length);
        m_dwCarry -= length;
        return 0;
    }
    std::memcpy(destination, m_carry.data(), m_dwCarry);
    uint32_t filled = m_dwCarry;
    m_dwCarry = 0;
    // A loop that yields nothing (an empty stream, a loop position at or past the end) would
    // spin for ever: two ends with no samples between them end the read instead.
    int empty_ends = 0, failures = 0;
    while (filled < length) {
        char block[4096];
        int section = 0;
        // The arguments 0, 2, 1 ask for little-endian, two-byte, signed samples, matching the
        // 16-bit format set in Open.
        long n = ov_read(m_vf.get(), block, sizeof block, 0, 2, 1, &section);
        if (n < 0) {
            if (++failures < kMaxFailedReadsInARow) continue;  // a hole in the data
            n = 0;                                             // data this broken counts as the end
        }
        if (n == 0) {
            bool restarted = false;
            // A failed seek counts as the end too. Mode 1 ignores the loop position; in other
            // modes a position of 0 means no loop, and 1500 ms becomes 1.5 seconds for the
            // library.
            if (++empty_ends < 2) {
                if (mode == 1) restarted = ov_pcm_seek(m_vf.get(), 0) == 0;
                else if (m_dwLoopPos != 0) restarted = ov_time_seek(m_vf.get(), m_dwLoopPos * 0.001) == 0;
            }
            if (!restarted) {
                std::memset(destination + filled, 0, length - filled);
                return 99;
            }
            continue;
        }
        empty_ends = 0;
        failures = 0;
        const uint32_t got = static_cast<uint32_t>(n);
        if (filled + got <= length) {
            std::memcpy(destination + filled, block, got);
            filled += got;
        } else {
            const uint32_t part = length - filled;
            std::memcpy(destination + filled, block, part);
            // The rest always fits: the block and m_carry are both 4096 bytes, and at least one
            // byte has just gone to the destination.
            m_dwCarry = got - part;
            std::memcpy(m_carry.data(), block + part, m_dwCarry);
            filled = length;
        }
    }
    return 1;
}

void COggVorbis::Close() {
    std::lock_guard lock(m_lock);
    // The decoder's own memory must be released before the struct is overwritten, or the pointers
    // to it would be lost.
    if (m_bOpened) ov_clear(m_vf.get());
    *m_vf = OggVorbis_File{};
    m_copy = {};
    m_bOwnsData = false;
    m_dwPcmSize = 0;
    m_bOpened = false;
    m_dwDataSize = 0;
    m_dwReadPos = 0;
    m_pData = nullptr;
    m_format = {};
    m_carry.fill(0);
    m_dwCarry = 0;
    // Both opens pass through here first, so a loop position has to be set after opening.
    m_dwLoopPos = 0;
}

// The carry buffer is left alone, so the next Read still begins with bytes decoded before the seek
// unless ResetCarry is called as well.
void COggVorbis::SeekTime(uint32_t ms) {
    std::lock_guard lock(m_lock);
    if (m_bOpened) ov_time_seek(m_vf.get(), ms * 0.001);
}

void COggVorbis::ResetCarry() {
    std::lock_guard lock(m_lock);
    m_dwCarry = 0;
}

// Read looks at this value only when it reaches the end, so it can be changed during playback.
void COggVorbis::SetLoopPosition(uint32_t ms) {
    std::lock_guard lock(m_lock);
    m_dwLoopPos = ms;
}

// This is the decoder's position, which runs ahead of the bytes handed out by whatever is in the
// carry buffer, and it jumps back when the stream loops.
double COggVorbis::GetTime() {
    std::lock_guard lock(m_lock);
    return m_bOpened ? ov_time_tell(m_vf.get()) : 0.0;
}

}  // namespace engine
