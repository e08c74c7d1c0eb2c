// The message display task.
#include "game/message/draw_message.h"

#include "engine/platform/cp932.h"
#include "engine/task/task_manager.h"

namespace game {

// Draws the message windows whenever its callback runs, passing them the frame from the source and
// reporting a started page; Reset must supply a target first.
CDrawMessage::CDrawMessage(MessageWindows& windows)
    : CGameTask("CDrawMessage", "CDrawMessage::" + platform::Utf8ToCp932("【メッセージ表示を管理】")),
      m_windows(windows) {
    SetCallback(1, &CDrawMessage::Draw);
}

void CDrawMessage::Reset(engine::CDirectDrawSurface* target) {
    m_target = target;
    if (!IsRunning()) Start(engine::kPriorityMessage);
}

void CDrawMessage::Close() {
    if (IsRunning()) Finish();
}

void CDrawMessage::Draw() {
    // Without a surface the frame source is not asked and no page start is reported.
    if (m_target == nullptr || !m_target->HasSurface()) return;
    const MessageFrame frame = m_source ? m_source() : MessageFrame{};
    if (m_windows.DrawMessages(*m_target, frame) && m_started) m_started();
}

}  // namespace game
