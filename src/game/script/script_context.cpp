// The loaded script: loading by name, labels, jumps and the return stack.
#include "game/script/script_context.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "base/log.h"

namespace game {
namespace {

// Positions are 32-bit ints in save files and "size + 1" marks the end, so a script must leave
// room for that.
constexpr std::size_t kMaxScriptSize = INT_MAX - 2;

// The script viewer's frame around a load: a rule of "=" and "【Read】 <name> 読込" (CP932).
constexpr const char* kViewerRule = "====================================";
constexpr const char* kViewerReadFormat = "\x81\x79Read\x81\x7A %s \x93\xC7\x8D\x9E";

}  // namespace

void ScriptContext::Clear() {
    std::memset(m_name, 0, sizeof m_name);
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_labels.clear();
    m_labels.shrink_to_fit();
    CScriptParser::ClearReturns(m_returns);
    m_position = 0;
}

int ScriptContext::LoadScript(const char* name) {
    if (name == nullptr || name[0] == '\0') return 1;
    if (EqualsNoCaseN(name, m_name, sizeof m_name)) return 1;

    m_labels.clear();
    m_buffer.clear();
    std::vector<uint8_t> bytes;
    if (m_hooks.read && m_hooks.read(name, kScriptSlot, bytes)) {
        if (bytes.size() <= kMaxScriptSize) {
            m_buffer.assign(bytes.begin(), bytes.end());
        } else {
            LOG_ERROR("script", "script %s is too large (%zu bytes)", name, bytes.size());
        }
    }
    if (m_hooks.set_position) m_hooks.set_position(name, 0);

    std::memset(m_name, 0, sizeof m_name);
    std::strncpy(m_name, name, sizeof m_name - 1);
    m_labels = CScriptParser::BuildLabelTable(m_buffer.data(), size());

    if (m_hooks.show_script) m_hooks.show_script(m_name, m_buffer);
    if (m_hooks.viewer_log) {
        char line[CScriptParser::kScriptNameSize + 32];
        std::snprintf(line, sizeof line, kViewerReadFormat, m_name);
        m_hooks.viewer_log(kViewerRule);
        m_hooks.viewer_log(line);
        m_hooks.viewer_log(kViewerRule);
    }
    return 1;
}

int ScriptContext::JumpToLabel(const char* label) {
    const int position = CScriptParser::FindLabel(m_labels, label);
    if (position < 0) {
        if (m_hooks.missing_label) m_hooks.missing_label(m_name, label ? label : "");
        return 0;
    }
    m_position = position;
    if (m_hooks.set_position) m_hooks.set_position(m_name, m_position);
    return 1;
}

int ScriptContext::JumpToFileLabel(const char* file, const char* label) {
    if (label != nullptr && label[0] != '\0') {
        LoadScript(file);
        return JumpToLabel(label);
    }
    return JumpToLabel(file);
}

int ScriptContext::JumpR(const char* file, const char* label) {
    // The read position is already past the JumpR tag, so a Return goes on after it.
    char from_name[CScriptParser::kScriptNameSize];
    std::memcpy(from_name, m_name, sizeof from_name);
    const int from_position = m_position;
    if (!JumpToFileLabel(file, label)) return 0;
    CScriptParser::PushReturn(m_returns, from_position, from_name);
    return 1;
}

int ScriptContext::Return() {
    char name[CScriptParser::kScriptNameSize];
    const int position = CScriptParser::PopReturn(m_returns, name);
    if (position < 0) return 0;
    if (name[0] != '\0') LoadScript(name);
    m_position = position;
    if (m_hooks.set_page_counter) m_hooks.set_page_counter(m_name, m_position);
    return 1;
}

bool ScriptContext::ReadNextChunk(char* out, bool keep_leading_breaks) {
    if (AtEnd()) {
        std::memset(out, 0, CScriptParser::kChunkSize);
        return false;
    }
    m_position = m_parser.ReadChunk(m_buffer.data(), size(), m_position, out, keep_leading_breaks);
    return !AtEnd();
}

}  // namespace game
