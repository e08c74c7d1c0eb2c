// The five debug viewers (tasks, script, surfaces, sound, variables) and their overlay. Each
// viewer turns what the play holds into lines of text; the parts they read are handed in by
// the play's owner, since the interpreter and the variables lie above this floor.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "game/debug/viewer_num_list.h"
#include "game/debug/viewer_overlay.h"
#include "game/debug/viewer_script.h"
#include "game/debug/viewer_sound.h"
#include "game/debug/viewer_surf.h"
#include "game/debug/viewer_task.h"
#include "game/scene/scene.h"
#include "game/sound/sound_channels.h"
#include "game/task/key_config.h"
#include "game/text/text_renderer.h"

namespace game {

enum class DebugView { Tasks, Script, Surfaces, Sound, Variables };

/// The view of a name: "tasks", "script", "surfaces", "sound" or "variables".
std::optional<DebugView> DebugViewFromName(std::string_view name);

/// The interpreter's script as the script viewer follows it.
struct ScriptPosition {
    const char* name = nullptr;  ///< CP932; null or empty: no script
    const std::vector<char>* text = nullptr;
    int position = 0;  ///< the read position, a byte offset into text
};

/// A work surface of the game under the name the surface viewer lists it by.
struct NamedSurface {
    const engine::CDirectDrawSurface* surface = nullptr;
    std::string name;  ///< CP932
};

/// What the viewers read, from the play's owner. Every member may be left empty: that view
/// then shows its heading alone. The task list is the task context's.
struct ViewerFeeds {
    std::function<ScriptPosition()> script;
    std::function<std::vector<VariableRow>()> variables;
    std::function<const Scene*()> scene;
    /// In the order the game's start-up names them.
    std::function<std::vector<NamedSurface>()> named_surfaces;
    std::function<SoundChannels*()> sound;
    // The overlay's.
    std::function<engine::CDirectDrawSurface*()> back_buffer;
    std::function<bool()> covered;
    CTextRenderer* renderer = nullptr;
};

class DebugViewers {
public:
    DebugViewers();

    void SetFeeds(ViewerFeeds feeds);

    /// The viewer key commands: each shows its viewer when it is hidden and hides it when it is
    /// shown (the surface, sound, script and task viewer). The overlay shows while any of the
    /// four is shown. Other commands do nothing.
    void Toggle(PlayerCommand command);
    bool IsShown(PlayerCommand command) const;

    /// The view's lines as the play stands now, its heading first (CP932).
    std::vector<std::string> Lines(DebugView view);

    CViewerOverlay& Overlay() { return m_overlay; }

private:
    /// The lines of the shown viewers as the overlay draws them, refreshed every frame.
    std::vector<OverlayLine> OverlayLines();
    void FollowScript();
    std::vector<std::string> ScriptLines();

    ViewerFeeds m_feeds;
    CViewerTask m_task;
    CViewerScript m_script;
    CViewerSurf m_surf;
    CViewerSound m_sound;
    CViewerNumList m_variables;
    CViewerOverlay m_overlay;
};

}  // namespace game
