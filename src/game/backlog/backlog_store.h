// The backlog's store: the last 99 message pages of the game in progress, each with the voice
// files that were started while it showed. A ring of 100 page slots and 100 voice records: the
// slot at the write index collects the voices of the page being read, and takes that page
// when the script clears its window.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/message/message_page.h"

namespace game {

class CMessageText;

class BacklogStore {
public:
    static constexpr int kSlots = 100;
    static constexpr int kMaxPages = 99;   ///< pages the backlog keeps
    static constexpr int kVoiceSlots = 5;  ///< voice channels 4-8
    static constexpr int kVoiceNameSize = 32;
    static constexpr int kPageSize = 18;  ///< every character of a kept page

    /// The voice files started for one page, by voice channel - 4 (empty: none).
    struct VoiceRecord {
        char names[kVoiceSlots][kVoiceNameSize];
        bool Empty() const;
    };

    BacklogStore();
    ~BacklogStore();
    BacklogStore(const BacklogStore&) = delete;
    BacklogStore& operator=(const BacklogStore&) = delete;

    /// Every slot and voice record zero, count and write index 0 (each game reset).
    void Reset();

    /// Keeps a copy of `page` in the slot at the write index: left-aligned, horizontal, at
    /// (0, 0), every character of non-zero size at size 18, laid out again by `text`. Then the
    /// count grows (to at most 99), the write index moves on, and the voice record of the new
    /// write index is emptied for the next page's voices.
    void RecordPage(const MessagePage& page, const CMessageText& text);

    /// Writes a voice file name (cut to 31 bytes, never inside a double-byte character) into
    /// slot 0-4 of the voice record at the write index; other slots do nothing.
    void SetVoiceName(int slot, const char* cp932_file);
    /// The name in slot 0-4 of the voice record at the write index into buffer (cut to size - 1
    /// bytes). \returns 1, or 0 (and an empty buffer) when the slot is empty or outside 0-4.
    int GetVoiceName(int slot, char* buffer, std::size_t size) const;
    std::string GetVoiceName(int slot) const;
    /// Empties the voice record at the write index.
    void ClearVoices();

    /// Pages kept: 0-99.
    int BacklogCount() const { return m_count; }
    int GetWriteIndex() const { return m_write; }
    /// The slot of backlog page i (0 the oldest): slot i while fewer than 99 pages were kept,
    /// else (write index + i + 1) mod 100. -1 outside 0..count - 1.
    int SlotOf(int page) const;
    /// Backlog page i and its voices (0 the oldest); i must lie in 0..count - 1.
    const MessagePage& Page(int page) const;
    const VoiceRecord& Voices(int page) const;

private:
    struct Slots;
    struct FreeSlots {
        void operator()(Slots* slots) const;
    };
    std::unique_ptr<Slots, FreeSlots> m_slots;  // 2 MB: kept off the owner's stack and object
    bool m_written = false;                     // a slot or voice record may be other than zero
    int m_count = 0;
    int m_write = 0;
};

}  // namespace game
