// The scenario's movie commands (ImageMovieLoad, ImageMovieStop, ImageMoviePause; ImageMovieRun
// and ImageMovieLoop are recognised and do nothing), the restart of a looping background movie
// from a saved game, and the interpreter's wait for a movie that does not loop. They take the
// parsed arguments, the player, and the game's movie state through MovieCommandHost.
#pragma once
#include <cstdint>

#include "engine/graphics/direct_draw_surface.h"
#include "game/movie/movie_dx_show.h"
#include "game/task/step_code.h"
#include "game/task/tag_view.h"

namespace game {

/// The game in progress as the movie commands see it: the surface scene movies go into, the
/// movie-playing flag and the movie record a save file keeps (loop, paused, path[32], extra[32]).
class MovieCommandHost {
public:
    virtual ~MovieCommandHost() = default;
    /// The work surface of scene movies (800 x 600 until a movie gives it its own size).
    virtual engine::CDirectDrawSurface* MovieSurface() = 0;
    virtual bool IsMoviePlaying() const = 0;
    virtual void SetMoviePlaying(bool playing) = 0;
    /// The record: all fields cleared; path and extra are CP932 and cut to 31 bytes.
    virtual void ClearMovieRecord() = 0;
    virtual void SetMovieRecord(int loop, const char* path, const char* extra) = 0;
    virtual void SetMovieRecordPaused(int paused) = 0;
    /// The path as the record holds it (NUL-terminated, at most 31 bytes).
    virtual const char* MovieRecordPath() const = 0;
};

/// Size of the record's path and extra fields, terminator included.
inline constexpr size_t kMovieRecordTextSize = 32;

/// ImageMovieLoad file, ["Loop"], [extra]: the record is cleared and takes "movie\" + file
/// (cut to the record's size), the loop flag ("Loop" in any case) and the extra picture; the
/// extra picture, when given, goes to the player first; then the movie plays from the record's
/// path into the movie surface. \returns true when it plays: the interpreter then sets the
/// movie-playing flag and stops stepping (the movie step code); false: the script goes on.
bool MovieLoad(CMovieDxShow& player, MovieCommandHost& host, const char* file, const char* loop_word,
               const char* extra);
/// ImageMovieStop: while a movie plays, it stops and the record and the flag are cleared.
void MovieStop(CMovieDxShow& player, MovieCommandHost& host);
/// ImageMoviePause "ON" (`on` true) or anything else: while a movie plays, it pauses or goes
/// on, and the record keeps the state.
void MoviePause(CMovieDxShow& player, MovieCommandHost& host, bool on);

/// A loaded game's movie record: with loop 1 the movie starts again from its beginning as a
/// looping background (the extra picture first, paused when the record says so) and the
/// movie-playing flag is set; otherwise the player stops and the flag is cleared.
/// \returns true when a movie plays.
bool MovieRestore(CMovieDxShow& player, MovieCommandHost& host, int loop, int paused, const char* path,
                  const char* extra);

/// The interpreter's frame update while a movie that does not loop plays: clears the
/// movie-playing flag once the player has finished. \returns true while the script must wait.
bool MovieHoldsScript(const CMovieDxShow& player, MovieCommandHost& host, int record_loop);

/// What the table's movie commands reach: the player (null where there is none: the commands
/// then keep the record alone) and the game's movie state.
struct MovieCommandContext {
    CMovieDxShow* player;
    MovieCommandHost& host;
};

/// ImageMovieLoad file, "Loop", extra. Movie when the movie plays, else GoOn.
StepCode CmdImageMovieLoad(const MovieCommandContext& c, const TagView& tag);
/// ImageMovieStop: a playing movie stops and its record empties. GoOn.
StepCode CmdImageMovieStop(const MovieCommandContext& c, const TagView& tag);
/// ImageMoviePause "ON" | anything else: pauses or resumes a playing movie. GoOn.
StepCode CmdImageMoviePause(const MovieCommandContext& c, const TagView& tag);

}  // namespace game
