// The engine log: one line per event, tagged with a channel, written to stderr.
// Content errors of the game go to the game error log instead; this log is for the
// developer and for the tests that read a run's stderr.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

enum class LogLevel { Debug, Info, Warning, Error };

/// Writes "lumo[channel] message" to stderr (levels below the threshold are dropped).
/// `format` is printf-style; a message that is not UTF-8 (a name in the game's Shift-JIS) goes
/// through the converter of SetLogTextConverter first.
void Log(LogLevel level, const char* channel, const char* format, ...) __attribute__((format(printf, 3, 4)));
void LogV(LogLevel level, const char* channel, const char* format, va_list args);

/// Turns a message that is not valid UTF-8 into UTF-8 for the terminal; null (the default) writes
/// such messages unchanged. The program gives it the CP932 converter at start.
using LogTextConverter = std::string (*)(std::string_view text);
void SetLogTextConverter(LogTextConverter convert);

/// The frame number every line carries after its level ("lumo[script] info, frame 120: ..."), for a
/// run whose trace is read against its input file; null (the default) writes no frame. The
/// function is called under the log's lock, from any thread that logs.
using LogFrameSource = uint32_t (*)();
void SetLogFrameSource(LogFrameSource source);

/// True when `text` is well-formed UTF-8 (ASCII included).
bool IsUtf8(std::string_view text);

/// Lowest level written; Info by default, Debug when LUMO_DEBUG is set in the environment.
void SetLogThreshold(LogLevel level);
LogLevel GetLogThreshold();

/// A broken invariant: logs file:line and the expression, then aborts, in every build.
[[noreturn]] void VerifyFailed(const char* expr, const char* file, int line);

}  // namespace base

#define LOG_DEBUG(channel, ...) ::base::Log(::base::LogLevel::Debug, channel, __VA_ARGS__)
#define LOG_INFO(channel, ...) ::base::Log(::base::LogLevel::Info, channel, __VA_ARGS__)
#define LOG_WARN(channel, ...) ::base::Log(::base::LogLevel::Warning, channel, __VA_ARGS__)
#define LOG_ERROR(channel, ...) ::base::Log(::base::LogLevel::Error, channel, __VA_ARGS__)
#define VERIFY(expr) ((expr) ? static_cast<void>(0) : ::base::VerifyFailed(#expr, __FILE__, __LINE__))
