// The script viewer: the lines of the script the interpreter reads, the line its read position
// is on, and the name of the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class CViewerScript {
public:
    /// The line-start table holds this many lines; a longer script shows its first lines only.
    static constexpr int kMaxLines = 100000;
    /// A line is read into a buffer of this size: longer lines are cut to 259 bytes.
    static constexpr std::size_t kLineBufferSize = 260;

    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

    /// The script loader's hand-over: `length` bytes of CP932 text and the file's name. The
    /// text is split at every LF, and each line is listed without its last character (the CR
    /// of its CR LF end); the first line becomes the current one. \returns 1.
    int SetScriptText(const char* text, std::size_t length, const char* file_name);
    /// Follows the interpreter: takes `text` as SetScriptText does when it is not the script
    /// listed now (another name or other bytes), then moves to the line of `position`.
    void Follow(const char* file_name, const std::vector<char>& text, int position);
    /// Makes the line whose span holds the byte `position` the current one: start(L) <=
    /// position < start(L + 1), or the last line from its start on. \returns 1.
    int TrackLine(int position);

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    /// Line i from 0 (CP932); empty outside the list.
    const std::string& GetLine(int i) const;
    /// The current line from 0; -1 while the list is empty.
    int GetCurrentLine() const { return m_current; }
    const std::string& GetFileName() const { return m_file_name; }

    /// "現在読み込み中のファイル[<name>]", the window's caption (CP932).
    std::string Caption() const;
    /// "行番号[%05d]" with the current line counted from 1; "行番号[0]" while the list is
    /// empty (CP932).
    std::string LineLabel() const;

private:
    bool m_shown = false;
    std::string m_file_name;
    std::vector<char> m_text;             // the bytes listed, to notice another script
    std::vector<uint32_t> m_line_starts;  // byte offset of each line
    std::vector<std::string> m_lines;
    int m_current = -1;
};

}  // namespace game
