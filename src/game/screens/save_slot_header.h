// The start of a save file as the slot list shows it: the thumbnail, the time of the save,
// the text saved with it, the script and the scene title. Only these first fields are read;
// the rest of the file belongs to the game state and is never looked at here.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace game {

struct SaveSlotHeader {
    // Where the fields lie in the file. The game state writes the same layout; the slot list
    // reads it on its own so that it needs nothing of the game in progress.
    static constexpr std::size_t kThumbnailOffset = 0;  ///< 128 x 96, 24-bit, rows bottom-up
    static constexpr int kThumbnailWidth = 128, kThumbnailHeight = 96;
    static constexpr std::size_t kThumbnailSize = 128 * 96 * 3;
    static constexpr std::size_t kTimeOffset = 36864;  ///< nine ints of the local time
    static constexpr std::size_t kTimeInts = 9;
    static constexpr std::size_t kSummaryOffset = 36900;  ///< the text shown with the slot
    static constexpr std::size_t kSummarySize = 400;
    static constexpr std::size_t kScriptOffset = 37300;  ///< the script file name
    static constexpr std::size_t kScriptSize = 32;
    static constexpr std::size_t kTitleOffset = 37332;  ///< the scene title
    static constexpr std::size_t kTitleSize = 64;
    static constexpr std::size_t kSize = kTitleOffset + kTitleSize;

    /// Blue, green, red per pixel, rows bottom-up. Bytes the file did not hold are 0 (black).
    std::array<uint8_t, kThumbnailSize> thumbnail{};
    /// The broken-down local time: seconds, minutes, hours, day of month, month 0-11, years
    /// since 1900, weekday, day of year, daylight flag. Ints the file did not hold are 0.
    std::array<int32_t, kTimeInts> time{};
    /// CP932 texts, always NUL-terminated within their field (the last byte is forced to 0).
    std::array<char, kSummarySize> summary{};
    std::array<char, kScriptSize> script{};
    std::array<char, kTitleSize> title{};
    /// How many bytes of the header the file held (kSize for a whole one).
    std::size_t bytes_read = 0;

    // A damaged time wraps as 32-bit arithmetic does rather than overflowing.
    int Year() const { return static_cast<int>(static_cast<uint32_t>(time[5]) + 1900u); }
    int Month() const { return static_cast<int>(static_cast<uint32_t>(time[4]) + 1u); }
    int Day() const { return time[3]; }
    int Hour() const { return time[2]; }
    int Minute() const { return time[1]; }
};

/// The header from the first bytes of a save file. A short file gives what it held, the rest
/// zero; longer data is not looked at past the header.
SaveSlotHeader ReadSaveSlotHeader(std::span<const uint8_t> bytes);

/// Reads the header of the file at `path`. A slot is occupied when its file can be opened:
/// nullopt means it cannot (an empty slot); an empty or short file still counts as occupied.
std::optional<SaveSlotHeader> ReadSaveSlotFile(const std::filesystem::path& path);

/// The first line shown with a slot: "No%02d : %s　%04d/%02d/%02d %02d:%02d" with the slot's
/// number (slot + 1), the scene title and the save time; CP932.
std::string SlotCaption(int slot, const SaveSlotHeader& header);

/// The name of a slot's file: "save%d.sav" for 0..149, "saveq.sav" for -1.
std::string SlotFileName(int slot);
/// Whether a file name (CP932) is one SlotFileName gives, for a slot 0..149 or -1.
bool IsSlotFileName(std::string_view cp932_file);

}  // namespace game
