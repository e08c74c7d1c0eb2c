// The movie commands as the interpreter runs them: they keep the movie record a save holds
// and the playing flag the interpreter's frame step reads.
#pragma once
#include "game/movie/movie_record.h"
#include "game/task/step_code.h"
#include "game/task/tag_view.h"

namespace game {

/// What the movie commands reach: the record and whether a movie plays.
struct MovieCommandContext {
    MovieRecord& movie;
    bool& playing;
};

/// ImageMovieLoad file, "Loop", extra: the record of the movie in "movie\\". GoOn.
StepCode CmdImageMovieLoad(const MovieCommandContext& c, const TagView& tag);
/// ImageMovieStop: a playing movie stops and its record empties. GoOn.
StepCode CmdImageMovieStop(const MovieCommandContext& c, const TagView& tag);
/// ImageMoviePause "ON" | anything else: pauses or resumes a playing movie. GoOn.
StepCode CmdImageMoviePause(const MovieCommandContext& c, const TagView& tag);

}  // namespace game
