// The system data file "option.dat": every variable of the store, the option block and the
// CG-seen bits, the progress that belongs to the installation rather than to one save.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "game/script/option_block.h"
#include "game/script/variable_store.h"

namespace game {

class SystemData {
public:
    /// Where the file lies, relative to the game folder (CP932, the game's spelling).
    static constexpr const char* kFolder = "sys";
    static constexpr const char* kFileName = "sys\\option.dat";

    /// The file's bytes: int32 integer count, int32 string count, every integer entry (48 bytes),
    /// every string entry (292 bytes), the option block (160 bytes), the CG-seen bits (126 bytes).
    static std::vector<uint8_t> Write(const CVariableStore& variables, const OptionBlock& options,
                                      const CgSeenBits& seen);

    /// Applies the file's bytes: the CG-seen bits are cleared first; then the global variables are
    /// taken by name, and the option block and the bits are read. \returns false, with the bits
    /// cleared and everything else as it was, when the bytes are shorter than their counts say.
    static bool Read(const std::vector<uint8_t>& bytes, CVariableStore& variables, OptionBlock& options,
                     CgSeenBits& seen);

    /// Reads the file at path. A missing file changes nothing but the (cleared) bits.
    /// \returns true when the file was read whole.
    static bool Load(const std::filesystem::path& path, CVariableStore& variables, OptionBlock& options,
                     CgSeenBits& seen);
    /// Writes the file at path through a temporary file renamed over the old one, so that a failed
    /// write never destroys the previous version; the folder is created when missing.
    /// \returns false (and the old file untouched) when it cannot be written.
    static bool Save(const std::filesystem::path& path, const CVariableStore& variables,
                     const OptionBlock& options, const CgSeenBits& seen);
};

}  // namespace game
