// Where the screenshot key puts its pictures.
#include "game/app/player_keys.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Runs user-dirs text and a home folder, both given by the test, through
// PicturesFolderFromUserDirs and compares the folder it returns, or the lack of one.
TEST(PicturesFolder, IsReadFromTheDesktopsUserDirsFile) {
    struct Case {
        const char* text;
        // Holds nullopt where the text yields no usable pictures folder.
        std::optional<fs::path> folder;
    };
    const fs::path home = "/home/player";
    // The accepted rows also fix that leading blanks and a missing final line break do no harm,
    // and that of two assignments the later one wins, so a then b gives /home/player/b.
    const Case cases[] = {
        {"# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         fs::path("/home/player/Bilder")},
        {"XDG_PICTURES_DIR=\"/srv/shots\"\n", fs::path("/srv/shots")},
        {"  XDG_PICTURES_DIR=\"$HOME/写真\"", fs::path("/home/player/写真")},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", fs::path("/home/player/b")},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", std::nullopt},  // switched off: the home folder itself
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},      // relative: not allowed
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", std::nullopt},  // no closing quote
        {"#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", std::nullopt},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game::PicturesFolderFromUserDirs(c.text, home), c.folder);
    }
    // With an empty home there is nothing to put in place of $HOME, so the result is no folder
    // rather than /Pictures.
    EXPECT_EQ(game::PicturesFolderFromUserDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""), std::nullopt);
}

}  // namespace
