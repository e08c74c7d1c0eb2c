// The save files: the picture, time and summary at their head, then the parts of the game in
// the file's order; each file checked whole before any of it reaches the game.
#include "game/save/game_state.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "base/log.h"
#include "engine/platform/cp932.h"
#include "engine/platform/file_io.h"
#include "engine/platform/pixel_format.h"
#include "game/resources/save_archive.h"
#include "game/script/game_main.h"
#include "game/script/saved_game.h"

namespace game {
namespace {

constexpr int kScreenW = 800, kScreenH = 600;

/// The summary under the thumbnail: speaker in 【】 and CR LF, then the page's text; cut to
/// 399 bytes without splitting a double-byte character.
std::string Summary(const MessagePage& page) {
    std::string s;
    if (page.speaker[0]) {
        s += "\x81\x79";
        s.append(page.speaker, strnlen(page.speaker, sizeof page.speaker));
        s += "\x81\x7a\r\n";
    }
    s += PageText(page);
    std::size_t n = 0;
    while (n < s.size()) {
        const std::size_t step = platform::IsCp932LeadByte(static_cast<uint8_t>(s[n])) ? 2 : 1;
        if (n + step > GameState::kSummarySize - 1) break;
        n += step;
    }
    s.resize(std::min(n, s.size()));
    return s;
}

/// What the save screen shows of a file: the picture, the local time of the save (nine ints of
/// the broken-down time) and the summary. Loading reads past it.
struct Header {
    std::vector<uint8_t> thumbnail = std::vector<uint8_t>(GameState::kThumbnailSize, 0);
    std::tm when{};
    std::string summary;

    void Serialise(SaveArchive& archive) {
        archive.Bytes(thumbnail.data(), GameState::kThumbnailSize);
        for (int* v : {&when.tm_sec, &when.tm_min, &when.tm_hour, &when.tm_mday, &when.tm_mon, &when.tm_year,
                       &when.tm_wday, &when.tm_yday, &when.tm_isdst})
            archive.Int(*v);
        archive.Text(summary, GameState::kSummarySize);
    }
};

/// The parts after the header, in the file's order. Up to the image layers every part starts
/// at a fixed offset (0: it follows the part before).
struct Part {
    const char* name;
    std::size_t offset;
    void (*serialise)(SaveArchive& archive, SavedGame& game);
};
const Part kParts[] = {
    {"script position", GameState::kScriptOffset, [](SaveArchive& a, SavedGame& g) { g.SerialisePosition(a); }},
    {"choices", GameState::kChoicesOffset, [](SaveArchive& a, SavedGame& g) { g.choices.Serialise(a); }},
    {"windows", GameState::kCurrentWindowOffset, [](SaveArchive& a, SavedGame& g) { g.windows.Serialise(a); }},
    {"image layers and zoom views", GameState::kLayerCountOffset,
     [](SaveArchive& a, SavedGame& g) { g.scene.Serialise(a); }},
    {"sound channels", 0, [](SaveArchive& a, SavedGame& g) { g.sound.Serialise(a); }},
    {"weather", 0, [](SaveArchive& a, SavedGame& g) { g.SerialiseWeather(a); }},
    {"variables", 0, [](SaveArchive& a, SavedGame& g) { g.variables.Serialise(a); }},
    {"icons and movie", 0, [](SaveArchive& a, SavedGame& g) { g.SerialiseEnd(a); }},
};

/// The whole file, in either direction. \returns the part where reading stopped, or null.
const char* Serialise(SaveArchive& archive, Header& header, SavedGame& game) {
    header.Serialise(archive);
    if (!archive.Ok()) return "header";
    for (const Part& part : kParts) {
        VERIFY(part.offset == 0 || archive.Position() == part.offset);
        part.serialise(archive, game);
        if (!archive.Ok()) return part.name;
    }
    return nullptr;
}

}  // namespace

std::vector<uint8_t> GameState::MakeThumbnail(engine::CDirectDrawSurface* screen) {
    std::vector<uint8_t> out(kThumbnailSize, 0);
    if (!screen || !screen->HasSurface()) return out;
    const auto format = screen->GetFormat();
    const int w = screen->GetWidth(), h = screen->GetHeight();
    if (!format || w < kScreenW || h < kScreenH) return out;
    const int bpp = platform::BytesPerPixel(*format);
    for (int ty = 0; ty < kThumbnailHeight; ++ty) {
        const uint8_t* row = screen->GetRowAddress(ty * kScreenH / kThumbnailHeight);
        // Rows are stored bottom-up.
        uint8_t* dst = out.data() + static_cast<std::size_t>(kThumbnailHeight - 1 - ty) * kThumbnailWidth * 3;
        for (int tx = 0; tx < kThumbnailWidth; ++tx, dst += 3) {
            uint8_t r, g, b;
            platform::ReadRgb(*format, row + static_cast<std::ptrdiff_t>(tx * kScreenW / kThumbnailWidth) * bpp, r, g,
                              b);
            dst[0] = b, dst[1] = g, dst[2] = r;
        }
    }
    return out;
}

std::vector<uint8_t> GameState::MakeThumbnail(CGameMain& game) {
    engine::CDirectDrawSurface work;
    return MakeThumbnail(game.DrawSavePicture(work) ? &work : nullptr);
}

std::vector<uint8_t> GameState::Write(CGameMain& game, const uint8_t* thumbnail, const std::tm& when) {
    auto saved = std::make_unique<SavedGame>();
    game.SaveState(*saved);
    Header header;
    if (thumbnail) header.thumbnail.assign(thumbnail, thumbnail + kThumbnailSize);
    header.when = when;
    const MessageWindowsRecord& windows = saved->windows;
    const int current = windows.current >= 0 && windows.current < MessageWindows::kWindowCount ? windows.current : 0;
    header.summary = Summary(windows.pages[current]);

    std::vector<uint8_t> out;
    out.reserve(kLayerCountOffset + 4096);
    SaveArchive archive = SaveArchive::Writer(out);
    Serialise(archive, header, *saved);
    return out;
}

const char* GameState::Parse(const uint8_t* data, std::size_t size, SaveContents& contents) {
    auto saved = std::make_shared<SavedGame>();
    Header header;
    SaveArchive archive = SaveArchive::Reader(data, size);
    const char* part = Serialise(archive, header, *saved);
    contents.thumbnail = std::move(header.thumbnail);
    contents.when = header.when;
    contents.summary = std::move(header.summary);
    contents.game = std::move(saved);
    return part;
}

bool GameState::Read(CGameMain& game, const uint8_t* data, std::size_t size, const char* cp932_file) {
    auto saved = std::make_unique<SavedGame>();
    Header header;
    SaveArchive archive = SaveArchive::Reader(data, size);
    if (const char* part = Serialise(archive, header, *saved)) {
        LOG_WARN("save", "the save %s is refused: %s in its %s", platform::Cp932ToUtf8(cp932_file).c_str(),
                 archive.Failure(), part);
        return false;
    }
    game.RestoreState(*saved);
    // Once another save is loaded, the save of the last choice belongs to a game no longer played.
    PlayServices* services = game.GetLinks().services;
    if (services && !CScriptParser::EqualsNoCase(cp932_file, "save_sel.sav")) {
        if (const std::filesystem::path last_choice = services->PlayerPath("save\\save_sel.sav");
            !last_choice.empty()) {
            std::error_code ec;
            std::filesystem::remove(last_choice, ec);
        }
    }
    LOG_INFO("save", "loaded %s", platform::Cp932ToUtf8(cp932_file).c_str());
    return true;
}

namespace {

// A player file that failed: one line in the game error log ("[×]TEXT [file]") and, for what
// the player asked for, the same news in a message box.
void TellFailure(CGameMain& game, const char* log_utf8, const char* box_utf8, const char* cp932_file, bool box) {
    PlayServices* services = game.GetLinks().services;
    if (!services) return;
    services->ErrorLine(platform::Utf8ToCp932(log_utf8) + " [" + cp932_file + "]");
    if (box) services->TellPlayer(platform::Utf8ToCp932(box_utf8));
}

}  // namespace

int GameState::SaveFile(CGameMain& game, const std::filesystem::path& path, const char* cp932_file) {
    game.WriteSystemData();
    // The read flags go with every save, so a crash later loses no page read before it.
    if (ReadPages* read_pages = game.GetLinks().read_pages) read_pages->Write();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    const std::vector<uint8_t> thumbnail = MakeThumbnail(game);
    const std::vector<uint8_t> bytes = Write(game, thumbnail.data(), when);
    std::string error;
    if (!platform::ReplaceFile(path, bytes, error)) {
        LOG_WARN("save", "the save %s could not be written: %s", platform::Cp932ToUtf8(cp932_file).c_str(),
                 error.c_str());
        // The choice's own save is nobody's request: it is only logged.
        const bool asked = !CScriptParser::EqualsNoCase(cp932_file, "save_sel.sav");
        TellFailure(game, "[×]セーブデータを書き込めませんでした",
                    "セーブデータを書き込めませんでした。\nセーブフォルダとディスクの空きを確かめて下さい。",
                    cp932_file, asked);
        return 0;
    }
    LOG_INFO("save", "saved %s", platform::Cp932ToUtf8(cp932_file).c_str());
    return 1;
}

int GameState::LoadFile(CGameMain& game, const std::filesystem::path& path, const char* cp932_file) {
    std::vector<uint8_t> bytes;
    const platform::FileError error = platform::ReadRegularFile(path, kMaxFileSize, bytes);
    if (error == platform::FileError::Missing) {
        LOG_WARN("save", "the save %s does not exist", platform::Cp932ToUtf8(cp932_file).c_str());
        return 0;
    }
    if (error != platform::FileError::None) {
        LOG_WARN("save", "the save %s is refused: it %s", platform::Cp932ToUtf8(cp932_file).c_str(),
                 platform::DescribeFileError(error, path, kMaxFileSize).c_str());
        TellFailure(game, "[×]セーブデータを読み込めませんでした", "セーブデータを読み込めませんでした。", cp932_file,
                    true);
        return 0;
    }
    if (!Read(game, bytes.data(), bytes.size(), cp932_file)) {
        TellFailure(game, "[×]セーブデータが壊れているため読み込めませんでした",
                    "セーブデータが壊れているため、ロードできません。", cp932_file, true);
        return 0;
    }
    return 1;
}

}  // namespace game
