// A recording fake of the interpreter's neighbours (game/script/game_main_links.h), for the tests
// that run an interpreter of their own and for the interpreter's fuzz target: resources come from
// memory, the player's files from a folder of the test's (or none), every question is answered
// from a field the test sets, and what the interpreter tells its neighbours is recorded. Left as
// it is made, each neighbour answers as an absent one would: no page was read, no voice plays,
// auto mode is allowed, no dialog or menu is open, no save is written. It has no message windows'
// pages, so a page shows whole at once; a test that wants windows adds a WindowPages over
// Links(). A test that needs one answer to do more derives and overrides that method.
// Header-only and without gtest, so that the fuzz target can use it too.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/script/game_main_links.h"

namespace testing_support {

class FakePlay : public game::PlayServices,
                 public game::ScriptText,
                 public game::PageVoices,
                 public game::ReadPages,
                 public game::SystemButtons,
                 public game::PlayScreens,
                 public game::SaveFiles {
public:
    /// Every neighbour of an interpreter but the windows' pages.
    game::GameMainLinks Links() {
        game::GameMainLinks links;
        links.services = this;
        links.text = this;
        links.voices = this;
        links.read_pages = this;
        links.buttons = this;
        links.screens = this;
        links.saves = this;
        return links;
    }

    // --- what the test sets ---------------------------------------------------------------
    /// Resources by name, the same from every slot; a name not here reads as `other_files`,
    /// or cannot be read while that is unset.
    std::map<std::string, std::string> files;
    std::optional<std::string> other_files;
    /// Where the player's files go ("sys\\option.dat" -> folder/sys/option.dat); empty: nowhere.
    std::filesystem::path player_folder;
    engine::CDirectDrawSurface* back_buffer = nullptr;
    /// Rows of the event-CG list by file name (CP932); a file not here is in no row.
    std::map<std::string, int> event_cgs;
    bool trace_script = false;
    /// Every page counts as read before.
    bool page_read = false;
    /// A voice plays (whatever the interpreter stopped).
    bool voice = false;
    bool auto_allowed = true;
    bool icons_shown = true;
    bool dialog_open = false;
    bool dialog_yes = true;
    bool menu_open = false;

    // --- what the interpreter told --------------------------------------------------------
    std::vector<std::string> shown;     ///< the text of every AppendText, in order (CP932)
    std::vector<std::string> speakers;  ///< every SetSpeaker (CP932)
    std::vector<std::string> errors;    ///< error lines (CP932)
    std::vector<std::string> boxes;     ///< what the player was told (CP932)
    int frame_rate = -1;                ///< the last frame rate, -1 before any
    int voice_stops = 0;
    int pages_marked = 0;
    int read_flag_writes = 0;
    std::vector<bool> skip_looks, auto_looks, icons;
    std::vector<std::string> captions;  ///< every caption refresh's scene title (CP932)
    int menu_closes = 0;
    int save_screens = 0;
    int titles = 0, galleries = 0;  ///< ends of play to the title screen and to the gallery
    std::vector<std::string> saves_asked, loads_asked;

    /// Forgets what the interpreter told, storage and all, for a fake that serves run after run
    /// (what a run recorded is freed in that run, so that no run leaves memory behind it).
    void ClearRecords() {
        auto forget = [](auto& list) { std::remove_reference_t<decltype(list)>().swap(list); };
        forget(shown);
        forget(speakers);
        forget(errors);
        forget(boxes);
        forget(skip_looks);
        forget(auto_looks);
        forget(icons);
        forget(captions);
        forget(saves_asked);
        forget(loads_asked);
        frame_rate = -1;
        voice_stops = pages_marked = read_flag_writes = menu_closes = save_screens = titles = galleries = 0;
    }

    // --- the program ----------------------------------------------------------------------
    game::ResourceReadFn Reader() override {
        return [this](const char* name, int, std::vector<uint8_t>& out) {
            auto it = files.find(name);
            const std::string* file = it != files.end() ? &it->second : other_files ? &*other_files : nullptr;
            if (!file) return false;
            out.assign(file->begin(), file->end());
            return true;
        };
    }
    void ErrorLine(const std::string& cp932_line) override { errors.push_back(cp932_line); }
    void TellPlayer(const std::string& cp932_text) override { boxes.push_back(cp932_text); }
    void SetFrameRate(uint32_t fps) override { frame_rate = static_cast<int>(fps); }
    std::filesystem::path PlayerPath(std::string_view cp932_name) override {
        if (player_folder.empty()) return {};
        std::string path(cp932_name);
        for (char& c : path)
            if (c == '\\') c = '/';
        return player_folder / path;
    }
    engine::CDirectDrawSurface* BackBuffer() override { return back_buffer; }
    int FindEventCg(const char* cp932_file) override {
        auto it = event_cgs.find(cp932_file);
        return it == event_cgs.end() ? -1 : it->second;
    }
    bool TraceScript() const override { return trace_script; }

    // --- the text, the voices, the read flags ---------------------------------------------
    void AppendText(int, const char* cp932_text) override { shown.push_back(cp932_text); }
    void SetSpeaker(int, const char* cp932_name) override { speakers.push_back(cp932_name); }
    bool AnyPlaying() override { return voice; }
    void StopAll() override { ++voice_stops; }
    bool PageRead() override { return page_read; }
    void MarkPageRead() override { ++pages_marked; }
    void SetPosition(const char*, int) override {}
    void SetPageCounter(const char*, int) override {}
    void Write() override { ++read_flag_writes; }

    // --- the system buttons, the screens, the save files -----------------------------------
    bool AutoAllowed() override { return auto_allowed; }
    void SkipChanged(bool on) override { skip_looks.push_back(on); }
    void AutoChanged(bool on) override { auto_looks.push_back(on); }
    void RefreshCaption(const char* cp932_scene_title) override { captions.push_back(cp932_scene_title); }
    bool IconsShown() override { return icons_shown; }
    void ShowIcons(bool shown_now) override { icons.push_back(shown_now); }
    bool DialogOpen() override { return dialog_open; }
    bool TakeDialogAnswer() override { return dialog_yes; }
    bool MenuOpen() override { return menu_open; }
    void CloseMenu() override { ++menu_closes; }
    void OpenSaveScreen() override { ++save_screens; }
    void LeavePlay(bool to_gallery) override { ++(to_gallery ? galleries : titles); }
    int SaveGame(const char* cp932_file) override {
        saves_asked.push_back(cp932_file);
        return 0;
    }
    int LoadGame(const char* cp932_file) override {
        loads_asked.push_back(cp932_file);
        return 0;
    }
};

}  // namespace testing_support
