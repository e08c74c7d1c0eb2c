// How the sound engine reports: every line goes to the engine trace log ("errorlog.txt",
// off unless switched on) and, at the given level, to the engine log on stderr.
#pragma once
#include <functional>
#include <string>

#include "base/log.h"

namespace engine {

/// A message of the sound engine as CP932 bytes, converted once from the UTF-8 literal
/// `utf8` (which must be a string literal: the result is cached by its address).
const char* SoundText(const char* utf8);

/// Formats (printf rules, CP932 text) and writes the line. Safe from any thread.
void SoundTrace(base::LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Tests watch the lines through this; an empty function stops watching.
void SetSoundTraceObserver(std::function<void(const std::string&)> observer);

}  // namespace engine
