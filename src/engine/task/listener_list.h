// The main window's listener list: up to 256 hooked objects that see every window message.
#pragma once
#include <mutex>
#include <vector>

#include "engine/task/engine_object.h"

namespace engine {

class ListenerList {
public:
    static constexpr size_t kMaxListeners = 256;

    /// Appends the object. 0 when 256 objects are hooked already; 1 when it is hooked now, or
    /// was hooked already (its pending unhook request is then withdrawn).
    int Hook(CEngineObject* object);
    /// Asks for the object to be dropped at the end of the next dispatch.
    void RequestUnhook(CEngineObject* object);
    /// Offers the message to every hooked object without a pending unhook request, in hook order,
    /// until one returns non-zero; then drops the objects whose unhook was requested. Returns the
    /// consuming result, or 0. A handler may hook or unhook on the same thread: the lock is re-entrant
    /// and the drop is deferred, so the walk is never disturbed.
    int Dispatch(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    /// Drops an object at once (its owner is being destroyed).
    void Remove(CEngineObject* object);

    size_t Count() const;
    bool IsHooked(const CEngineObject* object) const;

private:
    void DropUnhooked();

    mutable std::recursive_mutex m_mutex;
    std::vector<CEngineObject*> m_objects;
    int m_dispatch_depth = 0;
};

}  // namespace engine
