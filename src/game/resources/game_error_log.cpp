// The game error log: one stamped line per content error, appended to the log file and
// shown in the window title, where it stays until the next error.
#include "game/resources/game_error_log.h"

#include <cstdio>

#include "engine/log/trace_log.h"

namespace game {
CGameErrorLog::CGameErrorLog() : m_time(engine::CTraceLog::LocalNow) {}

int CGameErrorLog::Init(int dialogs_off, TitleTarget title, std::filesystem::path log_path) {
    m_dialogs_off = dialogs_off;
    m_title = std::move(title);
    m_path = std::move(log_path);
    m_initialised = true;
    m_lines = 0;
    return 1;
}

void CGameErrorLog::SetTimeSource(TimeSource source) {
    m_time = source ? std::move(source) : TimeSource(engine::CTraceLog::LocalNow);
}

int CGameErrorLog::Log(std::string_view message, std::string_view detail, int append) {
    std::string text(message);
    text += " [";
    text += detail;
    text += "]";
    return Write(text, append);
}

int CGameErrorLog::Write(std::string_view text, int append) {
    // Before Init the log behaves as if dialogs were on and there were no window.
    const bool dialogs = !m_initialised || !m_dialogs_off;
    const std::tm tm = m_time();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d : ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min);
    const std::string line = stamp + std::string(text);
    if (m_initialised) ++m_lines;
    if (m_echo) m_echo(text);

    if (dialogs && m_message_box) m_message_box(line, "Error");

    if (m_initialised && !m_path.empty()) {
        if (std::FILE* f = std::fopen(m_path.c_str(), append == 1 ? "ab" : "wb")) {
            // Appending used the text mode of the platform the game was written for, so every
            // line end of an appended line became CR LF; starting the file anew wrote binary.
            if (append == 1) {
                for (char c : line) {
                    if (c == '\n') std::fputc('\r', f);
                    std::fputc(c, f);
                }
                std::fputs("\r\n", f);
            } else {
                std::fwrite(line.data(), 1, line.size(), f);
                std::fputc('\n', f);
            }
            std::fclose(f);
        }
    }

    if (m_initialised && m_title) m_title(line);
    return 1;
}

}  // namespace game
