// Test archives, laid out by hand: u32 count, u32 compressed flag, 44-byte entries
// (32-byte name, unpacked size, stored size, offset) scrambled by subtracting the key
// cyclically over the whole directory, then the member bytes.
#include "support/archive_builder.h"

#include <algorithm>
#include <fstream>

#include "engine/archive/lzss.h"

namespace testing_support {

std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

ArchiveBuilder::ArchiveBuilder(std::string key, bool compressed) : m_key(std::move(key)), m_compressed(compressed) {}

// The unpacked size is the length of the bytes given, while the stored size comes from what
// add_raw receives, so a compressed member records two different sizes.
ArchiveBuilder& ArchiveBuilder::add(std::string name, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> stored = m_compressed ? engine::LzssEncode(bytes) : bytes;
    return add_raw(std::move(name), std::move(stored), static_cast<uint32_t>(bytes.size()));
}

ArchiveBuilder& ArchiveBuilder::add_raw(std::string name, std::vector<uint8_t> stored, uint32_t unpacked_size) {
    Member m;
    m.name = std::move(name);
    m.stored = std::move(stored);
    m.unpacked = unpacked_size;
    m_members.push_back(std::move(m));
    return *this;
}

ArchiveBuilder& ArchiveBuilder::set_count(uint32_t count) {
    // Only the number in the header changes. bytes() still lays out one entry per member, so a
    // count of 5 over two members is followed by an 88-byte directory.
    m_count = count;
    return *this;
}

ArchiveBuilder& ArchiveBuilder::set_entry_fields(size_t index, std::optional<uint32_t> unpacked,
                                                 std::optional<uint32_t> stored, std::optional<uint32_t> offset) {
    // The member must have been added already, since at() throws for an index out of range. All
    // three overrides are replaced together, so a nullopt clears one set earlier.
    Member& m = m_members.at(index);
    m.unpacked_override = unpacked;
    m.stored_override = stored;
    m.offset_override = offset;
    return *this;
}

ArchiveBuilder& ArchiveBuilder::fill_name(size_t index, char fill) {
    m_members.at(index).name_fill = fill;
    return *this;
}

// Writes little-endian over bytes that must already exist: 0x0102 becomes 02 01 00 00.
static void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::vector<uint8_t> ArchiveBuilder::bytes() const {
    const size_t dir_size = 44 * m_members.size();
    size_t total = 8 + dir_size;
    for (const Member& m : m_members) total += m.stored.size();
    std::vector<uint8_t> out(total, 0);
    Put32(out, 0, m_count.value_or(static_cast<uint32_t>(m_members.size())));
    Put32(out, 4, m_compressed ? 1 : 0);
    // Offsets count from the start of the file: with two members the first one's data begins at 8
    // + 88 = 96.
    size_t data_at = 8 + dir_size;
    for (size_t i = 0; i < m_members.size(); ++i) {
        const Member& m = m_members[i];
        const size_t e = 8 + 44 * i;
        if (m.name_fill) {
            std::fill(out.begin() + e, out.begin() + e + 32, static_cast<uint8_t>(*m.name_fill));
        } else {
            // At most 31 bytes are copied into the zeroed field, so even a 40-character name keeps
            // a terminating zero.
            std::copy_n(m.name.begin(), std::min<size_t>(m.name.size(), 31), out.begin() + e);
        }
        Put32(out, e + 32, m.unpacked_override.value_or(m.unpacked));
        Put32(out, e + 36, m.stored_override.value_or(static_cast<uint32_t>(m.stored.size())));
        Put32(out, e + 40, m.offset_override.value_or(static_cast<uint32_t>(data_at)));
        // The data goes to its real place even when the entry's offset is overridden, so a false
        // offset leaves the other members intact.
        std::copy(m.stored.begin(), m.stored.end(), out.begin() + data_at);
        data_at += m.stored.size();
    }
    // This has to come after every entry is filled in. The key runs on across entries: with a
    // 3-byte key the second entry starts at key byte 44 % 3 = 2. Zero padding is scrambled too,
    // wrapping below zero: 0 - 0x41 gives 0xBF.
    if (!m_key.empty())
        for (size_t i = 0; i < dir_size; ++i)
            out[8 + i] = static_cast<uint8_t>(out[8 + i] - static_cast<uint8_t>(m_key[i % m_key.size()]));
    return out;
}

std::filesystem::path ArchiveBuilder::write(const std::filesystem::path& path) const {
    const std::vector<uint8_t> b = bytes();
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return path;
}

}  // namespace testing_support
