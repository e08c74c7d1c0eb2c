// The sound viewer.
#include "game/debug/viewer_sound.h"

#include <cstdio>

#include "engine/platform/cp932.h"

namespace game {
namespace {

using platform::Utf8ToCp932;

// Walks the script channels, then the system channels, as one list and reports them as text or as
// levels. Lines and Levels both build that list afresh through AllChannels, which pairs each
// number with its group and a process pointer. A null process and one without a sound count alike:
// Lines shows a dash, Levels leaves the channel out.
struct Channel {
    bool system;
    int number;
    CSoundProcess* process;
};

std::vector<Channel> AllChannels(SoundChannels& channels) {
    std::vector<Channel> all;
    for (int i = 0; i < SoundChannels::kScriptChannels; ++i) all.push_back({false, i, channels.ScriptChannel(i)});
    for (int i = 0; i < SoundChannels::kSystemChannels; ++i) all.push_back({true, i, channels.SystemChannel(i)});
    return all;
}

bool Muted(const CSoundProcess& p) { return p.GetMasterMute() != 0 || p.GetKindMute() != 0; }

}  // namespace

std::vector<std::string> CViewerSound::Lines(SoundChannels& channels) {
    std::vector<std::string> lines;
    lines.push_back(Utf8ToCp932("【サウンドビュア】"));
    for (const Channel& c : AllChannels(channels)) {
        std::string line = Utf8ToCp932(c.system ? "システム " : "スクリプト ") + std::to_string(c.number) + ": ";
        CSoundProcess* p = c.process;
        if (!p || !p->HasSound()) {
            lines.push_back(line + "-");
            continue;
        }
        line += p->GetFileName();
        // Playing is tested first, so the paused word appears only for a channel that is not
        // playing.
        line += " " + Utf8ToCp932(p->IsPlaying() ? "再生中" : p->IsPaused() ? "一時停止" : "停止");
        if (p->IsLooping()) line += " " + Utf8ToCp932("ループ");
        char volume[160];
        // The converted labels are temporaries that live until this call ends, so their c_str
        // pointers hold. The file name stays outside the fixed buffer, where a long one could cut
        // off the volumes.
        std::snprintf(volume, sizeof volume, " %s:%d (%s:%d %s:%d %s:%d %s:%d) %s:%d", Utf8ToCp932("音量").c_str(),
                      p->ComputeVolume(), Utf8ToCp932("マスター").c_str(), p->GetMasterVolume(),
                      Utf8ToCp932("種別").c_str(), p->GetKindVolume(), Utf8ToCp932("フェード").c_str(),
                      p->GetFadeVolume(), Utf8ToCp932("スクリプト").c_str(), p->GetScriptVolume(),
                      Utf8ToCp932("パン").c_str(), p->GetPan());
        line += volume;
        if (Muted(*p)) line += " " + Utf8ToCp932("ミュート");
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<CViewerSound::Level> CViewerSound::Levels(SoundChannels& channels) {
    std::vector<Level> levels;
    for (const Channel& c : AllChannels(channels)) {
        CSoundProcess* p = c.process;
        if (!p || !p->HasSound()) continue;
        // Muting replaces the computed volume here, while Lines still prints it and adds the mute
        // word.
        levels.push_back(
            {c.system, c.number, p->GetFileName(), p->IsPlaying() != 0, Muted(*p) ? -10000 : p->ComputeVolume()});
    }
    return levels;
}

}  // namespace game
