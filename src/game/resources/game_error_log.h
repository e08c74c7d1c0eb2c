// The game error log "GameErrorLog.txt": content errors (missing archives and resources,
// unreadable tables) as time-stamped lines, the newest also shown in the window title.
#pragma once
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace game {

class CGameErrorLog {
public:
    /// Sets the main window's title to a Shift-JIS text.
    using TitleTarget = std::function<void(const std::string& cp932_title)>;
    /// Shows a message box with an OK button: Shift-JIS text and caption.
    using MessageBoxTarget = std::function<void(const std::string& cp932_text, const std::string& cp932_caption)>;
    /// Local time for the line stamps; the default reads the system clock.
    using TimeSource = std::function<std::tm()>;

    CGameErrorLog();

    /// Clears the log and sets its fields. dialogs_off non-zero: no message box per line
    /// (the game runs this way). title may be empty (no window). \returns 1.
    int Init(int dialogs_off, TitleTarget title, std::filesystem::path log_path);

    /// Where message boxes go while dialogs are on; unset means none is shown.
    void SetMessageBoxTarget(MessageBoxTarget target) { m_message_box = std::move(target); }
    void SetTimeSource(TimeSource source);
    /// Where each line's text (CP932, without its time stamp) goes too, as it is written; unset:
    /// nowhere. The author's strict runs print it on stderr.
    void SetEcho(std::function<void(std::string_view cp932_text)> echo) { m_echo = std::move(echo); }

    /// Writes message + " [" + detail + "]". \returns 1.
    int Log(std::string_view message, std::string_view detail, int append);

    /// Writes "YYYY/MM/DD hh:mm : " + text as one line: appended when append is 1, else the
    /// file is started anew. Then the window title shows the same line (without its line end).
    /// The text is written as it is, never used as a format. A file that cannot be opened is
    /// skipped silently; the title still changes. Before Init, a message box is shown (when a
    /// target is set) and nothing is written. \returns 1.
    int Write(std::string_view text, int append);

    bool IsInitialised() const { return m_initialised; }
    /// Lines written since Init.
    int GetLineCount() const { return m_lines; }
    const std::filesystem::path& GetPath() const { return m_path; }

private:
    bool m_initialised = false;
    int m_lines = 0;
    int m_dialogs_off = 0;
    TitleTarget m_title;
    std::filesystem::path m_path;
    MessageBoxTarget m_message_box;
    std::function<void(std::string_view)> m_echo;
    TimeSource m_time;
};

}  // namespace game
