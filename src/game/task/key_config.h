// The key-binding table: 36 input slots, each bound to one of the 27 player commands by name
// in "system2.lib".
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace game {

/// The player commands (0 = none).
enum class PlayerCommand : int {
    None = 0,
    Decide,
    Decide2,
    Cancel,
    HideWindow,
    Auto,
    Skip,
    Save,
    Load,
    QuickSave,
    QuickLoad,
    Menu,
    CloseMenu,
    Config,
    Backlog,
    BacklogUp,
    BacklogDown,
    ToTitle,
    Quit,
    Panic,
    SurfaceViewer,
    SoundViewer,
    ScriptViewer,
    TaskViewer,
    LastChoice,
    ToggleScreen,
    Minimize,
    ReplayVoice,
};

class CKeyConfig {
public:
    static constexpr int kSlots = 36;

    /// Parses the unscrambled table text: the heading line is skipped, then one line per slot
    /// from 0, the command name after the line's first comma. Lines past the 36th are ignored.
    void Load(const char* text, size_t length);
    /// The command of a slot; 0 for a slot outside 0..35.
    int Get(int slot) const;
    void Clear() { m_entries.fill(0); }

    /// The command number of a (CP932) command name; 0 when none matches (exact bytes).
    static int CommandFromName(std::string_view name);

private:
    std::array<int, kSlots> m_entries{};
};

/// The slot a virtual-key code produces; -1 for keys that produce none.
int SlotOfVirtualKey(uint32_t vk);

}  // namespace game
