// The system data file.
#include "game/script/system_data.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/log.h"

namespace game {
namespace {

void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

int32_t GetInt32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

}  // namespace

std::vector<uint8_t> SystemData::Write(const CVariableStore& variables, const OptionBlock& options,
                                       const CgSeenBits& seen) {
    std::vector<uint8_t> out = variables.WriteVariables();
    for (int32_t v : options.values) PutInt32(out, v);
    out.insert(out.end(), seen.bytes.begin(), seen.bytes.end());
    return out;
}

bool SystemData::Read(const std::vector<uint8_t>& bytes, CVariableStore& variables, OptionBlock& options,
                      CgSeenBits& seen) {
    seen.Clear();
    const std::optional<std::size_t> used = variables.ReadGlobalVariables(bytes.data(), bytes.size());
    if (!used) return false;
    // A file cut after its variables keeps the options as they are rather than filling them with
    // whatever the short read would have left.
    const std::size_t rest = bytes.size() - *used;
    if (rest < sizeof(OptionBlock) + CgSeenBits::kBytes) return false;
    const uint8_t* p = bytes.data() + *used;
    for (int i = 0; i < kOptionCount; ++i) options[i] = GetInt32(p + 4 * i);
    std::memcpy(seen.bytes.data(), p + sizeof(OptionBlock), CgSeenBits::kBytes);
    return true;
}

bool SystemData::Load(const std::filesystem::path& path, CVariableStore& variables, OptionBlock& options,
                      CgSeenBits& seen) {
    seen.Clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Read(bytes, variables, options, seen)) {
        LOG_WARN("script", "%s is cut short; the settings it lacks keep their values", path.c_str());
        return false;
    }
    return true;
}

bool SystemData::Save(const std::filesystem::path& path, const CVariableStore& variables,
                      const OptionBlock& options, const CgSeenBits& seen) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::vector<uint8_t> bytes = Write(variables, options, seen);
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            LOG_WARN("script", "cannot write %s", temp.c_str());
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            LOG_WARN("script", "cannot write %s", temp.c_str());
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        LOG_WARN("script", "cannot replace %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace game
