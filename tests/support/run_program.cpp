// Running the real program from a test, with fork and exec; output goes through files.
#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/test_support.h"

namespace testing_support {
namespace {

// Together with the process id this keeps the output files of different runs apart, also between
// test programs running side by side.
std::atomic<int> g_counter{0};

// Gives an empty string for a file that cannot be opened. During a run it returns whatever has
// been written so far.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The parent gets the child's pid, or -1 when fork fails. The child does not return: it becomes
// the program or leaves through _exit.
int Start(const ProgramRun& run, const std::filesystem::path& out, const std::filesystem::path& err) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // Child: its own process group, so that a kill reaches what it starts.
    setpgid(0, 0);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int n = open("/dev/null", O_RDONLY);
    dup2(o, 1), dup2(e, 2), dup2(n, 0);
    // Removal comes first, so a name in both lists ends up set.
    for (const auto& name : run.unset_env) unsetenv(name.c_str());
    for (const auto& [k, v] : run.set_env) setenv(k.c_str(), v.c_str(), 1);
    if (!run.working_dir.empty() && chdir(run.working_dir.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    for (const auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // There is no PATH search, and a relative args[0] is resolved after the chdir above.
    execv(argv[0], argv.data());
    _exit(127);
}

}  // namespace

std::filesystem::path LumoProgram() { return BuildDir() / "lumo"; }

RunningProgram::RunningProgram(const ProgramRun& run) {
    const auto dir = BuildDir() / "scratch" / "runs";
    std::filesystem::create_directories(dir);
    const std::string tag = std::to_string(getpid()) + "_" + std::to_string(g_counter++);
    m_out = dir / (tag + ".out");
    m_err = dir / (tag + ".err");
    m_pid = Start(run, m_out, m_err);
}

RunningProgram::~RunningProgram() {
    if (!m_done && m_pid > 0) {
        // The negative pid addresses the whole process group made in Start; waitpid then reaps the
        // child so that no zombie stays behind.
        kill(-m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove(m_out, ec);
    std::filesystem::remove(m_err, ec);
}

// Polls the stderr file every 20 ms. When the program has ended, waitpid reaps it here, and a pid
// can be reaped only once, so the result is stored and m_done tells the other methods.
bool RunningProgram::WaitForErr(const std::string& text, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (ReadAll(m_err).find(text) != std::string::npos) return true;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_done = true;
            m_result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            m_result.out = ReadAll(m_out);
            m_result.err = ReadAll(m_err);
            // Searched again, because the text may have arrived between the read above and the
            // exit.
            return m_result.err.find(text) != std::string::npos;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void RunningProgram::Signal(int sig) {
    // A reaped pid may be reused by another process, hence the m_done check. The positive pid
    // reaches the program alone, not its group.
    if (!m_done && m_pid > 0) kill(m_pid, sig);
}

ProgramResult RunningProgram::Wait(std::chrono::milliseconds timeout) {
    if (m_done) return m_result;
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        // Checked before the deadline, so a program that has already ended is not reported as
        // timed out even with a timeout of zero.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) break;
        if (std::chrono::steady_clock::now() >= end) {
            kill(-m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_result.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_done = true;
    // A time-out gives -1 even if the program managed to exit normally just before the kill.
    m_result.exit_code = (!m_result.timed_out && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    m_result.out = ReadAll(m_out);
    m_result.err = ReadAll(m_err);
    return m_result;
}

ProgramResult RunProgram(const ProgramRun& run) {
    RunningProgram p(run);
    return p.Wait(run.timeout);
}

ProgramResult PlayRoute(const std::filesystem::path& dir, const std::string& route, int frames) {
    ProgramRun run;
    run.args = {LumoProgram().string(),
                "--headless",
                "--input",
                (SourceDir() / "tests" / "e2e" / "playthrough" / route).string(),
                "--frames",
                std::to_string(frames),
                dir.string()};
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEO_DRIVER"};
    // CopyOfDemo and CopyOfDemoInGameFolder create this "run" folder in the scratch folder they
    // return.
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    return RunProgram(run);
}

}  // namespace testing_support
