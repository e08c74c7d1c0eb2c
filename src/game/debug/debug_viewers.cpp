// The debug viewers and their overlay.
#include "game/debug/debug_viewers.h"

#include "engine/platform/cp932.h"
#include "game/task/game_task.h"

namespace game {
namespace {

OverlayLine Heading(std::string text) { return {std::move(text), 255, 255, 96, -1}; }
OverlayLine Plain(std::string text) { return {std::move(text), 255, 255, 255, -1}; }

}  // namespace

// The match is exact and case-sensitive: "tasks" gives DebugView::Tasks, while "Tasks" or an empty
// name gives nullopt.
std::optional<DebugView> DebugViewFromName(std::string_view name) {
    struct Entry {
        std::string_view name;
        DebugView view;
    };
    static constexpr Entry kNames[] = {
        {"tasks", DebugView::Tasks}, {"script", DebugView::Script},       {"surfaces", DebugView::Surfaces},
        {"sound", DebugView::Sound}, {"variables", DebugView::Variables},
    };
    for (const Entry& e : kNames)
        if (e.name == name) return e.view;
    return std::nullopt;
}

DebugViewers::DebugViewers() = default;

// The overlay gets its own copies of three callbacks, so a changed feed has to come in through
// here to reach it. The other feeds stay in m_feeds and are called afresh each time lines are
// built.
void DebugViewers::SetFeeds(ViewerFeeds feeds) {
    m_feeds = std::move(feeds);
    CViewerOverlay::Services s;
    s.back_buffer = m_feeds.back_buffer;
    s.covered = m_feeds.covered;
    s.renderer = m_feeds.renderer;
    // The callback holds this object's address, so the object must stay in place for as long as
    // the overlay may ask for content.
    s.content = [this] { return OverlayLines(); };
    m_overlay.SetServices(std::move(s));
}

// Any command that is not one of the four viewers returns before the overlay's visibility is
// touched.
void DebugViewers::Toggle(PlayerCommand command) {
    switch (command) {
    case PlayerCommand::SurfaceViewer: m_surf.SetShown(!m_surf.IsShown()); break;
    case PlayerCommand::SoundViewer: m_sound.SetShown(!m_sound.IsShown()); break;
    case PlayerCommand::ScriptViewer: m_script.SetShown(!m_script.IsShown()); break;
    case PlayerCommand::TaskViewer: m_task.SetShown(!m_task.IsShown(), GetTaskContext().tasks); break;
    default: return;
    }
    // The overlay stays up while at least one viewer is on: with sound and tasks both shown,
    // switching sound off leaves it visible.
    m_overlay.SetVisible(m_surf.IsShown() || m_sound.IsShown() || m_script.IsShown() || m_task.IsShown());
}

bool DebugViewers::IsShown(PlayerCommand command) const {
    switch (command) {
    case PlayerCommand::SurfaceViewer: return m_surf.IsShown();
    case PlayerCommand::SoundViewer: return m_sound.IsShown();
    case PlayerCommand::ScriptViewer: return m_script.IsShown();
    case PlayerCommand::TaskViewer: return m_task.IsShown();
    default: return false;
    }
}

// Brings the script viewer to the current position; it has to run before the caption, label or
// line is read, or they describe the previous one. With no feed or a null text, the viewer follows
// an empty text.
void DebugViewers::FollowScript() {
    static const std::vector<char> kNoText;
    const ScriptPosition at = m_feeds.script ? m_feeds.script() : ScriptPosition{};
    m_script.Follow(at.name, at.text ? *at.text : kNoText, at.position);
}

std::vector<std::string> DebugViewers::ScriptLines() {
    FollowScript();
    return {platform::Utf8ToCp932("【スクリプトビュア】"), m_script.Caption(), m_script.LineLabel(),
            m_script.GetLine(m_script.GetCurrentLine())};
}

// Gathers fresh data for one view, whether or not its viewer is shown on the overlay.
std::vector<std::string> DebugViewers::Lines(DebugView view) {
    switch (view) {
    case DebugView::Tasks:
        // Without a task manager the refresh is skipped, and the viewer returns the lines it
        // already holds.
        if (const engine::CTaskManager* tasks = GetTaskContext().tasks) m_task.RefreshTaskList(*tasks);
        return m_task.Lines();
    case DebugView::Script: return ScriptLines();
    case DebugView::Surfaces: {
        // With no scene the objects are cleared, so those collected from an earlier scene are not
        // listed again.
        if (const Scene* scene = m_feeds.scene ? m_feeds.scene() : nullptr) m_surf.CollectObjects(*scene);
        else m_surf.ClearViewerObjects();
        // Emptied before the feed is read, so repeated calls do not pile up the same surfaces.
        m_surf.ClearViewerSurfaces();
        if (m_feeds.named_surfaces)
            for (const NamedSurface& s : m_feeds.named_surfaces()) m_surf.AddViewerSurface(s.surface, s.name);
        return m_surf.Lines();
    }
    case DebugView::Sound: {
        SoundChannels* channels = m_feeds.sound ? m_feeds.sound() : nullptr;
        if (!channels) return {platform::Utf8ToCp932("【サウンドビュア】")};
        return CViewerSound::Lines(*channels);
    }
    case DebugView::Variables:
        return CViewerNumList::Lines(m_feeds.variables ? m_feeds.variables() : std::vector<VariableRow>{});
    }
    return {};
}

// Builds the text from nothing on each call, in a fixed order: script, sound, tasks, surfaces. The
// variables view has no part here and is reached through Lines alone.
std::vector<OverlayLine> DebugViewers::OverlayLines() {
    std::vector<OverlayLine> out;
    if (m_script.IsShown()) {
        FollowScript();
        out.push_back(Heading(m_script.Caption()));
        out.push_back(Plain(m_script.LineLabel() + " " + m_script.GetLine(m_script.GetCurrentLine())));
    }
    if (m_sound.IsShown()) {
        out.push_back(Heading(platform::Utf8ToCp932("【サウンドビュア】")));
        if (SoundChannels* channels = m_feeds.sound ? m_feeds.sound() : nullptr) {
            for (const CViewerSound::Level& l : CViewerSound::Levels(*channels)) {
                // The prefix keeps equal channel numbers apart: channel 4 reads "SYS4" when it is
                // a system channel, otherwise "S4".
                const std::string name = (l.system ? "SYS" : "S") + std::to_string(l.channel);
                // For a playing channel, volume -2000 gives (-2000 + 10000) / 100 = 80, 0 gives
                // 100 and -10000 gives 0.
                OverlayLine line = Plain(name + " " + l.file + " " + std::to_string(l.volume));
                // The bar is the level in hundredths of a decibel above silence, 0 while silent.
                line.level = l.playing ? (l.volume + 10000) / 100 : 0;
                out.push_back(std::move(line));
            }
        }
    }
    if (m_task.IsShown()) {
        const std::vector<std::string> lines = Lines(DebugView::Tasks);
        // The first line returned becomes the heading and the rest are plain; an empty list adds
        // nothing.
        for (std::size_t i = 0; i < lines.size(); ++i) out.push_back(i == 0 ? Heading(lines[i]) : Plain(lines[i]));
    }
    if (m_surf.IsShown()) {
        const std::vector<std::string> lines = Lines(DebugView::Surfaces);
        for (std::size_t i = 0; i < lines.size(); ++i) out.push_back(i == 0 ? Heading(lines[i]) : Plain(lines[i]));
    }
    return out;
}

}  // namespace game
