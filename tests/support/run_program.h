// Running the real program from a test: arguments, environment changes, output and exit code.
#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int exit_code = -1;  // -1 when it did not end normally (signal, time-out)
    bool timed_out = false;
    std::string out, err;
};

struct ProgramRun {
    std::vector<std::string> args;               // args[0] is the program path
    std::map<std::string, std::string> set_env;  // added or replaced
    std::vector<std::string> unset_env;
    std::filesystem::path working_dir;  // empty: the test's own
    std::chrono::milliseconds timeout{60000};
};

/// Runs to the end (or the time-out, after which the program is killed).
ProgramResult RunProgram(const ProgramRun& run);

/// A started program that the test talks to while it runs.
class RunningProgram {
public:
    explicit RunningProgram(const ProgramRun& run);
    ~RunningProgram();
    /// Waits until stderr contains `text`; false at the time-out or when the program ended first.
    bool WaitForErr(const std::string& text, std::chrono::milliseconds timeout);
    void Signal(int sig);
    /// Waits for the end (killing it after the time-out).
    ProgramResult Wait(std::chrono::milliseconds timeout);

private:
    int m_pid = -1;
    std::filesystem::path m_out, m_err;
    bool m_done = false;
    ProgramResult m_result;
};

/// The lumo program of the build tree.
std::filesystem::path LumoProgram();

/// A headless run of the game in `dir` from its title, with the recorded route `route` (a file
/// of tests/e2e/playthrough, e.g. "promise.txt") as its input, for `frames` frames.
ProgramResult PlayRoute(const std::filesystem::path& dir, const std::string& route, int frames);

}  // namespace testing_support
