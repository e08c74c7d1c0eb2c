// The read flags.
#include "game/save/read_flags.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <system_error>

#include "base/log.h"
#include "engine/archive/archive.h"
#include "engine/platform/cp932.h"
#include "engine/platform/file_io.h"

namespace game {
namespace {

// Names are kept to 31 bytes, as the script context keeps its own, so both spellings of a long
// name find the same record.
constexpr std::size_t kCompared = CReadFlags::kNameSize - 1;

// The text is converted on the first call and kept, so later resets reuse the same string.
const std::string& ResetMessage() {
    static const std::string text = platform::Utf8ToCp932("既読情報が一致しませんので、既読情報を初期化します");
    return text;
}

// The length test comes first, so a text shorter than the prefix fails: "<T" has 2 bytes against
// the 3 of "<TW". Longer texts are compared over the prefix alone.
bool StartsWithNoCase(const char* text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return std::strlen(text) >= n && EqualsNoCaseN(text, prefix, n);
}

// A page ends at "<KW>" exactly, or at any tag that begins "<TW" ("<TW 500>", "<tw>").
bool IsWaitTag(const char* chunk) {
    return CScriptParser::EqualsNoCase(chunk, "<KW>") || StartsWithNoCase(chunk, "<TW");
}

bool IsChoiceTag(const char* chunk) { return StartsWithNoCase(chunk, "<SltAdd"); }

// The low byte goes first, so 258 is stored as 2, 1, 0, 0. The shifts work on the unsigned value,
// which also keeps the bit pattern of a negative number.
void PutLe32(std::vector<uint8_t>& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Reads an int32 at `at` when four bytes remain.
bool GetLe32(const std::vector<uint8_t>& in, std::size_t& at, int32_t& value) {
    // Testing `at` against the size first keeps the unsigned subtraction from wrapping. On failure
    // neither `at` nor `value` changes.
    if (at > in.size() || in.size() - at < 4) return false;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[at + static_cast<size_t>(i)]) << (8 * i);
    at += 4;
    value = static_cast<int32_t>(v);
    return true;
}

// Copies as many flags as both the stored block and the record hold; the block is skipped whole.
bool TakeBlock(const std::vector<uint8_t>& in, std::size_t& at, std::vector<uint8_t>& flags) {
    int32_t stored = 0;
    if (!GetLe32(in, at, stored)) return false;
    if (stored < 0 || static_cast<uint64_t>(stored) > in.size() - at) return false;
    // With 5 stored flags and a record of 3, 3 are copied and `at` still moves 5. With 2 stored
    // and a record of 3, the third flag keeps the 0 that ClearFlags gave it.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(stored), flags.size());
    if (n > 0) std::memcpy(flags.data(), in.data() + at, n);
    at += static_cast<std::size_t>(stored);
    return true;
}

}  // namespace

// --- building and the file ---------------------------------------------------------------------

void CReadFlags::Build(const std::vector<std::string>& names) {
    // One record is made for each script that can be read and holds at least one page end or
    // choice. The order of `names` becomes the order of the records, and the flag file relies on
    // it because it stores no names. Building drops all earlier flags and the current script,
    // whose index would refer to the old list.
    m_files.clear();
    m_current = -1;
    m_page_counter = m_choice_counter = 0;
    std::vector<uint8_t> text;
    for (const std::string& name : names) {
        if (!HasExtension(name, "txt") || EqualsNoCaseN(name.c_str(), kVersionFile, kNameSize)) continue;
        if (!ReadScript(name.c_str(), text)) continue;
        const Counts counts = Scan(text, -1);
        if (counts.pages == 0 && counts.choices == 0) continue;
        FileRecord& record = m_files.emplace_back();
        // The short name serves for lookups in FindFile; `listed` keeps the full name, which
        // ReadScript needs to open the script again.
        std::strncpy(record.name, name.c_str(), kCompared);
        record.listed = name;
        record.pages.assign(static_cast<size_t>(counts.pages), 0);
        record.choices.assign(static_cast<size_t>(counts.choices), 0);
    }
    LOG_INFO("save", "read flags: %zu of %zu script files hold pages or choices", m_files.size(), names.size());
}

void CReadFlags::Build(const engine::CArchive& archive) {
    std::vector<std::string> names;
    for (const engine::ArchiveEntry* entry : archive.GetEntriesByName()) names.push_back(entry->name);
    Build(names);
}

void CReadFlags::ClearFlags() {
    for (FileRecord& f : m_files) {
        std::fill(f.pages.begin(), f.pages.end(), 0);
        std::fill(f.choices.begin(), f.choices.end(), 0);
    }
}

// Flags are cleared again because Read may already have copied some records before it met the
// damage. The reason goes to the log only, while the error line gets the fixed message.
void CReadFlags::Reset(const char* why) {
    ClearFlags();
    LOG_WARN("save", "read flags: %s; every flag starts at 0", why);
    if (m_error_line) m_error_line(ResetMessage());
}

// The 8 is the two header ints, and each record adds 8 for its two block lengths. Blocks count
// with at least kMaxStoredFlags, so a file whose blocks are longer than the present records can
// still be read and trimmed by TakeBlock.
std::size_t CReadFlags::MaxFileSize() const {
    std::size_t size = 8;
    for (const FileRecord& f : m_files)
        size += 8 + std::max(f.pages.size(), kMaxStoredFlags) + std::max(f.choices.size(), kMaxStoredFlags);
    return size;
}

// A missing file counts as success with every flag at 0, as on a first start. Any other read error
// resets the flags and returns 0.
int CReadFlags::Load(const std::filesystem::path& path) {
    ClearFlags();
    std::vector<uint8_t> bytes;
    const std::size_t limit = MaxFileSize();
    const platform::FileError error = platform::ReadRegularFile(path, limit, bytes);
    if (error == platform::FileError::Missing) return 1;
    if (error != platform::FileError::None) {
        Reset(platform::DescribeFileError(error, path, limit).insert(0, path.string() + " ").c_str());
        return 0;
    }
    return Read(bytes);
}

int CReadFlags::Read(const std::vector<uint8_t>& bytes) {
    ClearFlags();

    std::size_t at = 0;
    int32_t reserved = 0, count = 0;
    if (!GetLe32(bytes, at, reserved) || !GetLe32(bytes, at, count)) {
        Reset("the file is cut short");
        return 0;
    }
    // The blocks carry no script names and are matched to the records by order, so a different
    // number of records means they cannot be paired. The first header int is read but not tested.
    if (count != GetFileCount()) {
        Reset("the file was made for another set of scripts");
        return 0;
    }
    for (FileRecord& f : m_files) {
        if (!TakeBlock(bytes, at, f.pages) || !TakeBlock(bytes, at, f.choices)) {
            Reset("the file is damaged");
            return 0;
        }
    }
    return 1;
}

// This is the layout Read expects: two ints, then for each record a length and its page flags, a
// length and its choice flags. One script with 3 pages and no choices gives 8 + 4 + 3 + 4 = 19
// bytes.
std::vector<uint8_t> CReadFlags::Serialize() const {
    std::vector<uint8_t> out;
    PutLe32(out, 0);
    PutLe32(out, GetFileCount());
    for (const FileRecord& f : m_files) {
        PutLe32(out, static_cast<int32_t>(f.pages.size()));
        out.insert(out.end(), f.pages.begin(), f.pages.end());
        PutLe32(out, static_cast<int32_t>(f.choices.size()));
        out.insert(out.end(), f.choices.begin(), f.choices.end());
    }
    return out;
}

int CReadFlags::Save(const std::filesystem::path& path) const {
    std::error_code ec;
    // A bare file name has no parent folder to make. A failure here shows up as ReplaceFile's
    // error.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    if (!platform::ReplaceFile(path, Serialize(), error)) {
        LOG_WARN("save", "read flags: %s", error.c_str());
        return 0;
    }
    return 1;
}

// --- positions ---------------------------------------------------------------------------------

bool CReadFlags::ReadScript(const char* name, std::vector<uint8_t>& out) const {
    // `out` is empty after every failure. SetPosition and its neighbours ignore the result and
    // count over the empty text, which gives 0.
    out.clear();
    if (!m_read || !m_read(name, kScriptSlot, out)) return false;
    // Positions are ints and "size + 1" marks the end, so a larger file cannot be scanned.
    if (out.size() > static_cast<std::size_t>(INT_MAX - 2)) {
        LOG_WARN("save", "read flags: script %s is too large to count", name);
        out.clear();
        return false;
    }
    return true;
}

// Counts the page ends and choices before `position`, or in the whole script when it is negative.
// Build uses the negative form to size the records; the others use the count as a zero-based index
// into them.
CReadFlags::Counts CReadFlags::Scan(const std::vector<uint8_t>& text, int position) {
    Counts counts;
    const char* buffer = reinterpret_cast<const char*>(text.data());
    const int size = static_cast<int>(text.size());
    const int stop = position < 0 ? size : position;
    char chunk[CScriptParser::kChunkSize];
    // Chunks are read while they start before the position; the one that reaches it is the last.
    for (int at = 0; at < stop && at < size;) {
        const int next = m_parser.ReadChunk(buffer, size, at, chunk, false);
        if (IsWaitTag(chunk)) ++counts.pages;
        // A page end counts once its tag starts before the position, but a choice must also end
        // before it. For a choice tag from 20 to 40, position 40 leaves it out, so the count is
        // that choice's own index; position 41 includes it.
        if (IsChoiceTag(chunk) && (position < 0 || next < position)) ++counts.choices;
        at = next;
    }
    return counts;
}

// Returns the first record whose name agrees in its first 31 bytes, ignoring case, or -1 for no
// match and for a null or empty name.
int CReadFlags::FindFile(const char* name) const {
    if (name == nullptr || name[0] == 0) return -1;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        if (EqualsNoCaseN(m_files[i].name, name, kCompared)) return static_cast<int>(i);
    }
    return -1;
}

int CReadFlags::SetPosition(const char* name, int position) {
    const int file = FindFile(name);
    // An unknown name makes no script current, so the questions below answer 0 and marking does
    // nothing. SetPageCounter differs: it returns early and keeps the previous script.
    m_current = file;
    m_page_counter = m_choice_counter = 0;
    if (file < 0) return 0;
    std::vector<uint8_t> text;
    ReadScript(m_files[static_cast<size_t>(file)].listed.c_str(), text);
    // A negative position is raised to 0, since Scan would take it as a request for the whole
    // script.
    const Counts counts = Scan(text, std::max(position, 0));
    m_page_counter = counts.pages;
    m_choice_counter = counts.choices;
    return 1;
}

int CReadFlags::SetPageCounter(const char* name, int position) {
    const int file = FindFile(name);
    if (file < 0) return 0;
    std::vector<uint8_t> text;
    ReadScript(m_files[static_cast<size_t>(file)].listed.c_str(), text);
    m_current = file;
    // Only the page counter moves; the choice counter keeps its value.
    m_page_counter = Scan(text, std::max(position, 0)).pages;
    return 1;
}

// Answers from the script text alone and changes neither the current script nor the counters.
int CReadFlags::ChoiceIndexAt(const char* name, int position) {
    const int file = FindFile(name);
    if (file < 0) return 0;
    std::vector<uint8_t> text;
    ReadScript(m_files[static_cast<size_t>(file)].listed.c_str(), text);
    return Scan(text, std::max(position, 0)).choices;
}

// --- questions ---------------------------------------------------------------------------------

int CReadFlags::IsPageRead() const {
    if (m_current < 0 || m_current >= GetFileCount()) return 0;
    const std::vector<uint8_t>& pages = m_files[static_cast<size_t>(m_current)].pages;
    // The counter is the number of page ends passed, which is the index of the page now showing:
    // after two ends it is 2, the third page. Text after the last page end has no flag and counts
    // as unread.
    if (m_page_counter < 0 || static_cast<std::size_t>(m_page_counter) >= pages.size()) return 0;
    // Only the value 1 means read, as TakeBlock copies bytes from the file without checking them.
    return pages[static_cast<size_t>(m_page_counter)] == 1 ? 1 : 0;
}

// The flag changes in memory only and reaches the disk with the next Save. Without a current
// script or a matching page nothing happens.
void CReadFlags::MarkPageRead() {
    if (m_current < 0 || m_current >= GetFileCount()) return;
    std::vector<uint8_t>& pages = m_files[static_cast<size_t>(m_current)].pages;
    if (m_page_counter < 0 || static_cast<std::size_t>(m_page_counter) >= pages.size()) return;
    pages[static_cast<size_t>(m_page_counter)] = 1;
}

int CReadFlags::IsChoiceSeen() const {
    if (m_current < 0 || m_current >= GetFileCount()) return 0;
    const std::vector<uint8_t>& choices = m_files[static_cast<size_t>(m_current)].choices;
    if (m_choice_counter < 0 || static_cast<std::size_t>(m_choice_counter) >= choices.size()) return 0;
    return choices[static_cast<size_t>(m_choice_counter)] == 1 ? 1 : 0;
}

// The index is looked up in the current script's record, so that script has to be set first. An
// index outside its choices is ignored.
void CReadFlags::MarkChoiceSeen(int index) {
    if (m_current < 0 || m_current >= GetFileCount()) return;
    std::vector<uint8_t>& choices = m_files[static_cast<size_t>(m_current)].choices;
    if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) return;
    choices[static_cast<size_t>(index)] = 1;
}

}  // namespace game
