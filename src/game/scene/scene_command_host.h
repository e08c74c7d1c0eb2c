// What the image, zoom and letterbox commands ask of the interpreter that runs them.
#pragma once
#include <cstdint>

namespace game {

class SceneCommandHost {
public:
    /// Skip active, or the cut-effects setting: movements jump to their end and never wait.
    virtual bool IsInstant() const = 0;
    /// The scene is composed again before the next frame is shown.
    virtual void SetRedrawNeeded() = 0;
    /// The timed wait that ends an animated command (ms > 0), or none at all.
    virtual void SetTimedWait(uint32_t ms) = 0;
    virtual void ClearTimedWait() = 0;
    /// A picture that was loaded: marked seen when it is in the event-CG list.
    virtual void MarkCgSeen(const char* cp932_file) = 0;

protected:
    ~SceneCommandHost() = default;
};

}  // namespace game
