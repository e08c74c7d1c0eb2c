// The resource locator: archive slots, buffers for whole resources, and the error lines.
#include "game/resources/resource_locator.h"

#include <sys/stat.h>

#include <cstdio>
#include <system_error>

#include "base/log.h"
#include "engine/platform/cp932.h"
#include "game/resources/game_error_log.h"

namespace game {
namespace {

// The log texts, Shift-JIS.
// "[×]アーカイブデータがありませんでした"
constexpr char kNoArchive[] =
    "[\x81\x7e]\x83\x41\x81\x5b\x83\x4a\x83\x43\x83\x75\x83\x66\x81\x5b\x83\x5e\x82\xaa\x82\xa0\x82\xe8\x82\xdc"
    "\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd";
// "[×]ファイルのサイズが取得できませんでした"
constexpr char kNoSize[] =
    "[\x81\x7e]\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc\x83\x54\x83\x43\x83\x59\x82\xaa\x8e\xe6\x93\xbe\x82\xc5"
    "\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd";
// "[×]ファイルがアーカイブファイル内に見つかりませんでした"
constexpr char kNotInArchive[] =
    "[\x81\x7e]\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x83\x41\x81\x5b\x83\x4a\x83\x43\x83\x75\x83\x74\x83\x40"
    "\x83\x43\x83\x8b\x93\xe0\x82\xc9\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82"
    "\xbd";
// "ファイル実行"
constexpr char kNoTimeStamp[] = "\x83\x74\x83\x40\x83\x43\x83\x8b\x8e\xc0\x8d\x73";
// "日" "月" "火" "水" "木" "金" "土"
constexpr const char* kWeekdays[7] = {"\x93\xfa", "\x8c\x8e", "\x89\xce", "\x90\x85",
                                      "\x96\xd8", "\x8b\xe0", "\x93\x79"};

// Guards each index into kArchiveSlots, m_archives and m_info; the methods taking a slot test it
// before they touch those arrays.
bool ValidSlot(int slot) { return slot >= 0 && slot < kArchiveSlotCount; }

// GetArchiveInfo returns a reference, so a bad slot needs an object that outlives the call. Its
// zero modified time also sends FormatArchiveDate down its no-time-stamp path.
const ArchiveFileInfo kNoInfo{};

}  // namespace

ResourceLocator::ResourceLocator(std::filesystem::path install_path, CGameErrorLog& log)
    : m_install_path(std::move(install_path)), m_log(log) {}

void ResourceLocator::SetMessageBoxTarget(MessageBoxTarget target) {
    // The target is copied to each archive; moving it inside the loop would leave the later
    // archives without one.
    for (engine::CArchive& a : m_archives) a.SetMessageBoxTarget(target);
}

std::filesystem::path ResourceLocator::GetArchivePath(int slot) const {
    if (!ValidSlot(slot)) return {};
    return m_install_path / kArchiveSlots[slot].file_name;
}

int ResourceLocator::OpenArchives() {
    int opened = 0;
    for (int slot = 0; slot < kArchiveSlotCount; ++slot) {
        // Cleared before the open, so that calling this again cannot leave the status of an
        // earlier file on a slot that now fails.
        m_info[slot] = {};
        engine::CArchive& a = m_archives[slot];
        a.GetCache().SetLimit(0);
        a.SetKey(kArchiveSlots[slot].key);
        const std::filesystem::path path = GetArchivePath(slot);
        if (a.Open(path)) {
            struct stat st;
            // A failed stat does not undo the open: the slot still counts as opened, with its
            // status left all zero.
            if (stat(path.c_str(), &st) == 0) {
                m_info[slot].size = static_cast<uint64_t>(st.st_size);
                m_info[slot].modified = st.st_mtime;
                m_info[slot].accessed = st.st_atime;
                m_info[slot].changed = st.st_ctime;
            }
            ++opened;
        } else {
            // The log takes CP932 text, hence the conversion of the path. The 1 appends, keeping
            // the lines already in the log file.
            m_log.Log(kNoArchive, platform::Utf8ToCp932(path.string()), 1);
        }
    }
    return opened;
}

int ResourceLocator::ReadResource(std::string_view name, int slot, std::vector<uint8_t>& buffer, uint32_t& size) {
    // Freed before the lookup, so an unlisted name leaves no bytes of the previous resource
    // behind. For the same reason name must not point into buffer.
    FreeBuffer(buffer);
    uint32_t listed = 0;
    // The slot test comes first and short-circuits, so m_archives is never indexed with a bad
    // slot.
    if (!ValidSlot(slot) || !m_archives[slot].GetSize(name, listed)) {
        // The error line below names only the resource, so the slot number goes to the trace here.
        if (!ValidSlot(slot)) LOG_WARN("resources", "resource slot %d does not exist", slot);
        m_log.Log(kNoSize, name, 1);
        return 0;
    }
    buffer.assign(listed, 0);
    if (!m_archives[slot].Read(name, buffer)) {
        m_log.Log(kNotInArchive, name, 1);
        return 0;
    }
    // Set only after the read succeeded; on both failure paths the caller's size keeps its old
    // value.
    size = listed;
    return 1;
}

int ResourceLocator::ReadResource(std::string_view name, int slot, std::vector<uint8_t>& buffer) {
    uint32_t size = 0;
    return ReadResource(name, slot, buffer, size);
}

int ResourceLocator::FreeBuffer(std::vector<uint8_t>& buffer) {
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    std::vector<uint8_t>().swap(buffer);
    return 1;
}

// A listed resource of zero bytes also gives 0, so this cannot tell empty from absent;
// ResourceExists can.
uint32_t ResourceLocator::GetResourceSize(std::string_view name, int slot) const {
    uint32_t size = 0;
    if (ValidSlot(slot)) m_archives[slot].GetSize(name, size);
    return size;
}

int ResourceLocator::ResourceExists(std::string_view name, int slot) const {
    return ValidSlot(slot) ? m_archives[slot].Contains(name) : 0;
}

std::filesystem::path ResourceLocator::MakeInstallPath(std::string_view cp932_name) const {
    // Converted first: 0x5C is also the trail byte of some double-byte characters.
    std::string utf8 = platform::Cp932ToUtf8(cp932_name);
    // In UTF-8 the byte 0x5C occurs only as a real backslash, so a plain byte loop suffices:
    // "save\save1.sav" becomes "save/save1.sav".
    for (char& c : utf8)
        if (c == '\\') c = '/';
    return m_install_path / utf8;
}

int ResourceLocator::MakeDirectory(std::string_view cp932_name) const {
    std::error_code ec;
    const std::filesystem::path dir = MakeInstallPath(cp932_name);
    // create_directories returns false for a folder that already exists without setting ec, so ec
    // is tested rather than the result.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        LOG_WARN("resources", "%s: cannot create the folder: %s", dir.c_str(), ec.message().c_str());
        return 0;
    }
    return 1;
}

int ResourceLocator::FormatArchiveDate(int slot, std::string& out) const {
    const ArchiveFileInfo& info = GetArchiveInfo(slot);
    if (info.modified == 0) {
        // out is filled on this path as well, so a caller may show it whatever the result.
        out = kNoTimeStamp;
        return 0;
    }
    std::tm tm{};
    localtime_r(&info.modified, &tm);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0: year 104, month 2, day 5, weekday 5, 09:07 gives
    // "2004/ 3/ 5(金) 09:07". The kanji is two bytes in CP932, which fills %2s exactly.
    std::snprintf(text, sizeof text, "%4d/%2d/%2d(%2s) %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  kWeekdays[tm.tm_wday % 7], tm.tm_hour, tm.tm_min);
    out = text;
    return 1;
}

// The pointer refers into the locator's own array: the caller must not delete it or use it after
// the locator is gone.
engine::CArchive* ResourceLocator::GetArchive(int slot) { return ValidSlot(slot) ? &m_archives[slot] : nullptr; }

const engine::CArchive* ResourceLocator::GetArchive(int slot) const {
    return ValidSlot(slot) ? &m_archives[slot] : nullptr;
}

const ArchiveFileInfo& ResourceLocator::GetArchiveInfo(int slot) const {
    return ValidSlot(slot) ? m_info[slot] : kNoInfo;
}

ResourceReadFn ResourceLocator::AsReadFn() {
    // The function captures this, so it must not be called once the locator is destroyed. A null
    // name becomes "", because a string_view cannot be built from a null pointer.
    return [this](const char* name, int slot, std::vector<uint8_t>& out) {
        return ReadResource(name ? name : "", slot, out) == 1;
    };
}

}  // namespace game
