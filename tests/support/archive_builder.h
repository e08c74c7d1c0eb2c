// Builds archive files for tests, byte by byte from the documented layout, independently
// of the program's own writer, so that a mistake in one does not hide in the other. It can
// also produce broken archives: wrong counts, entries pointing anywhere, unterminated names.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

std::vector<uint8_t> Bytes(std::string_view text);

class ArchiveBuilder {
public:
    /// compressed: the header's flag (members added with add() are LZSS-encoded then).
    explicit ArchiveBuilder(std::string key = "", bool compressed = false);

    /// A member; encoded with the program's LZSS encoder when the archive is compressed.
    ArchiveBuilder& add(std::string name, const std::vector<uint8_t>& bytes);
    ArchiveBuilder& add(std::string name, std::string_view text) { return add(std::move(name), Bytes(text)); }
    /// A member whose stored bytes and unpacked size are given as they are.
    ArchiveBuilder& add_raw(std::string name, std::vector<uint8_t> stored, uint32_t unpacked_size);

    /// Overrides for broken archives (applied when the bytes are built).
    ArchiveBuilder& set_count(uint32_t count);
    ArchiveBuilder& set_entry_fields(size_t index, std::optional<uint32_t> unpacked, std::optional<uint32_t> stored,
                                     std::optional<uint32_t> offset);
    /// Fills the whole 32-byte name field of an entry with `fill` (no terminating zero).
    ArchiveBuilder& fill_name(size_t index, char fill);

    std::vector<uint8_t> bytes() const;
    /// Writes bytes() to path and returns it.
    std::filesystem::path write(const std::filesystem::path& path) const;

private:
    struct Member {
        std::string name;
        std::vector<uint8_t> stored;
        uint32_t unpacked = 0;
        std::optional<uint32_t> unpacked_override, stored_override, offset_override;
        std::optional<char> name_fill;
    };
    std::string m_key;
    bool m_compressed;
    std::optional<uint32_t> m_count;
    std::vector<Member> m_members;
};

}  // namespace testing_support
