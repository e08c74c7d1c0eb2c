// Builds the sample game's five archives from its sources in demo/: text files (scripts,
// CSV lists, .lib tables) are kept there as UTF-8 with LF line ends and become Shift-JIS
// with CR LF; .lib tables are then scrambled; every other file is packed as it is; the
// generated assets are added to their slots.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo_builder {

/// UTF-8 text with LF (or CR LF) line ends as Shift-JIS with CR LF. The forms that editors
/// type for some Shift-JIS characters (U+301C wave dash, U+2212 minus, U+2014 dash, U+2016
/// double bar, U+00A2 cent, U+00A3 pound, U+00AC not) become the ones CP932 holds. Nothing
/// when the text is not valid UTF-8 or holds a character that Shift-JIS lacks; `error` then
/// says where.
std::optional<std::string> ToGameText(std::string_view utf8, std::string& error);

/// The tags of a script (Shift-JIS, as the game reads it) whose names the game's command table
/// lacks, each as "line N: <Name>", in the order they stand; comments are skipped as the game
/// skips them.
std::vector<std::string> FindUnknownTags(std::string_view cp932_script);

/// True for the extensions converted as text: txt, csv and lib, in any case.
bool IsTextFile(const std::filesystem::path& file);

/// Packs demo/<slot folder>/ (msg, gra, snd, dat, system) into out_dir/<slot file>.
/// A missing folder gives an archive of the generated assets only. \returns 0 on success,
/// 1 after printing the problem.
int BuildDemo(const std::filesystem::path& source_dir, const std::filesystem::path& out_dir);

}  // namespace demo_builder
