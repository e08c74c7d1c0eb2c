// What the screen update and weather commands ask of the interpreter that runs them.
#pragma once

namespace engine {
class CDirectDrawSurface;
}

namespace game {

struct UpdateRequest;

class EffectCommandHost {
public:
    /// Skip active, or the cut-effects setting: the new scene shows at once.
    virtual bool IsInstant() const = 0;
    /// The back buffer the weather falls over, or null when there is none.
    virtual engine::CDirectDrawSurface* BackBuffer() const = 0;
    /// Update's first step: every movement ends where it was going, the picture on the screen
    /// becomes the old picture and the scene is composed anew. \returns false when there is no
    /// screen to draw on (the scene is then composed whenever one appears).
    virtual bool ComposeNewScene() = 0;
    /// Whether the interpreter runs in the task list, so that a transition may take the screen
    /// and hand it back through its completion.
    virtual bool MayHandOver() const = 0;
    /// Starts the transition the request names from the old picture to the new scene and
    /// hands the screen to it until it calls back.
    virtual void RunTransition(const UpdateRequest& request) = 0;

protected:
    ~EffectCommandHost() = default;
};

}  // namespace game
