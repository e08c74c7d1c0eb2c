// Rebuilding a game from a snapshot, and the save files on disk.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

#include "engine/log/log.h"
#include "engine/platform/cp932.h"
#include "engine/platform/file_io.h"
#include "game/save/game_state.h"
#include "game/save/game_state_snapshot.h"
#include "game/script/game_main.h"

namespace game {
using namespace snapshot;
namespace {

// Each window's page is replaced whole by the snapshot's copy, then its frame image is loaded and
// its text started again. The choice page comes after the numbered windows, and the selection the
// player had comes last, because the steps before it change which window is current.
void RestoreWindows(CGameMain& game, MessageWindows& windows, Snapshot& s) {
    for (int i = 0; i < CGameMain::kWindowCount; ++i) {
        MessagePage& page = windows.Page(i);
        page = s.windows[i];
        // Cleaning follows the copy directly, so WinImage, StartPage and the text drawing below
        // work on the cleaned page and not on the values as read from the file.
        SanitizePage(page);
        // WinImage takes a name but no window number, so window i has to be the current one before
        // the call.
        windows.WinCurrent(i);
        // WinImage stores the name into the same field it reads, so it reads a copy.
        char frame[sizeof page.settings.frame_image];
        std::memcpy(frame, page.settings.frame_image, sizeof frame);
        if (frame[0]) windows.WinImage(frame);
        windows.StartPage(i, false);
    }
    MessagePage& choice = windows.ChoicePage();
    choice = s.choice_page;
    SanitizePage(choice);
    // The choice page is drawn under window 0's settings. The settings of the saved window replace
    // them in the last step; leaving that step out would keep window 0's in force after a load.
    windows.ApplyWindowSettings(0);
    windows.Text().RenderPage(choice, windows.ChoiceArea(), false, true);
    windows.WinCurrent(s.current_window);
    windows.ApplyWindowSettings(s.current_window);
    (void)game;
}

}  // namespace

// Loading has two phases. Everything is parsed into a Snapshot first, and a refusal returns before
// the game is touched; after that no step can fail the load, so the rest runs to the end and
// returns true. `data` has to stay valid for the whole call, since the snapshot refers to the
// variables by pointer and they are read late.
bool GameState::Read(CGameMain& game, const uint8_t* data, std::size_t size, const char* cp932_file) {
    // The snapshot goes on the heap because of its size: the window pages and the choice page
    // alone span file offsets 43336 to 128376, about 85 KB.
    auto s = std::make_unique<Snapshot>();
    Reader r(data, size);
    if (const char* why = ParseSnapshot(r, *s)) {
        LOG_WARN("save", "the save %s is refused: %s", platform::Cp932ToUtf8(cp932_file).c_str(), why);
        return false;
    }
    if (game.m_hooks.set_frame_rate) game.m_hooks.set_frame_rate(30);
    game.SetSkip(false);
    game.SetAuto(false);
    // The system data is written before ResetGame and read back as the last step of the rebuild,
    // so the settings on disk are those from just before the load.
    game.WriteSystemData();

    game.ResetGame(s->script);
    // The clamp needs the size of the script in place after ResetGame, so it cannot move above
    // that call. A saved position of 5000 in a script of size 4200 becomes 4200, its end; a
    // negative one becomes 0.
    game.m_script.set_position(std::clamp(s->position, 0, game.m_script.size()));
    std::memcpy(game.m_scene_title, s->title, sizeof game.m_scene_title);
    game.m_script.returns() = s->returns;
    game.m_choice_active = game.m_choices.Restore(s->choices);
    game.m_choices.RestoreRegions(s->regions, s->hit_name);
    game.m_mask_choice_active = s->mask_active != 0;
    game.m_choices.SetSpecial(s->special != 0);
    game.m_current_window = s->current_window;
    if (MessageWindows* windows = game.m_messages) {
        RestoreWindows(game, *windows, *s);
    } else {
        // Without message windows only a flag per window is kept: whether its saved page held at
        // least one cell.
        for (int i = 0; i < CGameMain::kWindowCount; ++i) game.m_window_text[i] = s->windows[i].cell_count > 0;
    }

    ImageObjects& images = game.m_scene.Images();
    // The layers are created anew to match the saved count, so index i means the same layer in the
    // record and in the scene. A record with an empty file name loads no image but still gets its
    // position, priority and other settings.
    images.Create(static_cast<int>(s->layers.size()));
    for (int i = 0; i < images.Count(); ++i) {
        const LayerRecord& l = s->layers[static_cast<std::size_t>(i)];
        ImageObject& o = *images.At(i);
        if (l.file[0]) o.LoadObjectImage(l.file);
        o.effects = l.effects;
        o.kind = l.kind;
        o.SetPosition(l.x, l.y);
        o.priority = l.priority;
        if (l.scroll_on) {
            o.SetScroll(true, l.speed_x, l.speed_y);
            game.m_redraw_needed = true;
        } else {
            o.SetScroll(false, 0, 0);
        }
        o.SetVisible(l.visible != 0);
        o.ApplyEffects();
        o.SetRate(l.rate);
    }
    // The draw order is rebuilt once, after the loop, when every layer has its saved priority.
    images.RebuildDrawOrder();
    if (game.m_scene_surface) game.m_scene.Render(*game.m_scene_surface);

    ZoomObjects& zooms = game.m_scene.Zooms();
    zooms.Create(static_cast<int>(s->zooms.size()));
    for (int i = 0; i < zooms.Count(); ++i) {
        const ZoomRecord& in = s->zooms[static_cast<std::size_t>(i)];
        ZoomObject& z = *zooms.At(i);
        z.effects = in.effects;
        z.reserved_flag = in.reserved_flag;
        // Any nonzero value in the file becomes 1, so the flag holds only 0 or 1 whatever was
        // stored.
        z.active = in.active != 0 ? 1 : 0;
        z.dst = in.dst;
        z.src = in.src;
        z.visible = in.visible != 0 ? 1 : 0;
    }

    // A channel is identified by its place in the list: record 0 goes to channel 0, record 1 to
    // channel 1. The option volumes are applied once all of them are back.
    for (std::size_t i = 0; i < s->sounds.size(); ++i) game.m_sound.RestoreSoundChannel(s->sounds[i], static_cast<int>(i));
    game.m_sound.ApplyOptionVolumes();

    game.m_rain = s->rain;
    game.m_snow = s->snow;
    game.m_leaves = s->leaves;
    std::memcpy(game.m_leaf_set, s->leaf_set, sizeof game.m_leaf_set);
    game.m_variables.ReadSavedVariables(s->variables, s->variables_size);
    if (game.m_hooks.show_system_icons) game.m_hooks.show_system_icons(s->icons != 0);
    game.m_save_from_script = s->save_from_script != 0 ? 1 : 0;

    // No movie player plays here yet: a looping background movie is remembered as playing so
    // that the screens it allows stay allowed; any other movie is not restored.
    if (s->movie.loop == 1) {
        game.m_movie = s->movie;
        game.m_movie_playing = true;
    } else {
        game.m_movie = {};
        game.m_movie_playing = false;
    }
    if (game.m_hooks.refresh_title) game.m_hooks.refresh_title(game.m_scene_title);
    // The weather restarts only here, after rain, snow, leaves and the leaf set have all been
    // copied in.
    game.RestartWeather();

    // The game waits for a key only when nothing else holds it: an open choice, a mask choice or a
    // save made from the script each turn the wait off.
    game.m_key_wait = !(game.m_choice_active || game.m_mask_choice_active || game.m_save_from_script);
    if (game.m_hooks.set_page_counter) game.m_hooks.set_page_counter(game.m_script.name(), game.m_script.position());
    // Loading any other save deletes the choice's own save, while loading save_sel.sav keeps it.
    // The error code overload does not throw, so a file that is already gone does no harm.
    if (game.m_hooks.player_path && !CScriptParser::EqualsNoCase(cp932_file, "save_sel.sav")) {
        std::error_code ec;
        std::filesystem::remove(game.m_hooks.player_path("save\\save_sel.sav"), ec);
    }
    game.ReadSystemData();
    LOG_INFO("save", "loaded %s", platform::Cp932ToUtf8(cp932_file).c_str());
    return true;
}

namespace {

// A player file that failed: one line in the game error log ("[×]TEXT [file]") and, for what
// the player asked for, the same news in a message box.
void TellFailure(CGameMain& game, const char* log_utf8, const char* box_utf8, const char* cp932_file, bool box) {
    const GameMainHooks& h = game.GetHooks();
    // The hooks take CP932, so the UTF-8 literals are converted here; the file name is already
    // CP932 and is appended as it is.
    if (h.error_line) h.error_line(platform::Utf8ToCp932(log_utf8) + " [" + cp932_file + "]");
    if (box && h.tell_player) h.tell_player(platform::Utf8ToCp932(box_utf8));
}

}  // namespace

int GameState::SaveFile(CGameMain& game, const std::filesystem::path& path, const char* cp932_file) {
    game.WriteSystemData();
    // The read flags go with every save, so a crash later loses no page read before it.
    if (game.m_hooks.write_read_flags) game.m_hooks.write_read_flags();
    std::error_code ec;
    // The result is not checked here: if the folder cannot be made, ReplaceFile fails next and
    // reports the reason.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    const std::vector<uint8_t> thumbnail = MakeThumbnail(game.GetSceneSurface());
    const std::vector<uint8_t> bytes = Write(game, thumbnail.data(), when);
    std::string error;
    if (!platform::ReplaceFile(path, bytes, error)) {
        LOG_WARN("save", "the save %s could not be written: %s", platform::Cp932ToUtf8(cp932_file).c_str(),
                 error.c_str());
        // The choice's own save is nobody's request: it is only logged.
        const bool asked = !CScriptParser::EqualsNoCase(cp932_file, "save_sel.sav");
        TellFailure(game, "[×]セーブデータを書き込めませんでした",
                    "セーブデータを書き込めませんでした。\nセーブフォルダとディスクの空きを確かめて下さい。", cp932_file,
                    asked);
        return 0;
    }
    LOG_INFO("save", "saved %s", platform::Cp932ToUtf8(cp932_file).c_str());
    return 1;
}

int GameState::LoadFile(CGameMain& game, const std::filesystem::path& path, const char* cp932_file) {
    std::vector<uint8_t> bytes;
    const platform::FileError error = platform::ReadRegularFile(path, kMaxFileSize, bytes);
    // A missing file is only logged. The player gets a message box for an unreadable or damaged
    // file, not for an absent one.
    if (error == platform::FileError::Missing) {
        LOG_WARN("save", "the save %s does not exist", platform::Cp932ToUtf8(cp932_file).c_str());
        return 0;
    }
    if (error != platform::FileError::None) {
        LOG_WARN("save", "the save %s is refused: it %s", platform::Cp932ToUtf8(cp932_file).c_str(),
                 platform::DescribeFileError(error, path, kMaxFileSize).c_str());
        TellFailure(game, "[×]セーブデータを読み込めませんでした", "セーブデータを読み込めませんでした。",
                    cp932_file, true);
        return 0;
    }
    if (!Read(game, bytes.data(), bytes.size(), cp932_file)) {
        TellFailure(game, "[×]セーブデータが壊れているため読み込めませんでした",
                    "セーブデータが壊れているため、ロードできません。", cp932_file, true);
        return 0;
    }
    return 1;
}

}  // namespace game
