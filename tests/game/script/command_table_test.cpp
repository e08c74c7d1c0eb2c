// The command table's code column against what each handler returns: every row that says its
// command always gives one step code is run on a range of tags, in a game with message windows
// wired as the application wires them and in one without, and must give that code each time.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/surface_registry.h"
#include "engine/input/clock.h"
#include "engine/input/mouse.h"
#include "engine/platform/headless/virtual_clock.h"
#include "game/app/message_wiring.h"
#include "game/message/message_test_support.h"
#include "support/fake_play.h"
#include "support/test_support.h"

namespace game {

void PrintTo(StepCode code, std::ostream* os) { *os << "StepCode " << static_cast<int>(code); }

namespace {

using engine::PixelFormatCode;

// Tags that reach the handlers' different paths: no arguments, a valid and a missing slot,
// keywords, switches, waits, files and a transition that starts.
const char* const kArguments[] = {
    "",
    " 0",
    " -1",
    " ALL",
    " 1, 30, ON, ON, ON, ON, ON",
    " 9, 0, 0, 0, ON",
    " 0, 15, DstPos, 1, 1, ON",
    " x.txt, lab, 1, 2, 3, 4",
    " Cross, 1000",
    " OFF",
    " logo.mpg",  // a movie of the sample game, which plays
};

class CommandTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetClock(&clock);
        engine::SetProcessMouse(&mouse);
        SetTaskContext({&tasks, &listeners});
        engine::SurfaceRegistry::SetPixelFormatCode(PixelFormatCode::Argb8888);
        renderer.Init(&fonts);
        pictures.files["main_sys01.bmp"] = message_testing::SolidBmp(600, 120, 0x101010);
        files["variable.csv"] = "type,name,init,min,max\r\nINT,g_scene_mode,0,0,1\r\n";
        files["main.txt"] = "[lab]text\r\n";
        files["x.txt"] = "[lab]other\r\n";
        back.Create(800, 600, engine::kDdsCapsSystemMemory, PixelFormatCode::Argb8888);
        MovieServices s;
        s.game_folder = testing_support::BuildDir() / "demo";
        s.clock = &clock;
        movie.SetServices(std::move(s));
    }
    void TearDown() override {
        tasks.RemoveAll();
        SetTaskContext({});
        engine::SetProcessMouse(nullptr);
        engine::SetClock(nullptr);
    }

    // A new game, with or without message windows.
    std::unique_ptr<CGameMain> Start(bool with_windows) {
        tasks.RemoveAll();
        play.back_buffer = &back;
        auto gm = std::make_unique<CGameMain>(vars, with_windows ? pages.Over(play.Links()) : play.Links());
        gm->SetMoviePlayer(&movie);
        if (with_windows) {
            MessageServices s;
            s.read = play.Reader();
            WireMessageWindows(*gm, windows, display, s);
        }
        gm->StartGame("main.txt", nullptr);
        return gm;
    }

    // The codes of a command over the tags of kArguments in one game, with a text choice added
    // after each (so that a choice may start).
    std::vector<StepCode> Codes(const char* name, bool with_windows) {
        std::unique_ptr<CGameMain> gm = Start(with_windows);
        std::vector<StepCode> codes;
        for (const char* args : kArguments) {
            codes.push_back(gm->ExecuteTag((std::string("<") + name + args + ">").c_str()));
            gm->ExecuteTag("<SltAdd 0, lab, yes>");
        }
        gm->EndGame();
        return codes;
    }

    platform::headless::VirtualClock clock;
    engine::CMouse mouse;
    engine::CTaskManager tasks;
    engine::ListenerList listeners;
    message_testing::PictureFiles pictures;
    message_testing::BlockFonts fonts;
    CTextRenderer renderer;
    CMessageText text{renderer};
    MessageWindows windows{text};
    CDrawMessage display{windows};
    WindowPages pages{windows};
    testing_support::FakePlay play;
    CVariableStore vars;
    engine::CDirectDrawSurface back;
    std::map<std::string, std::string>& files = play.files;  // the fake's, under the cases' name
    CMovieDxShow movie;
};

TEST_F(CommandTableTest, EveryFixedCodeIsWhatTheHandlerReturns) {
    const CommandEntry* table = GetCommandTable();
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        const CommandEntry& row = table[i];
        SCOPED_TRACE(row.name);
        // A command that is not wired yet has nothing to decide with: its row says its code.
        if (!row.handler) {
            EXPECT_TRUE(row.code.has_value());
            continue;
        }
        if (!row.code) continue;
        for (bool with_windows : {false, true}) {
            const std::vector<StepCode> codes = Codes(row.name, with_windows);
            for (std::size_t k = 0; k < codes.size(); ++k) {
                SCOPED_TRACE(std::string(kArguments[k]) + (with_windows ? " with windows" : " without windows"));
                EXPECT_EQ(codes[k], *row.code);
            }
        }
    }
}

TEST_F(CommandTableTest, ADecidedCodeDependsOnTheTag) {
    // The rows marked kDecided give more than one code over the same tags, so a handler that
    // always gives one code has that code in its row instead.
    const CommandEntry* table = GetCommandTable();
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        const CommandEntry& row = table[i];
        if (!row.handler || row.code) continue;
        SCOPED_TRACE(row.name);
        const std::vector<StepCode> codes = Codes(row.name, true);
        EXPECT_GE(std::set<StepCode>(codes.begin(), codes.end()).size(), 2u);
    }
}

}  // namespace
}  // namespace game
