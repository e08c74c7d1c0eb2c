// The option block: 40 signed 32-bit settings and live mode flags that the whole game consults,
// kept by the interpreter and stored whole in the system data file.
#pragma once
#include <array>
#include <cstdint>

namespace game {

/// Indexes of the option block. Entries marked "stored" are kept and written but nothing reads them.
enum Option : int {
    kOptSkipActive = 0,  ///< skip mode running (set and cleared by play)
    kOptAutoActive = 1,  ///< auto mode running
    kOptAutoTime = 2,    ///< ms of the last auto advance, or of the page shown completely
    kOptRightClick = 3,  ///< right-click action: 0 save screen, 1 skip, 2 hide the windows
    kOptStored4 = 4,
    kOptWindowed = 5,    ///< 1 windowed, 0 full screen
    kOptCutEffects = 6,  ///< 1: effects and moves jump to their end (instant mode)
    kOptSkipUnread = 7,  ///< 1: skipping may pass unread text
    kOptStored8 = 8,
    kOptMasterMute = 9,
    kOptBgmMute = 10,
    kOptStored11 = 11,
    kOptSeMute = 12,
    kOptTextSpeed = 13,       ///< 0-9
    kOptAutoSpeedVoice = 14,  ///< auto wait after a voiced page: (10 - v) x 500 ms
    kOptMasterLevel = 15,
    kOptBgmLevel = 16,
    kOptStored17 = 17,
    kOptSeLevel = 18,
    kOptLastSavePage = 19,
    kOptLastSaveSlot = 20,
    kOptWheel = 21,    ///< mouse wheel active
    kOptConfirm = 22,  ///< confirmation dialogs shown
    kOptSkipRequested = 23,
    kOptAutoRequested = 24,
    kOptMouseToChoice = 25,
    kOptSkipEndsAtChoice = 26,
    kOptVoiceLevel0 = 27,    ///< 27-31 voice levels 0-4
    kOptVoiceMute0 = 32,     ///< 32-36 voice mutes 0-4
    kOptAutoSpeed = 37,      ///< auto wait after an unvoiced page, as kOptAutoSpeedVoice
    kOptWindowOpacity = 38,  ///< 0-10
    kOptMenuAnimation = 39,
    kOptionCount = 40,
};

/// The 40 options, initialised as before the system data file is read.
struct OptionBlock {
    // clang-format off
    static constexpr std::array<int32_t, kOptionCount> kInitial = {
        0, 0, 0, 0, 0, 1, 0, 0, 1, 0,    // 0-9
        0, 0, 0, 8, 8, 9, 6, 8, 6, 0,    // 10-19
        0, 1, 1, 0, 0, 1, 1, 8, 8, 8,    // 20-29
        8, 8, 0, 0, 0, 0, 0, 8, 8, 1,    // 30-39
    };
    // clang-format on

    std::array<int32_t, kOptionCount> values = kInitial;

    int32_t& operator[](int index) { return values[static_cast<std::size_t>(index)]; }
    int32_t operator[](int index) const { return values[static_cast<std::size_t>(index)]; }
    void Reset() { values = kInitial; }
};
static_assert(sizeof(OptionBlock) == 160, "the option block is stored raw in the system data file");

/// One bit per row of the event-CG list (rows 0-1007), stored raw in the system data file.
struct CgSeenBits {
    static constexpr int kBytes = 126;
    std::array<uint8_t, kBytes> bytes{};

    /// Sets the bit of a row; rows outside 0-999 are ignored.
    void Mark(int row) {
        if (row < 0 || row > 999 || row / 8 >= kBytes) return;
        bytes[static_cast<std::size_t>(row / 8)] |= static_cast<uint8_t>(1u << (row % 8));
    }
    bool IsSeen(int row) const {
        if (row < 0 || row / 8 >= kBytes) return false;
        return (bytes[static_cast<std::size_t>(row / 8)] >> (row % 8)) & 1u;
    }
    void Clear() { bytes.fill(0); }
};

}  // namespace game
