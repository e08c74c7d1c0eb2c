// The scanner of scenario scripts.
#include "game/script/script_parser.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/cp932.h"
#include "game/resources/definition_table.h"
#include "game/resources/save_archive.h"

namespace game {
namespace {

bool IsLead(char c) { return platform::IsCp932LeadByte(static_cast<uint8_t>(c)); }

// Width of the character at s[i]; a lead byte at the very end stands alone.
std::size_t CharWidth(const char* s, std::size_t len, std::size_t i) { return (IsLead(s[i]) && i + 1 < len) ? 2 : 1; }

// When a comment starts at s[i], the position after it: "//" runs up to (not including) the
// next line end, "/*" up to and including "*/"; an unterminated comment runs to len. A line
// ends with CR LF, or with a lone LF as scripts saved by other editors have them.
// Returns i when no comment starts there.
std::size_t SkipComment(const char* s, std::size_t len, std::size_t i) {
    if (s[i] != '/' || i + 1 >= len) return i;
    if (s[i + 1] == '/') {
        std::size_t j = i + 2;
        while (j < len && s[j] != '\n' && !(s[j] == '\r' && j + 1 < len && s[j + 1] == '\n')) j += CharWidth(s, len, j);
        return std::min(j, len);
    }
    if (s[i + 1] == '*') {
        std::size_t j = i + 2;
        while (j < len && !(s[j] == '*' && j + 1 < len && s[j + 1] == '/')) j += CharWidth(s, len, j);
        return j < len ? j + 2 : len;
    }
    return i;
}

// Width of a blank at s[i] (space, tab, CR LF pair, lone LF, full-width space 0x81 0x40), or 0.
std::size_t BlankAt(const char* s, std::size_t len, std::size_t i) {
    if (s[i] == ' ' || s[i] == '\t' || s[i] == '\n') return 1;
    if (i + 1 < len && ((s[i] == '\r' && s[i + 1] == '\n') || (s[i] == '\x81' && s[i + 1] == '\x40'))) {
        return 2;
    }
    return 0;
}

// Position of the next "<" at or after from, outside comments; len when there is none.
std::size_t FindTagStart(const char* s, std::size_t len, std::size_t from) {
    std::size_t i = from;
    while (i < len) {
        const std::size_t after = SkipComment(s, len, i);
        if (after != i) {
            i = after;
        } else if (s[i] == '<') {
            return i;
        } else {
            i += CharWidth(s, len, i);
        }
    }
    return len;
}

// Position of the ">" that closes something scanned from `from`: the first one outside
// parentheses and comments; len when the text ends first. Parentheses do not nest: "(" opens
// a stretch and the next ")" closes it. Commas seen on the way are counted into *commas.
std::size_t FindClose(const char* s, std::size_t len, std::size_t from, int* commas = nullptr) {
    bool in_parens = false;
    std::size_t i = from;
    while (i < len) {
        const std::size_t after = SkipComment(s, len, i);
        if (after != i) {
            i = after;
            continue;
        }
        const char c = s[i];
        if (c == '(') in_parens = true;
        else if (c == ')') in_parens = false;
        else if (c == '>' && !in_parens) return i;
        else if (c == ',' && commas != nullptr) ++*commas;
        i += CharWidth(s, len, i);
    }
    return len;
}

// The position after the "]" of a label whose "[" is at s[open], or len when it is never
// closed. A "]" between "(" and ")" does not close the label.
std::size_t LabelEnd(const char* s, std::size_t len, std::size_t open) {
    bool in_parens = false;
    for (std::size_t i = open + 1; i < len; i += CharWidth(s, len, i)) {
        if (s[i] == '(') in_parens = true;
        else if (s[i] == ')') in_parens = false;
        else if (s[i] == ']' && !in_parens) return i + 1;
    }
    return len;
}

// Copies whole characters of s[from, to) into out (out_size bytes, zero-terminated).
void CopyCut(const char* s, std::size_t from, std::size_t to, char* out, std::size_t out_size) {
    std::size_t n = 0;
    for (std::size_t i = from; i < to;) {
        const std::size_t w = std::min(CharWidth(s, to, i), to - i);
        if (n + w > out_size - 1) break;
        std::memcpy(out + n, s + i, w);
        n += w;
        i += w;
    }
    out[n] = '\0';
}

struct NameScan {
    std::size_t args_start;  // where the arguments begin (len when there are none)
    int count;               // the argument count, capped at kMaxArguments
};

NameScan ScanName(const char* tag, char* name) {
    const std::size_t len = std::strlen(tag);
    std::size_t n = 0;
    std::size_t i = len > 0 ? 1 : 0;  // the byte after "<"
    std::size_t terminator = 0;
    while (i < len) {
        const std::size_t blank = BlankAt(tag, len, i);
        if (blank != 0 && n == 0) {
            i += blank;
            continue;
        }
        if (tag[i] == '>') {
            terminator = 1;
            break;
        }
        if (blank != 0) {
            terminator = blank;
            break;
        }
        const std::size_t w = CharWidth(tag, len, i);
        // Double-byte characters are dropped, so names are plain ASCII.
        if (w == 1 && n + 1 < CScriptParser::kArgumentSize) {
            if (name != nullptr) name[n] = tag[i];
            ++n;
        }
        i += w;
    }
    if (name != nullptr) name[n] = '\0';
    NameScan scan{std::min(i + terminator, len), 0};
    if (scan.args_start >= len) return scan;
    int commas = 0;
    const bool closed = FindClose(tag, len, scan.args_start, &commas) < len;
    scan.count = std::min(closed ? commas + 1 : commas, CScriptParser::kMaxArguments);
    return scan;
}

}  // namespace

int CScriptParser::ReadChunk(const char* buffer, int size, int position, char* out, bool keep_leading_breaks) {
    std::memset(out, 0, kChunkSize);
    if (buffer == nullptr || size <= 0 || position < 0 || position >= size) {
        return size < 0 ? 1 : size + 1;
    }
    const auto len = static_cast<std::size_t>(size);
    const std::size_t tag_start = FindTagStart(buffer, len, static_cast<std::size_t>(position));

    std::memset(m_work, 0, sizeof m_work);
    std::size_t n = 0;
    bool full = false;
    std::size_t i = static_cast<std::size_t>(position);
    while (i < tag_start) {
        const char c = buffer[i];
        if (IsLead(c)) {
            // A lead byte whose trail byte would lie past the text is dropped.
            if (i + 1 < tag_start && !full && n + 2 <= kMaxTextChunk) {
                m_work[n++] = c;
                m_work[n++] = buffer[i + 1];
            } else if (i + 1 < tag_start) {
                full = true;
            }
            i += 2;
            continue;
        }
        if (c == '[') {
            // Labels never show as text.
            i = std::min(LabelEnd(buffer, tag_start, i), tag_start);
            continue;
        }
        const std::size_t after = SkipComment(buffer, tag_start, i);
        if (after != i) {
            i = after;
            continue;
        }
        ++i;
        if ((c == '\r' || c == '\n') && n == 0 && !keep_leading_breaks) continue;
        // NUL bytes would end the chunk early for every reader of it; they are no text.
        if (c == '\0') continue;
        if (!full && n + 1 <= kMaxTextChunk) {
            m_work[n++] = c;
        } else {
            full = true;
        }
    }

    if (n > 0) {
        std::memcpy(out, m_work, n);
        return tag_start < len ? static_cast<int>(tag_start) : size + 1;
    }
    if (tag_start >= len) return size + 1;
    const std::size_t close = FindClose(buffer, len, tag_start + 1);
    const std::size_t tag_end = close < len ? close + 1 : len;
    CopyCut(buffer, tag_start, tag_end, out, kTagSize);
    return static_cast<int>(tag_end);
}

bool CScriptParser::IsTextChunk(const char* chunk) { return chunk == nullptr || chunk[0] != '<'; }

bool CScriptParser::SplitSpeaker(const char* chunk, char* name, std::size_t name_size, char* text,
                                 std::size_t text_size) {
    if (name != nullptr && name_size != 0) name[0] = '\0';
    if (text != nullptr && text_size != 0) text[0] = '\0';
    if (chunk == nullptr) return false;
    const std::size_t len = std::strlen(chunk);
    // "【" and "】" in CP932.
    if (len < 2 || chunk[0] != '\x81' || chunk[1] != '\x79') {
        if (text != nullptr && text_size != 0) CopyCut(chunk, 0, len, text, text_size);
        return false;
    }
    std::size_t close = 2;
    while (close < len && !(chunk[close] == '\x81' && close + 1 < len && chunk[close + 1] == '\x7A')) {
        close += CharWidth(chunk, len, close);
    }
    if (name != nullptr && name_size != 0) CopyCut(chunk, 2, std::min(close, len), name, name_size);
    std::size_t rest = std::min(close + 2, len);
    if (rest < len && chunk[rest] == '\r') ++rest;
    if (rest < len && chunk[rest] == '\n') ++rest;
    if (text != nullptr && text_size != 0) CopyCut(chunk, rest, len, text, text_size);
    return true;
}

int CScriptParser::GetTagName(const char* tag, char* name) {
    if (name != nullptr) std::memset(name, 0, kArgumentSize);
    if (tag == nullptr) return 0;
    return ScanName(tag, name).count;
}

int CScriptParser::GetTagArg(const char* tag, int index, char* out) {
    std::memset(out, 0, kArgumentSize);
    if (tag == nullptr) return 0;
    const NameScan scan = ScanName(tag, nullptr);
    if (index < 0 || index >= scan.count) return 0;

    const std::size_t len = std::strlen(tag);
    char raw[kArgumentSize] = {};
    std::size_t n = 0;
    int current = 0;
    bool in_parens = false;
    std::size_t i = scan.args_start;
    while (i < len) {
        const std::size_t after = SkipComment(tag, len, i);
        if (after != i) {
            i = after;
            continue;
        }
        const char c = tag[i];
        if (c == '>' && !in_parens) break;
        if (c == ',') {
            if (current == index) break;
            ++current;
            n = 0;
            std::memset(raw, 0, sizeof raw);
            ++i;
            continue;
        }
        if (c == '(') in_parens = true;
        else if (c == ')') in_parens = false;
        const std::size_t w = CharWidth(tag, len, i);
        if (current == index && n + w < kArgumentSize) {
            std::memcpy(raw + n, tag + i, w);
            n += w;
        }
        i += w;
    }

    // Trim blanks at both ends, walking character by character so that a trail byte 0x81
    // followed by "@" is never mistaken for a full-width space.
    std::size_t begin = 0;
    while (begin < n && BlankAt(raw, n, begin) != 0) begin += BlankAt(raw, n, begin);
    std::size_t end = begin;
    for (std::size_t k = begin; k < n;) {
        const std::size_t blank = BlankAt(raw, n, k);
        if (blank != 0) {
            k += blank;
        } else {
            k += CharWidth(raw, n, k);
            end = k;
        }
    }
    std::memcpy(out, raw + begin, end - begin);
    return 1;
}

bool CScriptParser::EqualsNoCase(const char* a, const char* b) {
    return EqualsNoCaseN(a, b, static_cast<std::size_t>(-1));
}

int CScriptParser::CountLabels(const char* buffer, int size) {
    char text[kTagSize];
    int count = 0;
    for (int position = 0;;) {
        position = ReadLabel(buffer, size, position, text);
        if (position >= size) return count;
        ++count;
    }
}

int CScriptParser::ReadLabel(const char* buffer, int size, int position, char* out) {
    std::memset(out, 0, kTagSize);
    if (buffer == nullptr || size <= 0 || position < 0 || position >= size) return std::max(size, 0);
    const auto len = static_cast<std::size_t>(size);
    std::size_t i = static_cast<std::size_t>(position);
    while (i < len) {
        const std::size_t after = SkipComment(buffer, len, i);
        if (after != i) {
            i = after;
        } else if (buffer[i] == '[') {
            const std::size_t end = LabelEnd(buffer, len, i);
            CopyCut(buffer, i, end, out, kTagSize);
            return static_cast<int>(end);
        } else {
            i += CharWidth(buffer, len, i);
        }
    }
    return size;
}

void CScriptParser::SetLabel(std::vector<ScriptLabel>& table, int index, const char* label_text, int position) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return;
    ScriptLabel& entry = table[static_cast<std::size_t>(index)];
    entry = ScriptLabel{};
    entry.position = position;
    const std::size_t len = label_text != nullptr ? std::strlen(label_text) : 0;
    if (len < 2) return;
    const std::size_t name_len = std::min(len - 2, kLabelNameSize - 1);
    std::memcpy(entry.name, label_text + 1, name_len);
}

std::vector<ScriptLabel> CScriptParser::BuildLabelTable(const char* buffer, int size) {
    std::vector<ScriptLabel> table(static_cast<std::size_t>(CountLabels(buffer, size)));
    char text[kTagSize];
    int position = 0;
    for (std::size_t k = 0; k < table.size(); ++k) {
        position = ReadLabel(buffer, size, position, text);
        SetLabel(table, static_cast<int>(k), text, position);
    }
    return table;
}

int CScriptParser::FindLabel(const std::vector<ScriptLabel>& table, const char* name) {
    if (name == nullptr) return -1;
    for (const ScriptLabel& entry : table) {
        if (EqualsNoCaseN(entry.name, name, kLabelNameSize)) return entry.position;
    }
    return -1;
}

void CScriptParser::PushReturn(ReturnStack& stack, int position, const char* script_name) {
    // A stack read from a damaged save may hold any top; treat it as the nearest valid one.
    stack.top = std::clamp(stack.top, 0, kReturnDepth);
    if (stack.top >= kReturnDepth) return;
    const auto at = static_cast<std::size_t>(stack.top);
    stack.position[at] = position;
    std::memset(stack.scriptName[at], 0, kScriptNameSize);
    if (script_name != nullptr) {
        std::strncpy(stack.scriptName[at], script_name, kScriptNameSize - 1);
    }
    ++stack.top;
}

int CScriptParser::PopReturn(ReturnStack& stack, char* script_name) {
    if (script_name != nullptr) std::memset(script_name, 0, kScriptNameSize);
    stack.top = std::clamp(stack.top, 0, kReturnDepth);
    if (stack.top == 0) return -1;
    --stack.top;
    const auto at = static_cast<std::size_t>(stack.top);
    if (script_name != nullptr) std::memcpy(script_name, stack.scriptName[at], kScriptNameSize - 1);
    return stack.position[at];
}

void CScriptParser::ClearReturns(ReturnStack& stack) { std::memset(&stack, 0, sizeof stack); }

void ReturnStack::Serialise(SaveArchive& archive) {
    archive.Raw(*this);
    if (!archive.IsReading()) return;
    top = std::clamp(top, 0, 100);
    for (auto& name : scriptName) name[sizeof name - 1] = '\0';
}

TagView ParseTag(const char* tag, NumberResolver number) {
    Arg name;
    const int count = CScriptParser::GetTagName(tag, name);
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) args.push_back(ArgText(tag, i));
    return TagView(name, std::move(args), std::move(number));
}

}  // namespace game
