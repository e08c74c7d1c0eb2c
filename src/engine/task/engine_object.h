// The named base of engine and game objects that receive window messages.
#pragma once
#include <string>

#include "engine/platform/messages.h"

namespace engine {

/// An object that can be hooked into the main window's listener list. Every window message is
/// offered to the hooked objects in hook order; a non-zero result consumes it.
class CEngineObject {
public:
    explicit CEngineObject(std::string name = "Default Name") : m_name(std::move(name)) {}
    virtual ~CEngineObject() = default;
    CEngineObject(const CEngineObject&) = delete;
    CEngineObject& operator=(const CEngineObject&) = delete;

    /// Handles one window message. Non-zero: consumed (no later object sees it and the
    /// default handling does not run).
    virtual int WndProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) = 0;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    /// Set to ask the listener list to drop the object at the end of the next dispatch.
    bool m_unhook_requested = false;

private:
    std::string m_name;
};

}  // namespace engine
