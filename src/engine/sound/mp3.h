// Streaming conversion to PCM through a window of decoded samples, for MP3 files and for
// every streamed WAVE (a streamed WAVE goes through the converter one block at a time).
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/sound/acm.h"

namespace engine {

class CMp3 : public CAcm {
public:
    CMp3();
    ~CMp3() override;

    /// Opens RIFF WAVE (any format the converter takes; chunks of one block) or MP3 (chunks
    /// of ten frames); the output size is then what one chunk converts to. WAVE: 4 no
    /// 'fmt ', 5 no 'data', else the OpenConverter code; MP3: every failure is 1.
    /// The image is kept by the caller while this is open.
    int Open(const uint8_t* image, uint32_t size) override;
    /// The streaming open: copies the image, opens it and fills the window. 0 success;
    /// non-zero when it cannot be opened or is too short to stream (compressed size below
    /// the window of 32 chunks).
    int OpenStream(const uint8_t* image, uint32_t size);
    /// Copies `demand` bytes of PCM to `destination`. Mode 0 (or anything but 1): at the end
    /// the rest is silence and the result 99; mode 1: the source starts over. Else the result
    /// of the Refill that follows: 0 the source ended, 2 the window is full, 1 or 3 failures.
    int CopyPcm(uint8_t* destination, uint32_t demand, int mode);
    /// Converts chunks into the window until it is full (2) or the source ends (0); with a
    /// non-zero mode the source then starts over. 1 no window, 3 a chunk gave nothing.
    int Refill(int mode);
    /// Back to the first sample: the window is emptied and filled again.
    void Rewind();
    int Close() override;

    uint32_t GetWindowCapacity() const { return m_dwWindowCapacity; }
    uint32_t GetValidBytes() const { return m_dwValid; }
    uint32_t GetChunkSize() const { return m_dwChunkSize; }

private:
    uint32_t m_dwConsumed = 0;
    int m_bEnd = 0;
    uint32_t m_dwChunkSize = 0;
    uint32_t m_dwValid = 0;
    std::vector<uint8_t> m_image;  // the owned copy of a streamed file
    const uint8_t* m_pSource = nullptr;
    uint32_t m_dwSourceSize = 0;
    uint32_t m_dwSourcePos = 0;
    std::vector<uint8_t> m_window;
    uint32_t m_dwWindowCapacity = 0;
    std::recursive_mutex m_lock;
};

}  // namespace engine
