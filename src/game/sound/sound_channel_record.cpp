// The channel record's name field and its byte form.
#include "game/sound/sound_channel_record.h"

#include <cstring>

namespace game {
namespace {

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

void PutLe32(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

int32_t GetLe32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

}  // namespace

void SoundChannelRecord::SetName(const char* cp932_name) {
    std::memset(name, 0, sizeof name);
    if (!cp932_name) return;
    std::size_t n = 0;
    while (cp932_name[n] && n + 1 < sizeof name) {
        const bool lead = IsLead(static_cast<unsigned char>(cp932_name[n]));
        if (lead && (n + 2 >= sizeof name || !cp932_name[n + 1])) break;
        n += lead ? 2 : 1;
    }
    std::memcpy(name, cp932_name, n);
}

void SoundChannelRecord::WriteTo(uint8_t out[kSize]) const {
    std::memcpy(out, name, kNameSize);
    const int32_t fields[8] = {playing, paused, loop, mute, faded_out, loop_position, volume, pan};
    for (int i = 0; i < 8; ++i) PutLe32(out + kNameSize + 4 * i, fields[i]);
}

SoundChannelRecord SoundChannelRecord::ReadFrom(const uint8_t in[kSize]) {
    SoundChannelRecord r;
    std::memcpy(r.name, in, kNameSize);
    r.name[kNameSize - 1] = 0;
    int32_t* fields[8] = {&r.playing, &r.paused, &r.loop, &r.mute, &r.faded_out, &r.loop_position, &r.volume, &r.pan};
    for (int i = 0; i < 8; ++i) *fields[i] = GetLe32(in + kNameSize + 4 * i);
    return r;
}

}  // namespace game
