// The player's view of the fonts: which installed face stands for each face name of the
// game's platform (`lumo --list-fonts`), and what to install when no Japanese face is there.
#pragma once
#include <string>

namespace game {

/// The lines `lumo --list-fonts` prints (UTF-8): one per Windows face name, with the face that
/// stands for it, its file and whether it covers Japanese; then, when a stand-in is missing,
/// which packages to install. Scans the installed fonts.
std::string FontListText();

/// What the player is told when no Japanese face is installed, in Japanese and English (UTF-8):
/// no text can be shown, and the packages that bring the stand-ins.
std::string NoJapaneseFontText();

}  // namespace game
