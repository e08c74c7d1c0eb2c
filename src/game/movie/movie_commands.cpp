// The scenario's movie commands.
#include "game/movie/movie_commands.h"

#include <cctype>
#include <cstdio>

namespace game {
namespace {

// Carries the script's movie commands to the player and keeps the host's movie record and playing
// flag in step with it. MovieLoad fills the record and starts the movie but leaves the flag to its
// caller, while MovieRestore sets the flag itself. Stopping and pausing act only while the flag is
// set. Without a player, the Cmd functions update the host's state alone.
bool EqualsNoCase(const char* a, const char* b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // True only when both strings end together: "Loop" against "Loops" compares NUL with 's' and
    // fails.
    return *a == *b;
}

}  // namespace

bool MovieLoad(CMovieDxShow& player, MovieCommandHost& host, const char* file, const char* loop_word,
               const char* extra) {
    host.ClearMovieRecord();
    char path[CMovieDxShow::kPathSize];
    // The prefix takes 6 of the 31 bytes the record keeps, which leaves 25 for the file name.
    std::snprintf(path, sizeof path, "movie\\%s", file ? file : "");
    const int loop = EqualsNoCase(loop_word, "Loop") ? 1 : 0;
    host.SetMovieRecord(loop, path, extra ? extra : "");
    if (extra && *extra) player.LoadOverlay(extra);
    // Play leaves the loop flag and the overlay alone, so both are set before it.
    player.SetLoop(loop);
    // The movie plays from the path as the record keeps it, so a loaded game finds the same file.
    return player.Play(host.MovieRecordPath(), 0, host.MovieSurface()) == 1;
}

void MovieStop(CMovieDxShow& player, MovieCommandHost& host) {
    if (!host.IsMoviePlaying()) return;
    player.Stop();
    host.ClearMovieRecord();
    host.SetMoviePlaying(false);
}

void MoviePause(CMovieDxShow& player, MovieCommandHost& host, bool on) {
    if (!host.IsMoviePlaying()) return;
    if (on) player.Pause();
    else player.Resume();
    host.SetMovieRecordPaused(on ? 1 : 0);
}

bool MovieRestore(CMovieDxShow& player, MovieCommandHost& host, int loop, int paused, const char* path,
                  const char* extra) {
    if (loop == 1 && path && *path) {
        player.SetLoop(1);
        if (extra && *extra) player.LoadOverlay(extra);
        if (player.Play(path, 0, host.MovieSurface()) == 1) {
            // The pause has to follow Play, which clears the paused flag.
            if (paused) player.Pause();
            host.SetMoviePlaying(true);
            return true;
        }
    }
    // A Play that fails to open its file leaves an earlier movie running, so it is stopped here.
    // Stop returns early when nothing plays, hence the separate clearing of the loop flag.
    player.Stop();
    player.SetLoop(0);
    host.SetMoviePlaying(false);
    return false;
}

bool MovieHoldsScript(const CMovieDxShow& player, MovieCommandHost& host, int record_loop) {
    if (!host.IsMoviePlaying() || record_loop != 0) return false;
    if (player.IsFinished()) host.SetMoviePlaying(false);
    // Still true in the call that clears the flag, so the script goes on one call later.
    return true;
}

StepCode CmdImageMovieLoad(const MovieCommandContext& c, const TagView& tag) {
    if (c.player)
        return MovieLoad(*c.player, c.host, tag.Arg(0), tag.Arg(1), tag.Arg(2)) ? StepCode::Movie : StepCode::GoOn;
    // Without a player the record is all there is: the movie never opens and the script goes on.
    c.host.ClearMovieRecord();
    char path[CMovieDxShow::kPathSize];
    std::snprintf(path, sizeof path, "movie\\%s", tag.Arg(0));
    c.host.SetMovieRecord(EqualsNoCase(tag.Arg(1), "Loop") ? 1 : 0, path, tag.Arg(2));
    return StepCode::GoOn;
}

StepCode CmdImageMovieStop(const MovieCommandContext& c, const TagView&) {
    if (c.player) {
        MovieStop(*c.player, c.host);
    } else if (c.host.IsMoviePlaying()) {
        c.host.ClearMovieRecord();
        c.host.SetMoviePlaying(false);
    }
    return StepCode::GoOn;
}

StepCode CmdImageMoviePause(const MovieCommandContext& c, const TagView& tag) {
    if (c.player) {
        MoviePause(*c.player, c.host, tag.IsOn(0));
    } else if (c.host.IsMoviePlaying()) {
        c.host.SetMovieRecordPaused(tag.IsOn(0) ? 1 : 0);
    }
    return StepCode::GoOn;
}

}  // namespace game
