// The debug views of a headless run.
#include "game/app/debug_dump.h"

#include "engine/platform/cp932.h"

namespace game {

DebugDump::DebugDump(const platform::Options& options, DebugViewers& viewers, std::FILE* out)
    : m_options(options), m_viewers(viewers), m_out(out), m_done(options.dump_views.empty()) {}

void DebugDump::AfterFrame(uint32_t frames_shown) {
    if (!m_done && m_options.dump_frame != 0 && frames_shown >= m_options.dump_frame) Print();
}

void DebugDump::AtEnd() {
    if (!m_done && m_options.dump_frame == 0) Print();
}

void DebugDump::Print() {
    m_done = true;
    for (const std::string& name : m_options.dump_views) {
        const std::optional<DebugView> view = DebugViewFromName(name);
        if (!view) continue;  // the command line lets only the five names through
        for (const std::string& line : m_viewers.Lines(*view))
            std::fprintf(m_out, "%s\n", platform::Cp932ToUtf8(line).c_str());
    }
    std::fflush(m_out);
}

}  // namespace game
