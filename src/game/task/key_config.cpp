// The key-binding table.
#include "game/task/key_config.h"

#include <string>
#include <vector>

#include "engine/platform/cp932.h"
#include "engine/platform/messages.h"
#include "game/resources/definition_table.h"

namespace game {
namespace {

// Command names as "system2.lib" writes them, by command number; two names share 14.
struct NamedCommand {
    // Kept as UTF-8 here; Cp932Names converts it before any comparison with table text.
    const char* utf8;
    int command;
};
// clang-format off
constexpr NamedCommand kCommandNames[] = {
    {"決定", 1}, {"決定2", 2}, {"取消", 3}, {"ウィンドウ消去", 4}, {"オート", 5}, {"スキップ", 6},
    {"セーブ", 7}, {"ロード", 8}, {"クイックセーブ", 9}, {"クイックロード", 10}, {"メニュー", 11},
    {"メニューを閉じる", 12}, {"コンフィグ", 13}, {"履歴スクロール", 14}, {"バックログ", 14},
    {"履歴上へ", 15}, {"履歴下へ", 16}, {"タイトルへ戻る", 17}, {"ゲーム終了", 18},
    {"パニックボタン", 19}, {"サーフェイスビュア", 20}, {"サウンドビュア", 21}, {"スクリプトビュア", 22},
    {"タスクビュア", 23}, {"直前選択肢へ", 24}, {"画面変更", 25}, {"最小化", 26}, {"ボイス再生", 27},
};
// clang-format on

const std::vector<std::pair<std::string, int>>& Cp932Names() {
    // Built on the first call and kept, so the conversion to CP932 runs once and not for each
    // lookup.
    static const auto names = [] {
        std::vector<std::pair<std::string, int>> v;
        for (const auto& n : kCommandNames) v.emplace_back(platform::Utf8ToCp932(n.utf8), n.command);
        return v;
    }();
    return names;
}

}  // namespace

// Compares whole names byte by byte in table order. Both names of command 14 are found, and an
// unknown name gives 0, the same as an unbound slot.
int CKeyConfig::CommandFromName(std::string_view name) {
    for (const auto& [n, command] : Cp932Names())
        if (n == name) return command;
    return 0;
}

void CKeyConfig::Load(const char* text, size_t length) {
    // Clearing first leaves slots without a line at 0 and drops bindings from an earlier Load. A
    // heading followed by three lines fills slots 0 to 2 and leaves 3 to 35 unbound.
    Clear();
    size_t pos = 0;
    char line[kTableLineSize];
    char name[kTableLineSize];
    pos += SkipLine(text, length);  // the heading
    // Stops at whichever comes first, the last slot or the end of the text, so a short table is
    // accepted.
    for (int slot = 0; slot < kSlots && pos < length; ++slot) {
        pos += ReadLine(text + pos, length - pos, line, sizeof line);
        // The first field is a label for the author; the rest of the line names the command.
        DropField(line, name, sizeof name, ",");
        m_entries[static_cast<size_t>(slot)] = CommandFromName(name);
    }
}

int CKeyConfig::Get(int slot) const {
    // The range test also covers the -1 that SlotOfVirtualKey gives for other keys, so its result
    // can be passed in directly and yields no command.
    if (slot < 0 || slot >= kSlots) return 0;
    return m_entries[static_cast<size_t>(slot)];
}

// Gives slots 4 to 30 only; 0 to 3 and 31 to 35 do not come from a key here. The numbers are line
// positions in the table, so changing one shifts a key to another line's command.
int SlotOfVirtualKey(uint32_t vk) {
    using namespace platform;
    // The function key codes are consecutive, so the offset from F1 is enough: F5 gives 16 + 4 =
    // 20.
    if (vk >= VK_F1 && vk <= VK_F12) return 16 + static_cast<int>(vk - VK_F1);
    switch (vk) {
    case VK_RETURN: return 4;
    case VK_SPACE: return 5;
    case VK_CONTROL: return 6;
    case VK_SHIFT: return 7;
    case VK_BACK: return 8;
    case VK_DELETE: return 9;
    case VK_INSERT: return 10;
    case VK_HOME: return 11;
    case VK_END: return 12;
    case VK_PRIOR: return 13;
    case VK_NEXT: return 14;
    case VK_ESCAPE: return 15;
    // The virtual-key code of a letter key is its upper-case ASCII code, whatever the state of
    // Shift.
    case 'S': return 28;
    case 'L': return 29;
    case 'O': return 30;
    default: return -1;
    }
}

}  // namespace game
