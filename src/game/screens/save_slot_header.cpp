// The start of a save file as the slot list shows it.
#include "game/screens/save_slot_header.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/platform/cp932.h"

namespace game {
namespace {

// Copies the part of [offset, offset + size) that `bytes` holds into out.
void Take(std::span<const uint8_t> bytes, std::size_t offset, void* out, std::size_t size) {
    if (offset >= bytes.size()) return;
    std::memcpy(out, bytes.data() + offset, std::min(size, bytes.size() - offset));
}

}  // namespace

SaveSlotHeader ReadSaveSlotHeader(std::span<const uint8_t> bytes) {
    SaveSlotHeader h;
    h.bytes_read = std::min(bytes.size(), SaveSlotHeader::kSize);
    Take(bytes, SaveSlotHeader::kThumbnailOffset, h.thumbnail.data(), h.thumbnail.size());
    uint8_t time[SaveSlotHeader::kTimeInts * 4] = {};
    Take(bytes, SaveSlotHeader::kTimeOffset, time, sizeof time);
    for (std::size_t i = 0; i < SaveSlotHeader::kTimeInts; ++i) {
        const uint8_t* p = time + 4 * i;
        h.time[i] = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    }
    Take(bytes, SaveSlotHeader::kSummaryOffset, h.summary.data(), h.summary.size());
    Take(bytes, SaveSlotHeader::kScriptOffset, h.script.data(), h.script.size());
    Take(bytes, SaveSlotHeader::kTitleOffset, h.title.data(), h.title.size());
    // A damaged file may fill a field to its end: the texts stay inside their fields.
    h.summary.back() = 0;
    h.script.back() = 0;
    h.title.back() = 0;
    return h;
}

std::optional<SaveSlotHeader> ReadSaveSlotFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes(SaveSlotHeader::kSize);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, file.gcount())));
    return ReadSaveSlotHeader(bytes);
}

std::string SlotCaption(int slot, const SaveSlotHeader& h) {
    static const std::string space = platform::Utf8ToCp932("　");
    // Damaged times print as they are; the buffer is large enough for any int.
    char text[SaveSlotHeader::kTitleSize + 96];
    std::snprintf(text, sizeof text, "No%02d : %s%s%04d/%02d/%02d %02d:%02d", slot + 1, h.title.data(), space.c_str(),
                  h.Year(), h.Month(), h.Day(), h.Hour(), h.Minute());
    return text;
}

std::string SlotFileName(int slot) {
    if (slot < 0) return "saveq.sav";
    return "save" + std::to_string(slot) + ".sav";
}

bool IsSlotFileName(std::string_view cp932_file) {
    for (int slot = -1; slot < 150; ++slot)
        if (cp932_file == SlotFileName(slot)) return true;
    return false;
}

}  // namespace game
