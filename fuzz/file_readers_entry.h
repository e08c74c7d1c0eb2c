// The readers of the game's tables and the player's files over arbitrary bytes, shared by the
// fuzz targets (one each) and by the fixed-input runs of the regular test suite. Each aborts
// (through VERIFY) when what the reader kept breaks its own limits; none may crash or hang.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

/// A save file: the snapshot check, then the whole load into a running interpreter.
void FuzzSave(const uint8_t* data, std::size_t size);
/// "option.dat": the variables, the option block and the CG-seen bits, read and written back.
void FuzzOptionFile(const uint8_t* data, std::size_t size);
/// "kidoku.dat" against a small script set, then the position counters over it.
void FuzzReadFlags(const uint8_t* data, std::size_t size);
/// An eye-animation definition (cut or padded to its fixed size), run for a few hundred frames.
void FuzzEyeDefinition(const uint8_t* data, std::size_t size);
/// "system1.lib" (scrambled as in the archive) into the system buttons.
void FuzzSystemButtons(const uint8_t* data, std::size_t size);
/// "system2.lib" (scrambled) into the key bindings.
void FuzzKeyBindings(const uint8_t* data, std::size_t size);
/// "name.csv" into the name plates.
void FuzzNameTable(const uint8_t* data, std::size_t size);
/// "iconlist.csv" into the icon table.
void FuzzIconList(const uint8_t* data, std::size_t size);
/// "省略.csv" into the abbreviation table.
void FuzzAbbreviations(const uint8_t* data, std::size_t size);
/// "イベントＣＧリスト.csv" into the event-CG list.
void FuzzEventCgList(const uint8_t* data, std::size_t size);
/// A movie held in memory: opened, a few frames and their sound decoded, rewound.
void FuzzMovieStream(const uint8_t* data, std::size_t size);
/// The unmasking of a movie file: two bytes (little-endian) give the key's length, the key
/// follows, then the masked file.
void FuzzUnmask(const uint8_t* data, std::size_t size);

/// Every target by its name ("save", "option_file", ...), for the fuzz programs and the tests.
struct FileReaderTarget {
    const char* name;
    void (*run)(const uint8_t* data, std::size_t size);
};
extern const FileReaderTarget kFileReaderTargets[12];
/// The target of that name, or null.
const FileReaderTarget* FindFileReaderTarget(std::string_view name);

}  // namespace fuzz
