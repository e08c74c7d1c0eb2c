// What the message-window commands ask of the interpreter that runs them: its instant mode,
// the window text chunks go to, its key wait and its variables.
#pragma once
#include <cstddef>
#include <optional>

namespace game {

class MessageCommandHost {
public:
    /// Skip active, or the cut-effects setting: window fades are skipped.
    virtual bool IsInstant() const = 0;
    /// The window text chunks go to (0-2); the message windows follow it.
    virtual int GetCurrentWindow() const = 0;
    virtual void SetCurrentWindow(int window) = 0;
    /// WinClear of a window (0-2): its page is emptied (the backlog takes it first).
    virtual void ClearWindow(int window) = 0;
    /// KW: the script waits for a click (and remembers whether a voice was playing).
    virtual void StartKeyWait() = 0;
    /// The value of the integer variable `name`, or nothing when there is none.
    virtual std::optional<int> IntVariable(const char* name) const = 0;
    /// The text of the string variable `name` into out (size bytes). \returns false when there
    /// is no such variable.
    virtual bool StringVariable(const char* name, char* out, std::size_t size) const = 0;

protected:
    ~MessageCommandHost() = default;
};

}  // namespace game
