// The cross-fades of the menu screens.
#include "game/screens/screen_fade.h"

namespace game {

bool ScreenFade::Run(CGameTask& screen, engine::CDirectDrawSurface* back, engine::CDirectDrawSurface& from,
                     engine::CDirectDrawSurface& to) {
    if (!back || !back->HasSurface()) return false;
    auto wake = [&screen] {
        screen.Pause(false);
        // A fade that ends in the frame the screen paused itself finds it still linked with its
        // kill flag set, and the sweep would drop it for good.
        const TaskContext& c = GetTaskContext();
        if (c.tasks && c.tasks->IsLinked(&screen)) screen.SetKill(false);
    };
    if (m_cross.Start(kFadeMs, back, &from, &to, std::nullopt, wake) == 1) {
        screen.Pause(true);
        return true;
    }
    if (to.HasSurface()) back->Blt(0, 0, back->GetWidth(), back->GetHeight(), &to, 0, 0, 0);
    return false;
}

void ScreenFade::Cancel() {
    m_cross.ForgetOwner();
    if (m_cross.IsRunning()) m_cross.Finish();
}

}  // namespace game
