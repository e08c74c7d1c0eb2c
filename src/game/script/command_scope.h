// What the interpreter hands a command when it runs it: the context of every subsystem whose
// commands the table holds. The table gives each handler the one context it takes.
#pragma once
#include <type_traits>

#include "game/effects/effect_commands.h"
#include "game/message/message_commands.h"
#include "game/movie/movie_commands.h"
#include "game/scene/scene_commands.h"
#include "game/screens/tarot_commands.h"
#include "game/script/choice_commands.h"
#include "game/script/script_commands.h"
#include "game/sound/sound_commands.h"

namespace game {

struct CommandScope {
    ScriptCommandContext script;
    SceneCommandContext scene;
    SoundChannels& sound;
    MessageCommandContext message;
    EffectCommandContext effects;
    MovieCommandContext movie;
    ChoiceCommandContext choices;
    TarotCommandContext tarot;

    /// The context of type Context.
    template <class Context>
    decltype(auto) Get() const {
        if constexpr (std::is_same_v<Context, ScriptCommandContext>) return (script);
        else if constexpr (std::is_same_v<Context, SceneCommandContext>) return (scene);
        else if constexpr (std::is_same_v<Context, SoundChannels>) return (sound);
        else if constexpr (std::is_same_v<Context, MessageCommandContext>) return (message);
        else if constexpr (std::is_same_v<Context, EffectCommandContext>) return (effects);
        else if constexpr (std::is_same_v<Context, MovieCommandContext>) return (movie);
        else if constexpr (std::is_same_v<Context, ChoiceCommandContext>) return (choices);
        else if constexpr (std::is_same_v<Context, TarotCommandContext>) return (tarot);
        else static_assert(!sizeof(Context), "no command context of this type");
    }
};

}  // namespace game
