// The interpreter's own parts of a save.
#include "game/script/saved_game.h"

#include "game/resources/save_archive.h"

namespace game {

// The same calls serve reading and writing, so their order is the layout of this part of the save;
// moving one would make existing saves read wrongly.
void SavedGame::SerialisePosition(SaveArchive& archive) {
    archive.Text(script, CScriptParser::kScriptNameSize);
    archive.Text(title, 64);
    archive.Int(tarot);
    archive.Int(position);
    archive.Zeros(8);
    returns.Serialise(archive);
}

void SavedGame::SerialiseWeather(SaveArchive& archive) {
    for (WeatherSetting* w : {&rain, &snow, &leaves})
        for (int32_t* v : {&w->on, &w->power, &w->speed, &w->angle, &w->randomness}) archive.Int(*v);
    archive.Raw(leaf_set);
    // Raw fills the names with whatever bytes the save holds, so the last byte of each is forced
    // to NUL after a read; writing leaves the set as it is.
    if (archive.IsReading())
        for (LeafEntry& e : leaf_set) e.file[sizeof e.file - 1] = '\0';
}

void SavedGame::SerialiseEnd(SaveArchive& archive) {
    archive.Int(icons);
    archive.Int(save_from_script);
    archive.Raw(movie);
    if (archive.IsReading()) movie.path[sizeof movie.path - 1] = movie.extra[sizeof movie.extra - 1] = '\0';
}

}  // namespace game
