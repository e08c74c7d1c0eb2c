// The engine trace log "errorlog.txt": one time-stamped line per engine event, off unless
// switched on. Trace calls cost only the formatting while it is off.
#pragma once
#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

namespace engine {

class CTraceLog {
public:
    /// Local time for the line stamps; the default reads the system clock.
    using TimeSource = std::function<std::tm()>;
    /// The local time now: the default time source of both logs.
    static std::tm LocalNow();

    CTraceLog();
    virtual ~CTraceLog();
    CTraceLog(const CTraceLog&) = delete;
    CTraceLog& operator=(const CTraceLog&) = delete;

    /// The process-wide trace log.
    static CTraceLog& Instance();

    /// Formats with the C printf rules and passes the text to WriteLine.
    virtual void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Trace of the decimal text of value.
    virtual void TraceInt(int value);
    /// Remembers text as the last line and, when enabled, appends "MM/DD/YY HH:MM:SS : text"
    /// and CR LF to the log file (opened and closed per line; errors are ignored).
    /// Safe to call from any thread.
    virtual void WriteLine(const char* text);
    /// Non-zero switches writing to the file on. Off by default.
    virtual void SetEnabled(int flag);
    /// A copy of the last text given to WriteLine.
    virtual std::string GetLastLine() const;

    /// The log file; "errorlog.txt" in the working directory by default.
    void SetFileName(std::filesystem::path file);
    void SetTimeSource(TimeSource source);

private:
    mutable std::mutex m_mutex;  // the sound refill thread traces too
    int m_enabled = 0;
    std::string m_last_line;
    std::filesystem::path m_file = "errorlog.txt";
    TimeSource m_time;
};

}  // namespace engine
