// The channel record's name field and its byte form.
#include "game/sound/sound_channel_record.h"

#include <cstring>
#include <vector>

#include "game/resources/save_archive.h"

namespace game {
namespace {

// The gap between the two ranges, 0xA0 to 0xDF, holds the single-byte half-width katakana.
bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

void SoundChannelRecord::SetName(const char* cp932_name) {
    std::memset(name, 0, sizeof name);
    if (!cp932_name) return;
    std::size_t n = 0;
    while (cp932_name[n] && n + 1 < sizeof name) {
        const bool lead = IsLead(static_cast<unsigned char>(cp932_name[n]));
        // At n = 30 a two-byte character would take the last byte, which the terminator needs, so
        // the name ends at 30 bytes; a single byte would still fit. A lead byte without its second
        // byte is dropped.
        if (lead && (n + 2 >= sizeof name || !cp932_name[n + 1])) break;
        n += lead ? 2 : 1;
    }
    std::memcpy(name, cp932_name, n);
}

void SoundChannelRecord::Serialise(SaveArchive& archive) {
    archive.Text(name);
    // The list order is the stored order: 32 name bytes and eight fields of 4 make 64.
    for (int32_t* field : {&playing, &paused, &loop, &mute, &faded_out, &loop_position, &volume, &pan})
        archive.Int(*field);
}

void SoundChannelRecord::WriteTo(uint8_t out[kSize]) const {
    std::vector<uint8_t> bytes;
    bytes.reserve(kSize);
    SaveArchive archive = SaveArchive::Writer(bytes);
    // Serialise also reads and is therefore not const, so a copy is written.
    SoundChannelRecord copy = *this;
    copy.Serialise(archive);
    std::memcpy(out, bytes.data(), kSize);
}

SoundChannelRecord SoundChannelRecord::ReadFrom(const uint8_t in[kSize]) {
    SoundChannelRecord r;
    SaveArchive archive = SaveArchive::Reader(in, kSize);
    r.Serialise(archive);
    return r;
}

}  // namespace game
