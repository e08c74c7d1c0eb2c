// The build tree installed into a folder of its own: the program and its tools, the menu entry
// that starts the program with its icon, and the manual page, which holds every option and exit
// code of `lumo --help` (the page is made from that text). Also `lumo --list-fonts`, and what
// the player is told when no Japanese face is installed.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The entry of a help line ("  --capture N:FILE.png  text" -> "--capture N:FILE.png") as the
// manual page writes it: minus signs escaped.
std::string ManEntry(const std::string& entry) {
    std::string out;
    for (char c : entry) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

TEST(DesktopIntegration, InstallPutsTheProgramItsMenuEntryIconAndManualPageInPlace) {
    const fs::path prefix = ScratchDir("install_prefix");
    ProgramRun install;
    install.args = {LUMO_CMAKE_COMMAND, "--install", BuildDir().string(), "--prefix", prefix.string()};
    const ProgramResult installed = RunProgram(install);
    ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;

    for (const char* program : {"bin/lumo", "bin/lumo-arc", "bin/lumo-save"}) {
        SCOPED_TRACE(program);
        EXPECT_EQ(fs::status(prefix / program).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    }
    const std::string desktop = "\n" + ReadFile(prefix / "share/applications/lumo.desktop");
    ASSERT_GT(desktop.size(), 1u);
    for (const char* line : {"[Desktop Entry]", "Type=Application", "Exec=lumo %f", "Icon=lumo", "Terminal=false"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(desktop.find(std::string("\n") + line + "\n"), std::string::npos);
    }
    EXPECT_TRUE(std::regex_search(desktop, std::regex("\nCategories=([^\n]*;)?Game;")));
    // The icon the entry names, where the icon theme looks for it.
    const std::string icon = ReadFile(prefix / "share/icons/hicolor/scalable/apps/lumo.svg");
    EXPECT_NE(icon.find("<svg"), std::string::npos);
    EXPECT_NE(icon.find("</svg>"), std::string::npos);

    const std::string man = ReadFile(prefix / "share/man/man6/lumo.6");
    ASSERT_NE(man.find(".TH LUMO 6"), std::string::npos) << man;
    ProgramRun help;
    help.args = {(prefix / "bin/lumo").string(), "--help"};
    const ProgramResult h = RunProgram(help);
    ASSERT_EQ(h.exit_code, 0);
    int entries = 0;
    const std::regex entry("^  ([^ ]+( [^ ]+)*)  +.*$");
    for (const std::string& line : Lines(h.out)) {
        std::smatch m;
        if (!std::regex_match(line, m, entry)) continue;
        SCOPED_TRACE(line);
        ++entries;
        EXPECT_NE(man.find(".TP\n.B " + ManEntry(m[1]) + "\n"), std::string::npos);
    }
    EXPECT_GT(entries, 20);  // every option and every exit code
    EXPECT_NE(man.find(".SH EXIT STATUS"), std::string::npos);

    // Started from the menu (no folder, the home folder holds no game), the installed program
    // plays the sample game installed with it; a folder given that holds no game still says so.
    const fs::path home = ScratchDir("install_home");
    ProgramRun menu;
    menu.args = {(prefix / "bin/lumo").string(), "--headless", "--frames", "5"};
    menu.working_dir = home;
    menu.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    menu.set_env = {{"XDG_DATA_HOME", (home / "data").string()}};
    const ProgramResult played = RunProgram(menu);
    EXPECT_EQ(played.exit_code, 0) << played.err;
    EXPECT_NE(played.err.find("playing the sample game in " + (prefix / "share/lumo/demo").string()), std::string::npos)
        << played.err;
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/lumo/demo/movie/logo.mpg"));
    menu.args.push_back(home.string());
    EXPECT_EQ(RunProgram(menu).exit_code, 3);
}

TEST(ListFonts, NamesTheFaceForEachWindowsNameOrWhatToInstall) {
    ProgramRun run;
    run.args = {LumoProgram().string(), "--list-fonts"};
    const ProgramResult r = RunProgram(run);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    for (const char* name : {"ＭＳ ゴシック", "ＭＳ Ｐ明朝", "MS Gothic", "MS UI Gothic"})
        EXPECT_NE(r.out.find(std::string("\n  ") + name + " "), std::string::npos) << name << "\n" << r.out;
    if (r.out.find("IPAGothic  /") != std::string::npos) {
        EXPECT_NE(r.out.find("(Japanese)"), std::string::npos) << r.out;
    }

    // Without any face (a fontconfig that knows no folder): every name has none, and the player
    // is told what to install, here and in the game's first box.
    const fs::path dir = CopyOfDemo("no_fonts");
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << (dir / "cache").string()
                                      << "</cachedir></fontconfig>\n";
    run.set_env = {{"FONTCONFIG_FILE", (dir / "fonts.conf").string()}, {"XDG_RUNTIME_DIR", (dir / "run").string()}};
    const ProgramResult none = RunProgram(run);
    ASSERT_EQ(none.exit_code, 0) << none.err;
    EXPECT_NE(none.out.find("ＭＳ ゴシック"), std::string::npos);
    EXPECT_EQ(none.out.find("(Japanese)"), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("Install the packages fonts-ipafont-gothic and fonts-ipafont-mincho"), std::string::npos)
        << none.out;
    run.args = {LumoProgram().string(), "--headless", "--new-game", "--frames", "5", dir.string()};
    const ProgramResult game = RunProgram(run);
    EXPECT_NE(game.err.find("message box [ERROR] 日本語のフォントが見つかりません"), std::string::npos) << game.err;
    EXPECT_NE(game.err.find("fonts-ipafont-gothic"), std::string::npos) << game.err;
}

}  // namespace
