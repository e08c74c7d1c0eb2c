// Named locks in place of the original platform's named mutexes: a file named after the lock
// in the runtime directory, held with an advisory lock for as long as the owner runs. The
// system drops the lock when the process ends, however it ends, so a crash leaves no stale lock.
#pragma once
#include <filesystem>
#include <string>

namespace platform {

/// $XDG_RUNTIME_DIR, else a folder of this user's under the temporary directory.
std::filesystem::path RuntimeDirectory();

class NamedLock {
public:
    NamedLock() = default;
    ~NamedLock() { Release(); }
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    /// Takes the lock; false when another process holds it (or the file cannot be made).
    bool Acquire(const std::string& name);
    void Release();
    bool Held() const { return m_fd >= 0; }

    /// Whether some process holds the lock now (as opening the named mutex would tell).
    static bool IsHeldElsewhere(const std::string& name);

private:
    int m_fd = -1;
};

}  // namespace platform
