// The parts of a save file between reading and applying: a bounds-checked reader and the
// snapshot as read, every count checked against the bytes the file holds.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/script/game_main.h"

namespace game::snapshot {

/// Bounds-checked little-endian reads; once a read runs past the end every later one fails.
class Reader {
public:
    Reader(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Has(std::size_t n) const { return m_ok && n <= m_size - m_pos; }
    bool Int(int32_t& v) {
        if (!Take(4)) return false;
        const uint8_t* p = m_data + m_pos - 4;
        v = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
        return true;
    }
    bool Double(double& v) {
        if (!Take(8)) return false;
        uint64_t u = 0;
        for (int i = 7; i >= 0; --i) u = u << 8 | m_data[m_pos - 8 + i];
        std::memcpy(&v, &u, 8);
        if (!std::isfinite(v)) v = 0;
        return true;
    }
    bool Bytes(void* out, std::size_t n) {
        if (!Take(n)) return false;
        std::memcpy(out, m_data + m_pos - n, n);
        return true;
    }
    template <class T>
    bool Raw(T& v) { return Bytes(&v, sizeof v); }
    bool Skip(std::size_t n) { return Take(n); }
    const uint8_t* Here() const { return m_data + m_pos; }
    std::size_t Left() const { return m_size - m_pos; }
    bool Ok() const { return m_ok; }

private:
    bool Take(std::size_t n) {
        if (!Has(n)) return m_ok = false;
        m_pos += n;
        return true;
    }
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

template <std::size_t N>
void Terminate(char (&field)[N]) { field[N - 1] = '\0'; }

struct LayerRecord {
    char file[260];
    char second[260];
    int32_t rate;
    EffectDescriptor effects;
    int32_t has_processed, visible, reserved, kind, x, y, priority;
    int32_t scroll_on;
    double offset_x, offset_y, speed_x, speed_y;
};

struct ZoomRecord {
    EffectDescriptor effects;
    int32_t reserved_flag, visible, active;
    ZoomRect dst, src;
};

/// Everything a save holds, read and checked before any of it is applied.
struct Snapshot {
    char script[32];
    char title[64];
    int32_t tarot, position;
    ReturnStack returns;
    ChoiceBlock choices;
    char hit_name[32];
    MaskRegion regions[Choices::kRegions];
    int32_t mask_active, special, appear[2], current_window;
    MessagePage windows[CGameMain::kWindowCount];
    MessagePage choice_page;
    std::vector<LayerRecord> layers;
    std::vector<ZoomRecord> zooms;
    std::vector<SoundChannelRecord> sounds;
    WeatherSetting rain, snow, leaves;
    LeafEntry leaf_set[CGameMain::kLeafEntries];
    const uint8_t* variables = nullptr;
    std::size_t variables_size = 0;
    int32_t icons, save_from_script;
    MovieRecord movie;
};

/// Reads a whole save into `s`. \returns the reason for refusing it, or null.
const char* ParseSnapshot(Reader& r, Snapshot& s);

}  // namespace game::snapshot
