// The sound viewer: the state of every sound channel, script and system, with its volume.
#pragma once
#include <string>
#include <vector>

#include "game/sound/sound_channels.h"

namespace game {

class CViewerSound {
public:
    /// A channel that holds a sound, as the overlay shows it.
    struct Level {
        bool system = false;  ///< a system channel (else a script channel)
        int channel = 0;
        std::string file;  ///< CP932
        bool playing = false;
        /// The combined volume, hundredths of a decibel (-10000 silent .. 0); -10000 when muted.
        int volume = 0;
    };

    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

    /// The heading, then one line per channel, the ten script channels before the nine system
    /// channels: "スクリプト %d: " or "システム %d: ", then "-" for an empty channel, or the file,
    /// "再生中" / "一時停止" / "停止", "ループ" when it loops, "音量:%d" with the combined volume and
    /// its four factors, "パン:%d", and "ミュート" when muted (CP932).
    static std::vector<std::string> Lines(SoundChannels& channels);
    /// The channels that hold a sound, script channels first.
    static std::vector<Level> Levels(SoundChannels& channels);

private:
    bool m_shown = false;
};

}  // namespace game
