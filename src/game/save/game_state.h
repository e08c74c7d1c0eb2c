// The save files of a game in progress: a picture and time the save screen shows, a summary
// of the current page, then the parts of the game (the interpreter's script position, the
// choices, the windows with their text, the image layers and zoom views, the sound channels,
// the weather, the variables, the icons and movie), each laid out by its owner. Files go
// through the save folder under the installation folder ("save\\save1.sav",
// "save\\saveq.sav", "save\\save_sel.sav").
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class CDirectDrawSurface;
}

namespace game {

class CGameMain;
struct SavedGame;

/// A save file read whole without a game to rebuild: what the save screen and the save inspector
/// show of it.
struct SaveContents {
    std::vector<uint8_t> thumbnail;   ///< 128 x 96, rows of blue, green, red, bottom-up
    std::tm when{};                   ///< the local time of the save
    std::string summary;              ///< the page under the picture (CP932)
    std::shared_ptr<SavedGame> game;  ///< every part after the header
};

class GameState {
public:
    // The fixed start of every save file: up to the image layers each field has its place.
    static constexpr std::size_t kThumbnailOffset = 0;
    static constexpr int kThumbnailWidth = 128, kThumbnailHeight = 96;
    static constexpr std::size_t kThumbnailSize = 128 * 96 * 3;  // rows of blue, green, red, bottom-up
    static constexpr std::size_t kTimeOffset = 36864;            // nine ints of the local time
    static constexpr std::size_t kSummaryOffset = 36900;
    static constexpr std::size_t kSummarySize = 400;
    static constexpr std::size_t kScriptOffset = 37300;
    static constexpr std::size_t kTitleOffset = 37332;
    static constexpr std::size_t kTarotOffset = 37396;
    static constexpr std::size_t kPositionOffset = 37400;
    static constexpr std::size_t kReturnsOffset = 37412;
    static constexpr std::size_t kChoicesOffset = 41016;
    static constexpr std::size_t kMaskOffset = 41884;
    static constexpr std::size_t kSpecialOffset = 43320;
    static constexpr std::size_t kCurrentWindowOffset = 43332;
    static constexpr std::size_t kWindowsOffset = 43336;
    static constexpr std::size_t kChoicePageOffset = 107116;
    static constexpr std::size_t kLayerCountOffset = 128376;
    /// Larger files are not save files of this game (the layers alone stay under a megabyte).
    static constexpr std::uintmax_t kMaxFileSize = 64u << 20;

    /// The whole snapshot. `thumbnail` holds kThumbnailSize bytes, or null for a black picture.
    static std::vector<uint8_t> Write(CGameMain& game, const uint8_t* thumbnail, const std::tm& when);
    /// Checks the whole snapshot first; a short or damaged one is refused with a log line and
    /// nothing of the game changes. Otherwise the game is reset and rebuilt from it.
    /// `cp932_file` is the file's name in the save folder ("save_sel.sav" keeps that file).
    /// \returns true when the game was rebuilt.
    static bool Read(CGameMain& game, const uint8_t* data, std::size_t size, const char* cp932_file);

    /// Reads and checks a whole save without rebuilding anything. \returns the part where it
    /// stopped (and `contents` as far as it got), or null when the whole file was read.
    static const char* Parse(const uint8_t* data, std::size_t size, SaveContents& contents);

    /// The 128 x 96 picture of an 800 x 600 screen, each pixel the one its cell starts at.
    /// A missing or unreadable surface gives a black picture.
    static std::vector<uint8_t> MakeThumbnail(engine::CDirectDrawSurface* screen);

    /// The 128 x 96 picture of the game as a save shows it (CGameMain::DrawSavePicture);
    /// black while the game has no scene surface.
    static std::vector<uint8_t> MakeThumbnail(CGameMain& game);

    /// SaveGame's file part: the system data file, the snapshot with the game's picture at the
    /// local time now, written to a temporary file beside `path` and renamed over it (the
    /// folder is made when missing). \returns 1, or 0 when the file could not be written.
    static int SaveFile(CGameMain& game, const std::filesystem::path& path, const char* cp932_file);
    /// LoadGame's file part: reads the file whole and rebuilds the game from it. \returns 1, or
    /// 0 when it is missing, too large or refused.
    static int LoadFile(CGameMain& game, const std::filesystem::path& path, const char* cp932_file);
};

}  // namespace game
