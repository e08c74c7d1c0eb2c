// The scanner of scenario scripts: cuts a Shift-JIS script into text chunks and tags, splits a
// tag into its name and arguments, and keeps the label table and the return stack helpers.
//
// Script syntax: "<Name arg, arg>" tags (a ">" between "(" and ")" does not close a tag),
// "[label]" anywhere outside comments, "//" and "/* */" comments, and text everywhere else.
// A lead byte and its trail byte always travel together and are never taken for a delimiter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/task/tag_view.h"

namespace game {

/// One entry of a script's label table: the byte offset just after the label's "]".
struct ScriptLabel {
    int32_t position = 0;
    char name[64] = {};
};

class SaveArchive;

/// The return stack in the form save files hold it (3604 bytes).
struct ReturnStack {
    int32_t top;
    int32_t position[100];
    char scriptName[100][32];

    /// The bytes as memory holds them; a read one has its top within 0-100 and its names
    /// ending in a NUL.
    void Serialise(SaveArchive& archive);
};
static_assert(sizeof(ReturnStack) == 3604, "the return stack is stored raw in save files");

class CScriptParser {
public:
    static constexpr std::size_t kChunkSize = 1024;     ///< chunk output buffers
    static constexpr std::size_t kTagSize = 260;        ///< a tag keeps at most 259 bytes
    static constexpr std::size_t kMaxTextChunk = 1022;  ///< text bytes kept per chunk
    static constexpr int kMaxArguments = 50;
    static constexpr std::size_t kArgumentSize = 260;  ///< tag names and arguments
    static constexpr std::size_t kLabelNameSize = 64;
    static constexpr std::size_t kScriptNameSize = 32;
    static constexpr int kReturnDepth = 100;

    /// Reads the next chunk of buffer[0, size) from position into out (kChunkSize bytes, cleared
    /// first): the text up to the next tag (labels and comments removed, at most 1022 bytes;
    /// line breaks at its start dropped unless keep_leading_breaks), or, when there is no such
    /// text, the tag itself from "<" to its ">" (cut to 259 bytes).
    /// \returns the next position: the tag's start after text, the position after ">" after a tag,
    ///          size + 1 when no tag remains. Any position >= size means the script has ended, so
    ///          text after the last tag is never shown. Always greater than position.
    int ReadChunk(const char* buffer, int size, int position, char* out, bool keep_leading_breaks);

    /// True when chunk does not begin with "<".
    static bool IsTextChunk(const char* chunk);

    /// Cuts a text chunk that begins with "【" into the speaker name (up to the next "】", or the
    /// end of the chunk) and the message text after it, where one CR and then one LF right after
    /// "】" are skipped. name and text receive at most their size - 1 bytes.
    /// \returns false (name empty, text the whole chunk) when the chunk carries no speaker.
    static bool SplitSpeaker(const char* chunk, char* name, std::size_t name_size, char* text, std::size_t text_size);

    /// The command name of a tag chunk into name (kArgumentSize bytes; plain ASCII, double-byte
    /// characters dropped). \returns the argument count (0 to 50): 0 when the name ends at ">",
    /// else the commas up to the closing ">" plus one (just the commas when the tag is cut).
    static int GetTagName(const char* tag, char* name);

    /// Argument index (from 0) of a tag chunk into out (kArgumentSize bytes), trimmed of spaces,
    /// tabs, CR LF pairs and full-width spaces at both ends; parentheses are kept.
    /// \returns 1, or 0 and an empty out when index is not below the argument count.
    static int GetTagArg(const char* tag, int index, char* out);

    /// True when a and b are equal without regard to the case of single-byte letters.
    static bool EqualsNoCase(const char* a, const char* b);

    /// The number of labels of a script: label reads from 0 until the position after one reaches
    /// size, so a label whose "]" is the last byte of the file is not counted.
    static int CountLabels(const char* buffer, int size);
    /// Finds the next "[...]" from position outside comments and copies it, brackets included,
    /// into out (kTagSize bytes, cut to 259). \returns the position after "]", or size when none.
    static int ReadLabel(const char* buffer, int size, int position, char* out);
    /// Stores the label text without its first and last character (the brackets), cut to 63 bytes.
    static void SetLabel(std::vector<ScriptLabel>& table, int index, const char* label_text, int position);
    /// Counts, then reads every label of the script in file order.
    static std::vector<ScriptLabel> BuildLabelTable(const char* buffer, int size);
    /// Position of the first label whose name equals name ignoring case (over 64 bytes), or -1.
    static int FindLabel(const std::vector<ScriptLabel>& table, const char* name);

    /// Pushes position and script name (cut to 31 bytes); a full stack (100) stays unchanged.
    static void PushReturn(ReturnStack& stack, int position, const char* script_name);
    /// Pops the top entry into script_name (kScriptNameSize bytes). \returns its position, or -1
    /// (and top 0) when the stack is empty.
    static int PopReturn(ReturnStack& stack, char* script_name);
    /// Zeroes top, positions and names.
    static void ClearReturns(ReturnStack& stack);

private:
    // The text of the chunk being collected.
    char m_work[kChunkSize] = {};
};

/// A buffer for one tag name or argument, as GetTagName and GetTagArg fill it.
using Arg = char[CScriptParser::kArgumentSize];

/// A tag chunk split once into its command name and its arguments by the rules of GetTagName
/// and GetTagArg; `number` resolves the view's numeric arguments.
TagView ParseTag(const char* tag, NumberResolver number = {});

/// Argument `index` of a tag chunk as text (empty when absent).
inline std::string ArgText(const char* tag, int index) {
    Arg a;
    CScriptParser::GetTagArg(tag, index, a);
    return a;
}

}  // namespace game
