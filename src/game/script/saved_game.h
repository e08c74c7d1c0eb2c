// A game in progress as a save holds it, between the game and the file: the interpreter's own
// fields beside the parts of the subsystems it drives, each part laid out by its owner's
// Serialise. The interpreter fills one from the game (CGameMain::SaveState) and rebuilds the
// game from one that was read and checked whole (CGameMain::RestoreState); the save file puts
// the parts in its order after its picture, time and summary.
#pragma once
#include <cstdint>
#include <string>

#include "game/message/message_windows.h"
#include "game/scene/scene.h"
#include "game/script/choices.h"
#include "game/script/game_main.h"
#include "game/script/script_parser.h"
#include "game/script/variable_store.h"
#include "game/sound/sound_channels.h"

namespace game {

class SaveArchive;

struct SavedGame {
    // The script position.
    std::string script;    ///< the current script file
    std::string title;     ///< the scene title (SceneSet)
    int32_t tarot = 0;     ///< the tarot screen's result
    int32_t position = 0;  ///< read position in the script
    ReturnStack returns{};

    ChoicesRecord choices;
    MessageWindowsRecord windows;
    SceneRecord scene;
    SoundChannelsRecord sound;

    // The weather.
    WeatherSetting rain{}, snow{}, leaves{};
    LeafEntry leaf_set[CGameMain::kLeafEntries]{};

    VariablesRecord variables;

    // The end of the file.
    int32_t icons = 1;             ///< the system icons are shown (SystemIcon, WinOn)
    int32_t save_from_script = 0;  ///< the save screen was opened by SaveRun
    MovieRecord movie{};

    /// The script name (32 bytes), the scene title (64), the tarot result, the read position,
    /// two reserved ints, the return stack.
    void SerialisePosition(SaveArchive& archive);
    /// Rain, snow and leaves (on, power, speed, angle, randomness each), then the leaf set; read
    /// leaf file names are made to end in a NUL.
    void SerialiseWeather(SaveArchive& archive);
    /// The icons flag, the SaveRun flag and the movie record (its texts made to end in a NUL).
    void SerialiseEnd(SaveArchive& archive);
};

}  // namespace game
