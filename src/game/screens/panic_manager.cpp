// The panic screen.
#include "game/screens/panic_manager.h"

#include "engine/platform/cp932.h"

namespace game {
namespace {

const std::string& TaskName() {
    static const std::string name = platform::Utf8ToCp932("CPanicManager::【パニックモード】");
    return name;
}

}  // namespace

CPanicManager::CPanicManager() : CGameTask("CPanicManager", TaskName()) { SetCallback(1, &CPanicManager::Draw); }

void CPanicManager::Start(engine::CDirectDrawSurface* back_buffer, engine::CDirectDrawSurface* picture) {
    m_back = back_buffer;
    m_picture = picture;
    m_active = 0;
    CGameTask::Start(kPriority);
}

void CPanicManager::Draw() {
    if (!m_active || !m_back || !m_picture || !m_back->HasSurface() || !m_picture->HasSurface()) return;
    // A plain copy: the present step then shows the picture alone.
    m_back->Blt(0, 0, 800, 600, m_picture, 0, 0, 0);
}

}  // namespace game
