// The sample-game builder: text conversion, table scrambling and packing.
#include "demo_builder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/archive/archive_writer.h"
#include "engine/platform/cp932.h"
#include "game/resources/archive_slots.h"
#include "game/resources/definition_table.h"
#include "game/script/command_table.h"
#include "game/script/script_parser.h"
#include "generated_assets.h"
#include "movie_art.h"

namespace demo_builder {
namespace fs = std::filesystem;
namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is malformed.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = static_cast<uint8_t>(s[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k)
        if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return 0;
    return len;
}

// Characters that editors outside Windows type for what Shift-JIS holds under another code
// point: the wave dash, the minus sign, the dash, the double bar and the cent, pound and not
// signs of JIS X 0208 come out of most editors under the first code point of a row, and CP932
// maps the same bytes to the second (the full-width forms of Windows).
struct EditorForm {
    const char* typed;
    const char* cp932_form;
};
constexpr EditorForm kEditorForms[] = {
    {"\u301C", "\uFF5E"},  // 〜 WAVE DASH -> ～ FULLWIDTH TILDE
    {"\u2212", "\uFF0D"},  // − MINUS SIGN -> － FULLWIDTH HYPHEN-MINUS
    {"\u2014", "\u2015"},  // — EM DASH -> ― HORIZONTAL BAR
    {"\u2016", "\u2225"},  // ‖ DOUBLE VERTICAL LINE -> ∥ PARALLEL TO
    {"\u00A2", "\uFFE0"},  // ¢ CENT SIGN -> ￠ FULLWIDTH CENT SIGN
    {"\u00A3", "\uFFE1"},  // £ POUND SIGN -> ￡ FULLWIDTH POUND SIGN
    {"\u00AC", "\uFFE2"},  // ¬ NOT SIGN -> ￢ FULLWIDTH NOT SIGN
};

std::string_view ToCp932Form(std::string_view ch) {
    for (const EditorForm& f : kEditorForms)
        if (ch == f.typed) return f.cp932_form;
    return ch;
}

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

}  // namespace

bool IsTextFile(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".txt" || ext == ".csv" || ext == ".lib";
}

std::optional<std::string> ToGameText(std::string_view utf8, std::string& error) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 16);
    int line = 1;
    for (size_t i = 0; i < utf8.size();) {
        const char c = utf8[i];
        if (c == '\r') {  // CR LF in the source is taken as LF
            ++i;
            continue;
        }
        if (c == '\n') {
            out += "\r\n";
            ++line;
            ++i;
            continue;
        }
        const size_t len = Utf8Length(utf8, i);
        if (len == 0) {
            error = "line " + std::to_string(line) + ": not UTF-8";
            return std::nullopt;
        }
        const std::string_view ch = ToCp932Form(utf8.substr(i, len));
        const std::string sjis = platform::Utf8ToCp932(ch);
        if (platform::Cp932ToUtf8(sjis) != ch) {
            error = "line " + std::to_string(line) + ": \"" + std::string(ch) + "\" has no Shift-JIS form";
            return std::nullopt;
        }
        out += sjis;
        i += len;
    }
    return out;
}

std::vector<std::string> FindUnknownTags(std::string_view cp932_script) {
    std::vector<std::string> found;
    game::CScriptParser parser;
    const int size = static_cast<int>(cp932_script.size());
    char chunk[game::CScriptParser::kChunkSize];
    for (int at = 0; at < size;) {
        const int next = parser.ReadChunk(cp932_script.data(), size, at, chunk, false);
        if (chunk[0] != '\0' && !game::CScriptParser::IsTextChunk(chunk)) {
            char name[game::CScriptParser::kArgumentSize];
            game::CScriptParser::GetTagName(chunk, name);
            if (!game::FindCommand(name)) {
                // The line of the tag's "<", counted from 1: the last one before the end of the tag.
                const size_t open = cp932_script.rfind('<', static_cast<size_t>(std::min(next, size) - 1));
                const auto before = cp932_script.substr(0, std::min(open, cp932_script.size()));
                const long line = 1 + std::count(before.begin(), before.end(), '\n');
                found.push_back("line " + std::to_string(line) + ": <" + std::string(name) + ">");
            }
        }
        at = next;
    }
    return found;
}

int BuildDemo(const fs::path& source_dir, const fs::path& out_dir) {
    std::error_code ec;
    fs::create_directories(out_dir, ec);
    const std::vector<GeneratedAsset> generated = MakeGeneratedAssets();

    for (int slot = 0; slot < game::kArchiveSlotCount; ++slot) {
        const game::ArchiveSlotInfo& info = game::kArchiveSlots[slot];
        engine::ArchiveWriter writer(engine::ArchiveCompression::Lzss, info.key);

        std::vector<fs::path> files;
        const fs::path folder = source_dir / info.short_name;
        if (fs::is_directory(folder, ec))
            for (const auto& entry : fs::directory_iterator(folder, ec))
                if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());

        for (const fs::path& file : files) {
            const std::string utf8_name = file.filename().string();
            const std::string name = platform::Utf8ToCp932(utf8_name);
            std::string bytes;
            if (platform::Cp932ToUtf8(name) != utf8_name || !ReadFile(file, bytes)) {
                std::fprintf(stderr, "demo-builder: %s: unreadable, or its name has no Shift-JIS form\n", file.c_str());
                return 1;
            }
            if (IsTextFile(file)) {
                std::string error;
                std::optional<std::string> text = ToGameText(bytes, error);
                if (!text) {
                    std::fprintf(stderr, "demo-builder: %s: %s\n", file.c_str(), error.c_str());
                    return 1;
                }
                bytes = std::move(*text);
                // A tag the game does not know does nothing when it runs: the author hears of it now.
                if (slot == game::kSlotScript && game::HasExtension(utf8_name, "txt"))
                    for (const std::string& tag : FindUnknownTags(bytes))
                        std::fprintf(stderr, "demo-builder: %s: warning: unknown tag, %s\n", file.c_str(),
                                     platform::Cp932ToUtf8(tag).c_str());
                if (game::HasExtension(utf8_name, "lib"))
                    game::Scramble(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
            }
            if (!writer.Add(name, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))) {
                std::fprintf(stderr, "demo-builder: %s: name too long or used twice\n", file.c_str());
                return 1;
            }
        }
        for (const GeneratedAsset& asset : generated) {
            if (asset.slot != slot) continue;
            if (!writer.Add(asset.cp932_name, asset.bytes)) {
                std::fprintf(stderr, "demo-builder: generated %s clashes with a file\n", asset.cp932_name.c_str());
                return 1;
            }
        }
        const fs::path out = out_dir / info.file_name;
        if (!writer.WriteTo(out)) {
            std::fprintf(stderr, "demo-builder: %s: cannot be written\n", out.c_str());
            return 1;
        }
        std::printf("demo-builder: %s, %zu members\n", out.c_str(), writer.GetCount());
    }
    // The movies stand beside the archives, in the game's movie folder.
    return WriteDemoMovies(out_dir / "movie") ? 0 : 1;
}

}  // namespace demo_builder
