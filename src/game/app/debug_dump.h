// The debug views printed by a headless run (--dump, --dump-frame): the chosen views' lines
// in UTF-8 on stdout, once, after the frame asked for or at the end of the run.
#pragma once
#include <cstdint>
#include <cstdio>

#include "engine/platform/backend.h"
#include "game/debug/debug_viewers.h"

namespace game {

class DebugDump {
public:
    /// Nothing is printed when the options name no view. `options`, `viewers` and `out` are not
    /// owned and must outlive the dump.
    DebugDump(const platform::Options& options, DebugViewers& viewers, std::FILE* out = stdout);

    /// After each frame of the main loop, with the frames presented so far: prints the views
    /// once that count reaches the frame asked for.
    void AfterFrame(uint32_t frames_shown);
    /// At the end of the main loop, before the play is torn down: prints the views when they
    /// were asked for at the last frame.
    void AtEnd();

private:
    void Print();

    const platform::Options& m_options;
    DebugViewers& m_viewers;
    std::FILE* m_out;
    bool m_done = false;
};

}  // namespace game
