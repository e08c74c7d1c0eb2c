// The listener list.
#include "engine/task/listener_list.h"

#include <algorithm>

namespace engine {

// Hooked objects sit in a vector of unowned pointers, and the vector's order is the order in which
// they see a message. Dispatch walks it by index under a recursive lock. So that the walk keeps
// its place, an unhook request only flags the object, and a removal during a walk only empties the
// slot. The outermost dispatch then compacts the vector.
int ListenerList::Hook(CEngineObject* object) {
    std::lock_guard lock(m_mutex);
    if (m_objects.size() >= kMaxListeners) return 0;
    if (std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end()) {
        object->m_unhook_requested = false;
        return 1;
    }
    object->m_unhook_requested = false;
    m_objects.push_back(object);
    return 1;
}

void ListenerList::RequestUnhook(CEngineObject* object) {
    std::lock_guard lock(m_mutex);
    object->m_unhook_requested = true;
}

int ListenerList::Dispatch(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
    std::lock_guard lock(m_mutex);
    ++m_dispatch_depth;
    int result = 0;
    // Index walk: a handler may append to the list while it runs.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        CEngineObject* object = m_objects[i];
        if (!object || object->m_unhook_requested) continue;
        result = object->WndProc(message, wParam, lParam);
        if (result != 0) break;
    }
    --m_dispatch_depth;
    // A handler may dispatch again on this thread. The inner call, at depth 2, must not compact
    // the vector, because the outer walk still holds an index into it.
    if (m_dispatch_depth == 0) DropUnhooked();
    return result;
}

void ListenerList::DropUnhooked() {
    auto it = std::remove_if(m_objects.begin(), m_objects.end(), [](CEngineObject* o) {
        if (!o) return true;  // removed while a dispatch was walking
        if (!o->m_unhook_requested) return false;
        o->m_unhook_requested = false;
        return true;
    });
    m_objects.erase(it, m_objects.end());
}

void ListenerList::Remove(CEngineObject* object) {
    std::lock_guard lock(m_mutex);
    auto it = std::find(m_objects.begin(), m_objects.end(), object);
    if (it == m_objects.end()) return;
    // Erasing here would shift the later objects down. With the walk at index 2, erasing slot 1
    // moves the object of slot 3 to slot 2, and the step to index 3 would miss it.
    if (m_dispatch_depth > 0) {
        *it = nullptr;  // the walk skips it; the slot goes when the walk ends
        return;
    }
    m_objects.erase(it);
}

size_t ListenerList::Count() const {
    std::lock_guard lock(m_mutex);
    return static_cast<size_t>(std::count_if(m_objects.begin(), m_objects.end(), [](auto* o) { return o != nullptr; }));
}

bool ListenerList::IsHooked(const CEngineObject* object) const {
    std::lock_guard lock(m_mutex);
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace engine
