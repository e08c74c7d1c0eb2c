// The script viewer.
#include "game/debug/viewer_script.h"

#include <algorithm>
#include <cstdio>

#include "base/log.h"
#include "engine/platform/cp932.h"
#include "game/resources/definition_table.h"

namespace game {

// Keeps a copy of the script split into lines, and the line the read position is on. Follow
// compares the name and the bytes on each call and splits again through SetScriptText only when
// they differ; TrackLine then looks the position up in the line starts, which run parallel to the
// lines. Caption and LineLabel put that state into words.
int CViewerScript::SetScriptText(const char* text, std::size_t length, const char* file_name) {
    m_lines.clear();
    m_line_starts.clear();
    m_text.assign(text, text + length);
    std::size_t offset = 0;
    while (offset < length) {
        if (m_lines.size() == static_cast<std::size_t>(kMaxLines)) {
            LOG_WARN("viewer", "%s has more than %d lines; the script viewer lists the first ones", file_name,
                     kMaxLines);
            // Positions past the listed lines later resolve to the last listed one.
            break;
        }
        m_line_starts.push_back(static_cast<uint32_t>(offset));
        char line[kLineBufferSize];
        offset = ExtractField(text, length, offset, line, sizeof line, "\n", nullptr);
        std::string listed(line);
        // pop_back on an empty string is undefined, so an empty field is listed as it is.
        if (!listed.empty()) listed.pop_back();
        m_lines.push_back(std::move(listed));
    }
    m_file_name = file_name ? file_name : "";
    m_current = -1;
    TrackLine(0);
    return 1;
}

void CViewerScript::Follow(const char* file_name, const std::vector<char>& text, int position) {
    const char* name = file_name ? file_name : "";
    if (m_file_name != name || m_text != text) SetScriptText(text.data(), text.size(), name);
    TrackLine(position);
}

int CViewerScript::TrackLine(int position) {
    if (m_line_starts.empty()) {
        m_current = -1;
        return 1;
    }
    // The last line that starts at or before the position.
    const auto after =
        std::upper_bound(m_line_starts.begin(), m_line_starts.end(), static_cast<uint32_t>(std::max(position, 0)));
    m_current = std::max(0, static_cast<int>(after - m_line_starts.begin()) - 1);
    return 1;
}

const std::string& CViewerScript::GetLine(int i) const {
    static const std::string none;
    return i >= 0 && i < GetLineCount() ? m_lines[static_cast<std::size_t>(i)] : none;
}

std::string CViewerScript::Caption() const {
    return platform::Utf8ToCp932("現在読み込み中のファイル[") + m_file_name + "]";
}

std::string CViewerScript::LineLabel() const {
    char number[16] = "0";
    if (m_current >= 0) std::snprintf(number, sizeof number, "%05d", m_current + 1);
    return platform::Utf8ToCp932("行番号[") + number + "]";
}

}  // namespace game
