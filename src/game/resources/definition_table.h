// Text tables of the game: the scrambling of ".lib" definition libraries, the line and
// field helpers every table reader uses, and the common reading loop over a table's bytes.
//
// Tables are Shift-JIS text with CR LF line ends and "," between fields, without quoting.
// Separators are only recognised at character boundaries, so a double-byte character whose
// trail byte happens to be 0x2C (",") or 0x5C never splits a field.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace game {

/// The key text of the definition libraries: three Shift-JIS characters (6 bytes, "ルーモ").
/// Only its first byte acts on the data; the archive tool encodes with the same key.
inline constexpr char kDefinitionKey[7] = "\x83\x8B\x81\x5B\x83\x82";

/// Reads a named resource of a slot whole (the locator's ReadResource) into out;
/// false when it cannot be read (the locator has logged the name). Readers of tables and
/// scripts take one of these, so they can be fed from bytes in tests.
using ResourceReadFn = std::function<bool(const char* name, int slot, std::vector<uint8_t>& out)>;

/// Size of the line buffer every table reader uses; lines are cut at 259 bytes.
inline constexpr std::size_t kTableLineSize = 260;

/// Decreases every byte of bytes[0, length) by key[0], modulo 256 (reading a ".lib" file).
/// A null or empty key leaves the bytes as they are.
void Unscramble(uint8_t* bytes, std::size_t length, const char* key = kDefinitionKey);
/// The reverse of Unscramble: increases every byte by key[0] (writing a ".lib" file).
void Scramble(uint8_t* bytes, std::size_t length, const char* key = kDefinitionKey);

/// Compares two zero-terminated texts over at most n bytes without regard to the case of
/// single-byte letters. Double-byte characters compare exactly, trail byte included, so two
/// different characters whose trail bytes differ only in "case" never count as equal.
bool EqualsNoCaseN(const char* a, const char* b, std::size_t n);

/// Copies text into a fixed field of `size` bytes (a save file's layout), cut to size - 1 bytes
/// without splitting a double-byte character; the rest of the field is zeroed.
void CopyTextField(char* out, std::size_t size, const char* text);

/// True when the file name's extension (after the last '.') equals ext without regard to case.
bool HasExtension(std::string_view name, std::string_view ext);

/// Copies characters from data[start] into out until separator 1 or separator 2 begins at
/// the current character, or the end of the data. Each separator is a zero-terminated text of
/// one or two bytes, or null / empty when absent. A lead byte and its trail byte are taken
/// together. out is cleared to out_size bytes and receives at most out_size - 1 bytes (and never
/// more than 1023) followed by a zero; characters past that are skipped, not copied.
/// \returns the position of the stopping character plus 1 (length + 1 when the end was reached),
///          so after a one-byte separator it is the first position behind it.
std::size_t ExtractField(const char* data, std::size_t length, std::size_t start, char* out, std::size_t out_size,
                         const char* separator1, const char* separator2);

/// The number of bytes to skip to pass the first line: the position after the first LF
/// (length + 1 when there is none, which callers treat as "at the end").
std::size_t SkipLine(const char* data, std::size_t length);

/// Reads the first line of data[0, length) into out, without its line end.
/// \returns the bytes to advance: the position of the first CR or LF plus 2. For a CR LF line
///          that is the position after the LF; after a bare LF one more byte is skipped, so a
///          file with bare LF line ends loses the first character of every following line.
std::size_t ReadLine(const char* data, std::size_t length, char* out, std::size_t out_size);

/// out = the text after its first field and that field's separator (one or two bytes);
/// empty when the text has no separator. text and out may not overlap.
void DropField(const char* text, char* out, std::size_t out_size, const char* separator);

/// Field n (counted from 0) of the zero-terminated line, fields split by separator.
/// \returns 1 and the field in out when it is not empty; 0 and out unchanged when it is empty
///          or missing.
int GetField(const char* line, char* out, std::size_t out_size, const char* separator, int n);

/// GetField, then atoi into value. \returns 0 and value unchanged when the field is absent.
int GetIntField(const char* line, int* value, const char* separator, int n);

/// The C library's atoi: optional leading white space and sign, digits up to the first
/// non-digit, 0 when there are none. Overflow wraps as 32-bit arithmetic does.
int Atoi(const char* text);

/// The common reading loop of every table, over the bytes ReadResource returned.
/// The table owns the bytes; a ".lib" name unscrambles them once on construction.
/// \code
///   TextTable table(std::move(bytes), "system2.lib");
///   table.SkipLine();                         // heading lines
///   char line[kTableLineSize];
///   for (int row = 0; row < kMaxRows && table.ReadLine(line); ++row) { GetField(line, ...); }
/// \endcode
class TextTable {
public:
    TextTable() = default;
    TextTable(std::vector<uint8_t> bytes, std::string_view name);

    /// Skips one line with SkipLine. \returns false when already at the end.
    bool SkipLine();
    /// Reads the next line into line[kTableLineSize] with ReadLine and advances by its result.
    /// \returns false (and an empty line) when the read position has reached the end.
    bool ReadLine(char* line, std::size_t line_size = kTableLineSize);
    /// True when the read position has reached the end of the bytes.
    bool AtEnd() const { return m_position >= m_bytes.size(); }

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::size_t position() const { return m_position; }

private:
    const char* data() const { return reinterpret_cast<const char*>(m_bytes.data()); }

    std::vector<uint8_t> m_bytes;
    std::size_t m_position = 0;
};

}  // namespace game
