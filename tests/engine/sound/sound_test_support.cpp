// Helpers for the sound engine tests.
#include "engine/sound/sound_test_support.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sound_test {

// Gives the sound tests repeatable input and a clock under their control. ManualTime keeps its
// timers ordered by due time; sleep_ms steps the clock from one due timer to the next, and a timer
// that a callback sets within the slept span fires in the same call. Signal makes interleaved
// samples that EncodeOgg turns into an Ogg Vorbis image in memory, while MakeWave assembles RIFF
// images, incomplete ones on request. ReadBuffer and ReadBufferSamples copy a device buffer out
// for comparison.
void ManualTime::sleep_ms(uint32_t ms) {
    const uint64_t target = m_virtual + ms;
    // Looks at the first entry afresh each round, because callbacks may add or cancel timers. A
    // callback that re-arms itself every 500 ms runs four times in a sleep of 2000, the last at
    // the target itself.
    while (!m_due.empty() && m_due.begin()->first <= target) {
        auto first = m_due.begin();
        // The clock shows the timer's own due time during the callback, so a new delay counts from
        // there and not from the target.
        m_virtual = first->first;
        m_now = static_cast<uint32_t>(m_virtual);
        auto callback = std::move(first->second.second);
        // Taken out before the call: pending() no longer counts it, and the callback can change
        // the map freely.
        m_due.erase(first);
        callback();
    }
    m_virtual = target;
    m_now = static_cast<uint32_t>(m_virtual);
}

uint32_t ManualTime::set_timer(uint32_t delay_ms, std::function<void()> callback) {
    const uint32_t id = m_next++;
    // Entries with equal due times keep their insertion order in a multimap, so they fire in the
    // order they were set.
    m_due.emplace(m_virtual + delay_ms, std::make_pair(id, std::move(callback)));
    return id;
}

// Searches entry by entry, since the map is keyed by time and not by id. An id that has fired or
// was never given out yields false, also from within its own callback.
bool ManualTime::cancel_timer(uint32_t id) {
    for (auto it = m_due.begin(); it != m_due.end(); ++it) {
        if (it->second.first == id) {
            m_due.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<float> Signal(int channels, int rate, double seconds) {
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<float> s(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        for (int c = 0; c < channels; ++c) {
            // The phase is f * t, so the pitch climbs by 80 Hz a second: channel 0 goes from 220
            // Hz to 380 Hz in two seconds.
            const double f = 220.0 * (c + 1) + 40.0 * t;  // a slow glide, different per channel
            // The parts add up to at most 0.6, which stays inside the encoder's range of -1 to 1.
            s[i * channels + c] = static_cast<float>(0.4 * std::sin(2 * M_PI * f * t) +
                                                     0.2 * std::sin(2 * M_PI * 1375.0 * t) * (0.5 + 0.5 * std::sin(t)));
        }
    }
    return s;
}

std::vector<uint8_t> EncodeOgg(const std::vector<float>& samples, int channels, int rate) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Settings the encoder rejects give an empty vector.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed stream serial number, so it does not vary between runs.
    ogg_stream_init(&os, 12345);
    auto put = [&out](const ogg_page& og) {
        const size_t at = out.size();
        out.resize(at + og.header_len + og.body_len);
        std::memcpy(out.data() + at, og.header, og.header_len);
        std::memcpy(out.data() + at + og.header_len, og.body, og.body_len);
    };
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    // Vorbis needs these three packets first and in this order. The flush after them ends their
    // page, so audio starts on a new one.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) put(og);
    const size_t frames = samples.size() / channels;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // The last piece is shorter: 88200 frames are 86 pieces of 1024 and one of 136.
        const size_t n = std::min<size_t>(1024, frames - pos);
        if (n == 0) {
            // Writing 0 frames tells the encoder that the input is over; it then hands out what it
            // still holds and marks the end.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(pos + i) * channels + c];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // A piece may complete no block or several, so this drains whatever is ready.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    put(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // Ends the loop even if no page carried the end mark; otherwise it would go round with n
        // at 0.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &og)) put(og);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    // Cleared last, because the encoder state refers to it.
    vorbis_info_clear(&vi);
    return out;
}

std::vector<uint8_t> ReadBuffer(platform::AudioBuffer& buffer) {
    platform::LockedRegion r;
    if (buffer.lock(0, 0, r, platform::LockWhole::Yes) != platform::kAudioOk) return {};
    // Copied before the unlock, since the pointer is good just while the lock is held. A failed
    // lock gives an empty vector.
    std::vector<uint8_t> bytes(r.part1, r.part1 + r.bytes1);
    buffer.unlock(r);
    return bytes;
}

std::vector<int16_t> ReadBufferSamples(platform::AudioBuffer& buffer) {
    const auto bytes = ReadBuffer(buffer);
    std::vector<int16_t> s(bytes.size() / 2);
    // Joins the low byte first whatever the host's order: E8 03 gives 1000.
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return s;
}

std::vector<uint8_t> MakeWave(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                              const std::vector<uint8_t>& data, bool with_fmt, bool with_data) {
    std::vector<uint8_t> v;
    v.reserve(64 + data.size());
    auto u32 = [&v](uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
    };
    auto u16 = [&v](uint16_t x) {
        v.push_back(uint8_t(x));
        v.push_back(uint8_t(x >> 8));
    };
    auto tag4 = [&v](const char* t) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(t[i]));
    };
    tag4("RIFF");
    // Holds the place of the RIFF size, which is known once all chunks are written.
    u32(0);
    tag4("WAVE");
    if (with_fmt) {
        // Bytes per frame: 4 for 16-bit stereo, 6 for 24-bit stereo.
        const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
        tag4("fmt ");
        u32(16);
        u16(tag);
        u16(channels);
        u32(rate);
        u32(rate * align);
        u16(align);
        u16(bits);
    }
    if (with_data) {
        tag4("data");
        u32(static_cast<uint32_t>(data.size()));
        v.insert(v.end(), data.begin(), data.end());
        // RIFF chunks start at even offsets. The padding byte is left out of the data size but
        // counts in the RIFF size.
        if (data.size() & 1) v.push_back(0);
    }
    // Leaves out the 8 bytes of the tag and the size itself: an image with 400 data bytes is 444
    // long and stores 436.
    const uint32_t riff = static_cast<uint32_t>(v.size() - 8);
    std::memcpy(v.data() + 4, &riff, 4);
    return v;
}

}  // namespace sound_test
