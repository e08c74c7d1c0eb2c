// The system data file.
#include "game/script/system_data.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "base/log.h"
#include "engine/platform/file_io.h"

namespace game {
namespace {

// Emits the least significant byte first whatever the host's byte order. Going through uint32_t
// keeps the shift free of sign bits: -2 becomes FE FF FF FF, and 160 becomes A0 00 00 00.
void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

// The inverse of PutInt32. Each byte is widened to uint32_t before its shift, because a top byte
// of 128 or more shifted by 24 would not fit an int. Four readable bytes at p are the caller's
// duty; Read ensures them with its kTailSize test.
int32_t GetInt32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

}  // namespace

std::vector<uint8_t> SystemData::Write(const CVariableStore& variables, const OptionBlock& options,
                                       const CgSeenBits& seen) {
    return Write(variables.WriteVariables(), options, seen);
}

std::vector<uint8_t> SystemData::Write(const std::vector<uint8_t>& variable_part, const OptionBlock& options,
                                       const CgSeenBits& seen) {
    // The variable part must be complete and come first, since Read finds the options only by
    // where the variable entries end.
    std::vector<uint8_t> out = variable_part;
    for (int32_t v : options.values) PutInt32(out, v);
    out.insert(out.end(), seen.bytes.begin(), seen.bytes.end());
    return out;
}

bool SystemData::Read(const std::vector<uint8_t>& bytes, CVariableStore& variables, OptionBlock& options,
                      CgSeenBits& seen, std::vector<uint8_t>* variable_part) {
    seen.Clear();
    if (variable_part) variable_part->clear();
    const std::optional<std::size_t> used = variables.ReadGlobalVariables(bytes.data(), bytes.size());
    if (!used) return false;
    // Copied before the tail is checked, so a caller still gets the variable part of a file whose
    // options are cut.
    if (variable_part) variable_part->assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*used));
    // A file cut after its variables keeps the options as they are rather than filling them with
    // whatever the short read would have left.
    const std::size_t rest = bytes.size() - *used;
    // The tail is all or nothing: 160 + 126 = 286 bytes, so 285 are refused, while bytes beyond
    // 286 are ignored.
    if (rest < kTailSize) return false;
    const uint8_t* p = bytes.data() + *used;
    for (int i = 0; i < kOptionCount; ++i) options[i] = GetInt32(p + 4 * i);
    std::memcpy(seen.bytes.data(), p + sizeof(OptionBlock), CgSeenBits::kBytes);
    return true;
}

// With no more than 16384 variables of either kind the limit is 8 + 16384 * 48 + 16384 * 292 + 286
// = 5570854 bytes; the 8 covers the two counts.
std::size_t SystemData::MaxFileSize(const CVariableStore& variables) {
    const std::size_t ints = std::max<std::size_t>(kMaxVariables, static_cast<std::size_t>(variables.int_count()));
    const std::size_t strings =
        std::max<std::size_t>(kMaxVariables, static_cast<std::size_t>(variables.string_count()));
    return 8 + ints * CVariableStore::kIntEntrySize + strings * CVariableStore::kStringEntrySize + kTailSize;
}

bool SystemData::Load(const std::filesystem::path& path, CVariableStore& variables, OptionBlock& options,
                      CgSeenBits& seen, std::vector<uint8_t>* variable_part, std::string* problem) {
    // Read clears these too, but a missing or unreadable file returns before Read is reached.
    seen.Clear();
    if (variable_part) variable_part->clear();
    if (problem) problem->clear();
    std::vector<uint8_t> bytes;
    const std::size_t limit = MaxFileSize(variables);
    const platform::FileError error = platform::ReadRegularFile(path, limit, bytes);
    // Returns without a log line and with problem empty, which lets the caller tell an absent file
    // from a damaged one.
    if (error == platform::FileError::Missing) return false;
    if (error != platform::FileError::None) {
        const std::string why = platform::DescribeFileError(error, path, limit);
        LOG_WARN("script", "%s %s; the settings keep their values", path.c_str(), why.c_str());
        if (problem) *problem = why;
        return false;
    }
    if (!Read(bytes, variables, options, seen, variable_part)) {
        LOG_WARN("script", "%s is cut short; the settings it lacks keep their values", path.c_str());
        if (problem) *problem = "is cut short";
        return false;
    }
    return true;
}

bool SystemData::Save(const std::filesystem::path& path, const CVariableStore& variables, const OptionBlock& options,
                      const CgSeenBits& seen, const std::vector<uint8_t>* variable_part) {
    std::error_code ec;
    // The error code keeps this call from throwing on a file system error and is not examined;
    // without a folder, the replacement below is what fails and gets reported.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::vector<uint8_t> bytes =
        variable_part ? Write(*variable_part, options, seen) : Write(variables, options, seen);
    std::string error;
    if (!platform::ReplaceFile(path, bytes, error)) {
        LOG_WARN("script", "%s", error.c_str());
        return false;
    }
    return true;
}

}  // namespace game
