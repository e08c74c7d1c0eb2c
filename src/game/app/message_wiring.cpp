// The message windows' wiring to the interpreter, the scene and the application.
#include "game/app/message_wiring.h"

#include "engine/input/clock.h"

namespace game {

MessageFrame InterpreterFrame(const CGameMain& game) {
    const OptionBlock& o = game.GetOptions();
    MessageFrame f;
    f.text_speed = o[kOptTextSpeed];
    f.window_opacity = o[kOptWindowOpacity];
    f.animate = o[kOptMenuAnimation] == 1;
    f.key_wait = game.IsKeyWaiting();
    f.skipping = game.IsSkipping();
    return f;
}

void WireMessageWindows(CGameMain& game, MessageWindows& windows, CDrawMessage& display, MessageServices services) {
    MessageWindowHooks m;
    m.read = services.read;
    m.record_page = services.record_page;
    m.system_icons = services.system_icons;
    // The blinks and the zoom views lie over the scene and under the windows; the zoom views
    // show the composed scene, or the target itself while no scene surface exists.
    m.draw_overlays = [&game](engine::CDirectDrawSurface& target) {
        engine::CDirectDrawSurface* scene = game.GetSceneSurface();
        game.GetScene().DrawOverlays(scene && scene->HasSurface() ? *scene : target, target);
    };
    // The choice window lies over the windows and under the system bar.
    m.draw_choices = [&game](engine::CDirectDrawSurface& target) { game.DrawChoices(target); };
    windows.SetHooks(std::move(m));

    game.SetMessageWindows(&windows, &display);

    display.SetFrameSource([&game, mouse_y = services.mouse_y, bar_shown = services.bar_shown] {
        MessageFrame f = InterpreterFrame(game);
        f.mouse_y = mouse_y ? mouse_y() : 600;
        f.bar_shown = !bar_shown || bar_shown();
        return f;
    });
    // Auto mode counts its delay from the frame in which the last characters of a page started.
    display.SetPageStartedHandler([&game] { game.GetOptions()[kOptAutoTime] = static_cast<int32_t>(engine::Now()); });
}

}  // namespace game
