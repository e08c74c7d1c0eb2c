// The movie commands of the scripts.
#include "game/movie/movie_commands.h"

#include <cstdio>

#include "game/resources/definition_table.h"

namespace game {

StepCode CmdImageMovieLoad(const MovieCommandContext& c, const TagView& tag) {
    c.movie = {};
    char path[300];
    std::snprintf(path, sizeof path, "movie\\%s", tag.Arg(0));
    CopyTextField(c.movie.path, sizeof c.movie.path, path);
    CopyTextField(c.movie.extra, sizeof c.movie.extra, tag.Arg(2));
    c.movie.loop = tag.Is(1, "Loop") ? 1 : 0;
    // FIXME(#15): no movie player is wired yet, so the movie never opens and the script goes on.
    return StepCode::GoOn;
}

StepCode CmdImageMovieStop(const MovieCommandContext& c, const TagView&) {
    if (c.playing) {
        c.playing = false;
        c.movie = {};
    }
    return StepCode::GoOn;
}

StepCode CmdImageMoviePause(const MovieCommandContext& c, const TagView& tag) {
    if (c.playing) c.movie.paused = tag.IsOn(0) ? 1 : 0;
    return StepCode::GoOn;
}

}  // namespace game
