// The debug viewers wired to the play.
#include "game/app/viewer_wiring.h"

#include <cstring>

#include "engine/platform/cp932.h"

namespace game {
namespace {

// Integers come first, then strings, each in store order. The rows are copies, so they show the
// values at the time of the call.
std::vector<VariableRow> VariableRows(const CVariableStore& store) {
    std::vector<VariableRow> rows;
    for (int i = 0; i < store.int_count(); ++i) {
        const IntVariableEntry* e = store.GetIntEntry(i);
        // Empty entries are dropped, so a row's place in the list need not be the variable's index
        // in the store.
        if (!e) continue;
        VariableRow row;
        // The length is bounded by the field, so a name that fills it without a terminator is
        // still read correctly.
        row.name.assign(e->name, strnlen(e->name, sizeof e->name));
        row.value = e->value, row.min = e->min, row.max = e->max;
        rows.push_back(std::move(row));
    }
    for (int i = 0; i < store.string_count(); ++i) {
        const StringVariableEntry* e = store.GetStringEntry(i);
        if (!e) continue;
        VariableRow row;
        row.kind = VariableRow::Kind::String;
        row.name.assign(e->name, strnlen(e->name, sizeof e->name));
        row.text.assign(e->value, strnlen(e->value, sizeof e->value));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

void WireViewers(DebugViewers& viewers, CGameMain& game, MessageWindows& windows, CVariableStore& variables,
                 CTextRenderer& renderer, ViewerServices services) {
    ViewerFeeds f;
    // The feeds look things up again at each call, so a change of script or surface shows without
    // wiring again.
    f.script = [&game] {
        const ScriptContext& script = game.GetScript();
        return ScriptPosition{script.name(), &script.buffer(), script.position()};
    };
    f.variables = [&variables] { return VariableRows(variables); };
    f.scene = [&game] { return &game.GetScene(); };
    // The names and the order in which the game's start-up hands its work surfaces over.
    f.named_surfaces = [&game, &windows, back = services.back_buffer] {
        using platform::Utf8ToCp932;
        std::vector<NamedSurface> named;
        // Calling an empty std::function would throw, so without a getter the entry stays in the
        // list with a null surface.
        named.push_back({back ? back() : nullptr, "Secondery"});
        named.push_back({game.GetSceneSurface(), "Dst"});
        named.push_back({game.GetSourceSurface(), "Src"});
        // Window w takes entries 3 + 2w and 4 + 2w, so window 1 has 5 and 6; the choice area
        // follows the last window.
        for (int w = 0; w < MessageWindows::kWindowCount; ++w) {
            named.push_back({&windows.MessageArea(w), Utf8ToCp932("メッセージ領域")});
            named.push_back({&windows.FrameImage(w), Utf8ToCp932("メッセージウィンドウ")});
        }
        named.push_back({&windows.ChoiceArea(), Utf8ToCp932("選択肢領域")});
        return named;
    };
    f.sound = [&game] { return &game.GetSoundChannels(); };
    f.back_buffer = services.back_buffer;
    f.covered = services.panic_active;
    f.renderer = &renderer;
    viewers.SetFeeds(std::move(f));
}

}  // namespace game
