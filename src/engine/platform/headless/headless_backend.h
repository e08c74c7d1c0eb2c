// The headless backend: no window, the virtual clock, scripted input, frames captured as PNG,
// message boxes answered from the input script and written to stderr.
#pragma once
#include <memory>
#include <string>

#include "engine/platform/backend.h"

namespace platform::headless {

/// Creates the backend; nothing (and `error` set) when the input script cannot be read.
std::unique_ptr<Backend> CreateHeadlessBackend(const Options& options, std::string& error);

}  // namespace platform::headless
