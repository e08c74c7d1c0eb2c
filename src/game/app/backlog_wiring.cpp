// The backlog's wiring to the interpreter, the message windows, the sound channels and the
// application.
#include "game/app/backlog_wiring.h"

#include "game/app/message_wiring.h"

namespace game {

void RecordBacklogPage(CGameMain& game, const CMessageText& text, const MessagePage& page) {
    game.GetBacklog().RecordPage(page, text);
}

void WireBacklog(CGameMain& game, MessageWindows& windows, CHistory& history, BacklogServices s) {
    HistoryHooks h;
    h.back_buffer = s.back_buffer;
    h.game_main = &game;
    // The game as it stands: the composed scene, then the zoom views, the windows and the
    // choice window as the message display draws them, and the button bar when asked.
    h.draw_game_screen = [&game, &windows, buttons = s.draw_system_buttons](engine::CDirectDrawSurface& target,
                                                                            bool with_bar) {
        engine::CDirectDrawSurface* scene = game.GetSceneSurface();
        if (scene && scene->HasSurface()) {
            target.Blt(0, 0, target.GetWidth(), target.GetHeight(), scene, 0, 0, 0);
        } else {
            target.Fill(0, 0, 0);
        }
        windows.DrawMessages(target, InterpreterFrame(game));
        if (with_bar && buttons) buttons(target);
    };
    h.name_row = [&windows](const char* speaker) { return windows.Names().StripRow(speaker); };
    h.play_voice = [&game](int channel, const char* file) {
        game.GetSoundChannels().PlaySystemSound(channel, file, 0, 0);
    };
    h.stop_voice = [&game](int channel) { game.GetSoundChannels().StopSystemSound(channel, 0); };
    h.dialog_open = s.dialog_open;
    h.backdrop_opacity = [&game] { return static_cast<int>(game.GetOptions()[kOptWindowOpacity]); };
    h.backdrop_moves = [&game] { return game.GetOptions()[kOptMenuAnimation] == 1; };
    h.pause_screens = s.pause_screens;
    history.SetHooks(std::move(h));

    // A choice taken leaves its page in the backlog too.
    ChoiceHooks c = game.GetChoices().Hooks();
    c.record_page = [&game, &windows](const MessagePage& page) { RecordBacklogPage(game, windows.Text(), page); };
    game.SetChoiceHooks(std::move(c));
}

int OpenBacklog(CGameMain& game, CHistory& history) {
    if (!game.MayOpenScreen() || !history.CanOpen()) return 0;
    int opened = 0;
    game.HandOver(history, [&] { opened = history.Open(&game, {}); });
    return opened;
}

}  // namespace game
