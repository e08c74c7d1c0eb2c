// What the flow, wait and system commands ask of the interpreter that runs them.
#pragma once
#include <cstdint>

namespace game {

class ScriptCommandHost {
public:
    /// TW: the script waits `ms` milliseconds (0 waits for the next frame).
    virtual void SetTimedWait(uint32_t ms) = 0;
    /// SceneSet: the scene title (cut to 63 bytes) the system bar shows with "DATE".
    virtual void SetSceneTitle(const char* cp932_title) = 0;
    /// The bar shows the scene title again (a string Mov may just have changed "DATE").
    virtual void RefreshTitle() = 0;
    /// TitleReturn: the game ends and the screen it was started from opens.
    virtual void ReturnToTitle() = 0;
    /// SaveRun: the save screen opens, marked as opened by the script.
    virtual void OpenSaveScreenFromScript() = 0;
    /// SystemIcon: the system button bar shows (true) or hides.
    virtual void ShowSystemIcons(bool shown) = 0;

protected:
    ~ScriptCommandHost() = default;
};

}  // namespace game
