// The read flags: which message pages and which choices the player has seen, across every
// play. Pages and choices are counted per script file: the n-th wait tag of a file is page n,
// the n-th choice tag is choice n. The records are built from the script archive's directory
// at start, loaded from "kidoku.dat" and written back when a game ends.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/resources/definition_table.h"
#include "game/script/script_parser.h"

namespace engine {
class CArchive;
}

namespace game {

class CReadFlags {
public:
    /// Where the file lies, relative to the game folder (the game's spelling).
    static constexpr const char* kFileName = "sys\\kidoku.dat";
    /// The script archive's file that is not a script.
    static constexpr const char* kVersionFile = "ver.txt";
    static constexpr int kScriptSlot = 0;
    static constexpr std::size_t kNameSize = 32;
    /// Far more wait or choice tags than one script file holds (each tag takes 4 bytes or more).
    static constexpr std::size_t kMaxStoredFlags = 65536;

    /// One script file's flags.
    struct FileRecord {
        char name[kNameSize] = {};     ///< as the archive directory holds it (cut to 31 bytes)
        std::string listed;            ///< the whole name, which the scans read the script by
        std::vector<uint8_t> pages;    ///< one byte per wait tag, 1 = seen
        std::vector<uint8_t> choices;  ///< one byte per choice tag, 1 = seen
    };

    CReadFlags() = default;

    /// `read` reads a script whole (slot 0); failures are the reader's to log. Kept for the
    /// position scans, which read the script again every time.
    void SetReader(ResourceReadFn read) { m_read = std::move(read); }
    /// Where the message of a reset goes: one CP932 line for the game error log.
    void SetErrorLog(std::function<void(const std::string& cp932_line)> log) { m_error_line = std::move(log); }

    // --- building and the file -------------------------------------------------------------
    /// Makes the records afresh from the names of the script archive in walk order: every name
    /// ending in ".txt" (any case) other than "ver.txt" is read and its wait tags and choice tags
    /// counted; a file with at least one of either gets a record with every flag 0. No file is
    /// current afterwards.
    void Build(const std::vector<std::string>& names);
    /// Build over the archive's directory in the reader's own (sorted) order.
    void Build(const engine::CArchive& archive);

    /// Every flag 0, then the flags of the file at `path`. A missing file is fine (1). A file
    /// whose count of records differs from ours was made for another script set: the reset
    /// message goes to the game error log and every flag stays 0 (0). A damaged file (cut short,
    /// or with counts larger than what follows) is treated the same way. Blocks shorter or longer
    /// than a record give as many flags as both hold; the rest stays 0.
    /// Only a regular file of at most MaxFileSize bytes is read; another is reset the same way.
    int Load(const std::filesystem::path& path);
    /// Every flag 0, then the flags of a file's bytes, as Load takes them.
    int Read(const std::vector<uint8_t>& bytes);
    /// The largest file our records allow: each block may hold kMaxStoredFlags flags (a file made
    /// for an older version of a script has blocks of other lengths), or as many as its record.
    std::size_t MaxFileSize() const;
    /// Writes every record to `path` (its folder is made when missing) through a temporary file
    /// renamed over the old one, so a failed write never destroys the previous version.
    /// \returns 1, or 0 (and the old file untouched) when it cannot be written.
    int Save(const std::filesystem::path& path) const;
    /// The file's bytes: int32 0, int32 record count, then per record int32 page count, the page
    /// flags, int32 choice count, the choice flags (little-endian).
    std::vector<uint8_t> Serialize() const;

    // --- positions -------------------------------------------------------------------------
    /// Makes the named script current and sets both counters from the script's text before
    /// `position`: the page counter counts the wait tags of every chunk that starts before the
    /// position (so a wait tag right after a label counts as before the label); the choice
    /// counter the choice tags of the chunks that end before it. \returns 1, or 0 when the name
    /// has no record (no file is current then, so nothing is marked in the wrong file).
    int SetPosition(const char* name, int position);
    /// Only the page counter, as SetPosition counts it (after a return into the file).
    int SetPageCounter(const char* name, int position);
    /// The number of choice tags before `position` in the named script (SltAdd asks with the
    /// position right after its own tag); 0 when the name has no record.
    int ChoiceIndexAt(const char* name, int position);

    // --- what the interpreter asks (0 for no current file or a counter out of range) -------
    int IsPageRead() const;
    void MarkPageRead();
    void NextPage() { ++m_page_counter; }
    void NextChoice() { ++m_choice_counter; }
    int IsChoiceSeen() const;
    void MarkChoiceSeen(int index);

    // --- state -------------------------------------------------------------------------------
    int GetFileCount() const { return static_cast<int>(m_files.size()); }
    const FileRecord& GetFile(int index) const { return m_files[static_cast<size_t>(index)]; }
    /// The record of a script name (case ignored), or -1.
    int FindFile(const char* name) const;
    int GetCurrentFile() const { return m_current; }
    int GetPageCounter() const { return m_page_counter; }
    int GetChoiceCounter() const { return m_choice_counter; }

private:
    struct Counts {
        int pages = 0;
        int choices = 0;
    };
    /// Scans buffer[0, size) chunk by chunk; with `position` < 0 the whole text.
    Counts Scan(const std::vector<uint8_t>& text, int position);
    /// Reads a script through the reader; false when it cannot be read.
    bool ReadScript(const char* name, std::vector<uint8_t>& out) const;
    void ClearFlags();
    void Reset(const char* why);

    ResourceReadFn m_read;
    std::function<void(const std::string&)> m_error_line;
    CScriptParser m_parser;
    std::vector<FileRecord> m_files;
    int m_current = -1;
    int m_page_counter = 0;
    int m_choice_counter = 0;
};

}  // namespace game
