// Builds archive files: the packing side of the archive reader, used by the archive tool,
// the sample-game builder and the tests.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/archive/lzss.h"

namespace engine {

enum class ArchiveCompression { Stored, Lzss };

class ArchiveWriter {
public:
    ArchiveWriter(ArchiveCompression compression, std::string_view key);

    /// Adds a member under a Shift-JIS name of at most 31 bytes. Returns false (and adds
    /// nothing) when the name is empty, too long, or equal to an earlier one after case
    /// normalisation, or when the member is larger than the format can hold.
    bool Add(std::string_view cp932_name, std::span<const uint8_t> bytes);

    /// The whole archive file: header, scrambled directory, members in the order added.
    /// Empty when the file would pass the format's 4 GiB offsets.
    std::vector<uint8_t> Build(LzssEffort effort = LzssEffort::Best) const;

    /// Build, then write to path (replacing it through a temporary file). False on error.
    bool WriteTo(const std::filesystem::path& path, LzssEffort effort = LzssEffort::Best) const;

    size_t GetCount() const { return m_members.size(); }

private:
    struct Member {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    ArchiveCompression m_compression;
    std::string m_key;
    std::vector<Member> m_members;
};

}  // namespace engine
