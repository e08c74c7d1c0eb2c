// The movie record of a game in progress: the movie the script opened, as save files hold it.
#pragma once
#include <cstdint>

namespace game {

/// 72 bytes: the loop and pause flags, the path ("movie\\" and the file) and the extra argument.
struct MovieRecord {
    int32_t loop;
    int32_t paused;
    char path[32];
    char extra[32];
};
static_assert(sizeof(MovieRecord) == 72);

}  // namespace game
