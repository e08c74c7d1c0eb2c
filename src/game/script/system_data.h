// The system data file "option.dat": every variable of the store, the option block and the
// CG-seen bits, the progress that belongs to the installation rather than to one save.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/script/option_block.h"
#include "game/script/variable_store.h"

namespace game {

class SystemData {
public:
    /// Where the file lies, relative to the game folder (CP932, the game's spelling).
    static constexpr const char* kFolder = "sys";
    static constexpr const char* kFileName = "sys\\option.dat";

    /// A store of this many integers and as many strings fills the largest file that is read;
    /// a store with more raises the limit to its own size.
    static constexpr std::size_t kMaxVariables = 16384;
    /// The bytes after the variable part: the option block and the CG-seen bits.
    static constexpr std::size_t kTailSize = sizeof(OptionBlock) + CgSeenBits::kBytes;

    /// The file's bytes: int32 integer count, int32 string count, every integer entry (48 bytes),
    /// every string entry (292 bytes), the option block (160 bytes), the CG-seen bits (126 bytes).
    static std::vector<uint8_t> Write(const CVariableStore& variables, const OptionBlock& options,
                                      const CgSeenBits& seen);
    /// The same with a variable part given as bytes (a part read earlier, written back unchanged).
    static std::vector<uint8_t> Write(const std::vector<uint8_t>& variable_part, const OptionBlock& options,
                                      const CgSeenBits& seen);

    /// Applies the file's bytes: the CG-seen bits are cleared first; then the global variables are
    /// taken by name, and the option block and the bits are read. \returns false, with the bits
    /// cleared and everything else as it was, when the bytes are shorter than their counts say.
    /// `variable_part`, when given, receives the bytes of a whole variable part (even when what
    /// follows it is cut), and is left empty otherwise.
    static bool Read(const std::vector<uint8_t>& bytes, CVariableStore& variables, OptionBlock& options,
                     CgSeenBits& seen, std::vector<uint8_t>* variable_part = nullptr);

    /// The largest file the store's layout allows (see kMaxVariables).
    static std::size_t MaxFileSize(const CVariableStore& variables);

    /// Reads the file at path: only a regular file of at most MaxFileSize bytes is read. A missing
    /// file changes nothing but the (cleared) bits. \returns true when the file was read whole;
    /// otherwise `problem` (when given) says in English what was wrong with a file that is there
    /// (empty when it is missing). `variable_part` as for Read.
    static bool Load(const std::filesystem::path& path, CVariableStore& variables, OptionBlock& options,
                     CgSeenBits& seen, std::vector<uint8_t>* variable_part = nullptr, std::string* problem = nullptr);
    /// Writes the file at path through a temporary file renamed over the old one, so that a failed
    /// write never destroys the previous version; the folder is created when missing. With
    /// `variable_part` those bytes are written in place of the store's variables.
    /// \returns false (and the old file untouched) when it cannot be written.
    static bool Save(const std::filesystem::path& path, const CVariableStore& variables, const OptionBlock& options,
                     const CgSeenBits& seen, const std::vector<uint8_t>* variable_part = nullptr);
};

}  // namespace game
