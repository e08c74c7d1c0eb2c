// The resource locator: every named resource of the game comes from one of five archive
// slots through here, and every failure is written to the game error log. It also owns the
// install path from which the archive paths, the player-data folders and the log are built.
#pragma once
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/archive/archive.h"
#include "game/resources/archive_slots.h"
#include "game/resources/definition_table.h"

namespace game {

class CGameErrorLog;

/// The status of an archive file right after it opened; all zero when it did not open.
struct ArchiveFileInfo {
    uint64_t size = 0;
    std::time_t modified = 0;
    std::time_t accessed = 0;
    std::time_t changed = 0;
};

class ResourceLocator {
public:
    /// Shows a message box with no owner and no caption (Shift-JIS text).
    using MessageBoxTarget = std::function<void(const std::string& cp932_text)>;

    /// install_path: the game folder. log: where content errors go (not owned; must outlive
    /// the locator).
    ResourceLocator(std::filesystem::path install_path, CGameErrorLog& log);

    /// Where the archive readers' "file not found" boxes go; unset means none is shown.
    void SetMessageBoxTarget(MessageBoxTarget target);

    /// Opens the five archives in slot order, each with its key and its member cache off.
    /// A missing or broken archive is logged ("[×]アーカイブデータがありませんでした" with the
    /// archive path); every later read from it fails and is logged. \returns how many opened.
    int OpenArchives();

    /// Reads a whole resource. buffer is freed first; on success it holds exactly the
    /// resource's bytes, size their count, and the result is 1. Not listed (or a bad slot):
    /// logged with the name, buffer empty, size untouched, 0. Listed but unreadable: logged,
    /// buffer zero-filled to the listed size, 0. The caller owns the buffer.
    int ReadResource(std::string_view name, int slot, std::vector<uint8_t>& buffer, uint32_t& size);
    int ReadResource(std::string_view name, int slot, std::vector<uint8_t>& buffer);
    /// Frees the buffer. \returns 1.
    static int FreeBuffer(std::vector<uint8_t>& buffer);
    /// The resource's size; 0 when it is absent (not logged).
    uint32_t GetResourceSize(std::string_view name, int slot) const;
    /// 1 when the slot's archive lists the name and its file can be opened now (not logged).
    int ResourceExists(std::string_view name, int slot) const;

    /// The game folder.
    const std::filesystem::path& GetInstallPath() const { return m_install_path; }
    /// Install path + name, where name is a Shift-JIS relative path in the game's spelling
    /// ("save\\save1.sav"): converted to UTF-8, backslashes becoming folder separators.
    std::filesystem::path MakeInstallPath(std::string_view cp932_name) const;
    /// Creates install path + name as a folder (and its parents); 1 also when it exists.
    int MakeDirectory(std::string_view cp932_name) const;
    /// The slot archive's modification time as "%4d/%2d/%2d(%2s) %02d:%02d" in local time
    /// with the weekday as one kanji (Shift-JIS), result 1; "ファイル実行" and 0 when the
    /// slot has no time stamp.
    int FormatArchiveDate(int slot, std::string& out) const;

    /// The reader of a slot, or null for a bad slot. Image loads use slot 1 by default.
    engine::CArchive* GetArchive(int slot);
    const engine::CArchive* GetArchive(int slot) const;
    std::filesystem::path GetArchivePath(int slot) const;
    /// The status of a slot's archive (all zero for a bad slot or an archive that did not open).
    const ArchiveFileInfo& GetArchiveInfo(int slot) const;

    /// ReadResource as the table readers take it.
    ResourceReadFn AsReadFn();

private:
    std::filesystem::path m_install_path;
    CGameErrorLog& m_log;
    engine::CArchive m_archives[kArchiveSlotCount];
    ArchiveFileInfo m_info[kArchiveSlotCount];
};

}  // namespace game
