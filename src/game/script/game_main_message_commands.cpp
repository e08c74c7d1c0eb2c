// The interpreter's message commands: it resolves each tag's arguments (numbers and
// variables, "ON" and the other keywords) and hands them to the message windows, which give
// the step code back. Without message windows every command still gives its code, so that a
// script steps the same way with or without them. Also the windows' part of a game's life.
#include <cstdio>
#include <optional>
#include <string>

#include "game/message/draw_message.h"
#include "game/message/message_windows.h"
#include "game/script/game_main.h"

namespace game {
namespace {

bool ArgIs(const char* tag, int index, const char* keyword) {
    Arg a;
    CScriptParser::GetTagArg(tag, index, a);
    return CScriptParser::EqualsNoCase(a, keyword);
}

bool IsOn(const char* tag, int index) { return ArgIs(tag, index, "ON"); }

StepCode Code(int code) { return static_cast<StepCode>(code); }

}  // namespace

void CGameMain::SetMessageWindows(MessageWindows* windows, CDrawMessage* display) {
    m_messages = windows;
    m_message_display = display;
}

void CGameMain::ResetMessageWindows() {
    if (m_messages) m_messages->Reset();
}

void CGameMain::StartMessageDisplay() {
    if (m_message_display) m_message_display->Reset(BackBuffer());
}

void CGameMain::EndMessageWindows() {
    if (m_messages) m_messages->Release();
    if (m_message_display) m_message_display->Close();
}

// --- window, frame and text settings -----------------------------------------------------

StepCode CGameMain::CmdMessageWinCurrent(const char* tag, int arg_count) {
    // The interpreter keeps its own current window (the one text chunks go to); the windows
    // follow it, and place the text area of the new current window.
    const StepCode code = CmdWinCurrent(tag, arg_count);
    if (m_messages) m_messages->WinCurrent(m_current_window);
    return code;
}

StepCode CGameMain::CmdWinImage(const char* tag, int) {
    Arg file;
    CScriptParser::GetTagArg(tag, 0, file);
    return m_messages ? Code(m_messages->WinImage(file)) : StepCode::GoOn;
}

StepCode CGameMain::CmdWinMsgLength(const char* tag, int) {
    return m_messages ? Code(m_messages->WinMsgLength(IsOn(tag, 0))) : StepCode::TextSettings;
}

StepCode CGameMain::CmdWinDefFontColor(const char* tag, int) {
    if (!m_messages) return StepCode::TextSettings;
    return Code(m_messages->WinDefFontColor(Number(tag, 0), Number(tag, 1), Number(tag, 2)));
}

StepCode CGameMain::CmdWinDefFontSize(const char* tag, int) {
    return m_messages ? Code(m_messages->WinDefFontSize(Number(tag, 0))) : StepCode::TextSettings;
}

StepCode CGameMain::CmdWinFrame(const char* tag, int) {
    if (!m_messages) return StepCode::TextSettings;
    return Code(m_messages->WinFrame(IsOn(tag, 0), IsOn(tag, 1), IsInstant()));
}

StepCode CGameMain::CmdWinPos(const char* tag, int) {
    return m_messages ? Code(m_messages->WinPos(Number(tag, 0), Number(tag, 1))) : StepCode::TextSettings;
}

StepCode CGameMain::CmdWinMsgHome(const char* tag, int) {
    return m_messages ? Code(m_messages->WinMsgHome(Number(tag, 0), Number(tag, 1))) : StepCode::TextSettings;
}

StepCode CGameMain::CmdWinFontColor(const char* tag, int) {
    if (!m_messages) return StepCode::TextSettings;
    return Code(m_messages->WinFontColor(Number(tag, 0), Number(tag, 1), Number(tag, 2)));
}

StepCode CGameMain::CmdWinFontColorDefault(const char*, int) {
    return m_messages ? Code(m_messages->WinFontColorDefault()) : StepCode::TextSettings;
}

StepCode CGameMain::CmdWinFontSize(const char* tag, int) {
    return m_messages ? Code(m_messages->WinFontSize(Number(tag, 0))) : StepCode::TextSettings;
}

StepCode CGameMain::CmdWinFontSizeDefault(const char*, int) {
    return m_messages ? Code(m_messages->WinFontSizeDefault()) : StepCode::TextSettings;
}

StepCode CGameMain::CmdWinAlign(const char* tag, int) {
    Arg keyword;
    CScriptParser::GetTagArg(tag, 0, keyword);
    return m_messages ? Code(m_messages->WinAlign(keyword)) : StepCode::GoOn;
}

StepCode CGameMain::CmdWinOn(const char* tag, int) {
    return m_messages ? Code(m_messages->WinOn(IsOn(tag, 0), IsInstant())) : StepCode::TextSettings;
}

StepCode CGameMain::CmdWinOff(const char* tag, int) {
    return m_messages ? Code(m_messages->WinOff(IsOn(tag, 0), IsInstant())) : StepCode::TextSettings;
}

// --- text from commands ------------------------------------------------------------------

StepCode CGameMain::CmdWinNumber(const char* tag, int) {
    if (!m_messages) return StepCode::GoOn;
    Arg name;
    CScriptParser::GetTagArg(tag, 0, name);
    std::optional<int> value;
    if (const IntVariableEntry* v = m_variables.FindInt(name)) value = v->value;
    // The two keywords may stand in either order after the variable.
    const bool full = ArgIs(tag, 1, "Full") || ArgIs(tag, 2, "Full");
    const bool comma = ArgIs(tag, 1, "Comma") || ArgIs(tag, 2, "Comma");
    return Code(m_messages->WinNumber(value, full, comma));
}

StepCode CGameMain::CmdWinString(const char* tag, int) {
    if (!m_messages) return StepCode::GoOn;
    Arg name;
    CScriptParser::GetTagArg(tag, 0, name);
    char text[CVariableStore::kValueSize] = {};
    if (m_variables.GetString(name, text, sizeof text)) return Code(m_messages->WinString(text));
    if (const IntVariableEntry* v = m_variables.FindInt(name)) {
        std::snprintf(text, sizeof text, "%d", v->value);
        return Code(m_messages->WinString(text));
    }
    // A name that is no variable shows nothing.
    return StepCode::GoOn;
}

StepCode CGameMain::CmdWinRubi(const char* tag, int) {
    if (!m_messages) return StepCode::GoOn;
    Arg base, ruby;
    CScriptParser::GetTagArg(tag, 0, base);
    CScriptParser::GetTagArg(tag, 1, ruby);
    return Code(m_messages->WinRubi(base, ruby));
}

StepCode CGameMain::CmdWinEmo(const char* tag, int) {
    if (!m_messages) return StepCode::GoOn;
    Arg icon;
    CScriptParser::GetTagArg(tag, 0, icon);
    return Code(m_messages->WinEmo(icon));
}

// --- the key wait --------------------------------------------------------------------------

StepCode CGameMain::CmdMessageKW(const char* tag, int arg_count) {
    // The interpreter's flags (key wait, voice at the wait), then the page takes the window's
    // vertical setting before it is rendered.
    const StepCode code = CmdKW(tag, arg_count);
    if (m_messages) m_messages->KW();
    return code;
}

}  // namespace game
