// The loaded script of a game in progress: its name, bytes, label table, return stack and read
// position, with the loading, jumping and returning that the flow commands do.
#pragma once
#include <functional>
#include <vector>

#include "game/resources/definition_table.h"
#include "game/script/script_parser.h"

namespace game {

/// What the script context asks of the rest of the program. Every member may be left empty.
struct ScriptHooks {
    /// Reads a script whole from the script archive (the locator's ReadResource on slot 0).
    ResourceReadFn read;
    /// The read-flag tracker's SetPosition: the file is current and the read position moved.
    std::function<void(const char* name, int position)> set_position;
    /// The read-flag tracker's SetPageCounter, after a Return.
    std::function<void(const char* name, int position)> set_page_counter;
    /// The script viewer: the text of a newly loaded script, then log lines (CP932).
    std::function<void(const char* name, const std::vector<char>& text)> show_script;
    std::function<void(const char* line)> viewer_log;
    /// A jump found no such label in the script (CP932 names); the position stays.
    std::function<void(const char* script, const char* label)> missing_label;
};

class ScriptContext {
public:
    static constexpr int kScriptSlot = 0;
    /// The entry script of a new game.
    static constexpr const char* kEntryScript = "main.txt";

    explicit ScriptContext(CScriptParser& parser) : m_parser(parser) { Clear(); }

    void SetHooks(ScriptHooks hooks) { m_hooks = std::move(hooks); }

    /// Game reset: frees the script and its labels, clears the name, the return stack and the
    /// read position.
    void Clear();

    /// Loads a script by name. An empty name, or the name of the current script (ignoring case),
    /// does nothing, so the read position stays. A file that cannot be read leaves an empty
    /// script, which ends at its first chunk. The read position is not touched.
    /// \returns 1.
    int LoadScript(const char* name);
    /// Moves the read position to a label of the current script. \returns 1, or 0 (and nothing
    /// changes) when the script has no such label.
    int JumpToLabel(const char* label);
    /// With a non-empty label: LoadScript(file), then JumpToLabel(label); with an empty label:
    /// JumpToLabel(file) in the current script. \returns JumpToLabel's result.
    int JumpToFileLabel(const char* file, const char* label);
    /// JumpToFileLabel, and on success pushes the script name and read position from before the
    /// jump onto the return stack (a full stack drops the entry; the jump still happens).
    int JumpR(const char* file, const char* label);
    /// Pops the return stack: reloads the popped script when it has a name, moves the read
    /// position there and recounts the read-flag page counter. \returns 0 when the stack was
    /// empty (nothing happens), else 1.
    int Return();
    /// Empties the return stack.
    void JumpClear() { CScriptParser::ClearReturns(m_returns); }

    /// Reads the chunk at the read position into out (CScriptParser::kChunkSize bytes) and moves
    /// the read position behind it. \returns false when the script has ended (the chunk, if any,
    /// lay after the last tag and is not to be shown).
    bool ReadNextChunk(char* out, bool keep_leading_breaks);
    /// True when the read position is at or past the end of the script.
    bool AtEnd() const { return m_position >= size(); }

    const char* name() const { return m_name; }
    const std::vector<char>& buffer() const { return m_buffer; }
    int size() const { return static_cast<int>(m_buffer.size()); }
    const std::vector<ScriptLabel>& labels() const { return m_labels; }

    int position() const { return m_position; }
    /// Sets the read position as a loaded save or a reset does; no read-flag notification.
    void set_position(int position) { m_position = position; }

    ReturnStack& returns() { return m_returns; }
    const ReturnStack& returns() const { return m_returns; }

private:
    CScriptParser& m_parser;
    ScriptHooks m_hooks;
    char m_name[CScriptParser::kScriptNameSize] = {};
    std::vector<char> m_buffer;
    std::vector<ScriptLabel> m_labels;
    ReturnStack m_returns{};
    int m_position = 0;
};

}  // namespace game
