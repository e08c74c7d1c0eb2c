// The game state snapshot: fields at their fixed places, a game carried through a save into a
// fresh interpreter, and damaged files refused without touching the game.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/input/clock.h"
#include "engine/platform/cp932.h"
#include "engine/platform/headless/virtual_clock.h"
#include "game/save/game_state.h"
#include "game/script/game_main.h"
#include "support/fake_play.h"
#include "support/test_support.h"

namespace {

using namespace game;

const char kVariables[] = "type,name,init,min,max\r\nINT,flag,0,0,9\r\nINT,g_scene_mode,0,0,1\r\n";
const char kMain[] =
    "<SceneSet Ch1><Mov flag,7><ImageCreate 3><ImagePos 1, 10, 20><SoundLoad 0, bgm.ogg>"
    "<JumpR sub.txt, entry>\r\n";
const char kSub[] = "[entry]<SltAdd 1, go, Pick><SltRun>[go]After<KW>\r\n";

int32_t IntAt(const std::vector<uint8_t>& b, std::size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
std::string TextAt(const std::vector<uint8_t>& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at));
}

/// One interpreter with its own variables and scripts, and the player's files in `folder` (none
/// when it is empty). What it tells the player and the error log is kept in UTF-8; its save
/// screen is `save_screen`, a task it hands over to (none while null).
struct Game {
    struct Play final : testing_support::FakePlay {
        explicit Play(Game& g) : game(g) {}
        void ErrorLine(const std::string& line) override { errors.push_back(platform::Cp932ToUtf8(line)); }
        void TellPlayer(const std::string& text) override { boxes.push_back(platform::Cp932ToUtf8(text)); }
        void OpenSaveScreen() override {
            if (CGameTask* screen = game.save_screen) game.gm.HandOver(*screen, [screen] { screen->Start(); });
        }
        Game& game;
    };
    explicit Game(const std::map<std::string, std::string>& scripts, std::filesystem::path folder = {}) : play(*this) {
        play.files = scripts;
        play.player_folder = std::move(folder);
    }
    Play play;
    CVariableStore vars;
    CGameMain gm{vars, play.Links()};
    CGameTask* save_screen = nullptr;
    // The fake's records under the names the cases use.
    std::vector<std::string>& errors = play.errors;  // UTF-8
    std::vector<std::string>& boxes = play.boxes;    // UTF-8
    int& read_flag_writes = play.read_flag_writes;
};

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetClock(&clock);
        SetTaskContext({&tasks, &listeners});
        scripts = {{"variable.csv", kVariables}, {"main.txt", kMain}, {"sub.txt", kSub}, {"other.txt", "x<KW>\r\n"}};
    }
    void TearDown() override {
        tasks.RemoveAll();
        SetTaskContext({});
        engine::SetClock(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            tasks.RunPass(0);
            tasks.RunPass(1);
            clock.sleep_ms(33);
        }
    }
    platform::headless::VirtualClock clock;
    engine::CTaskManager tasks;
    engine::ListenerList listeners;
    std::map<std::string, std::string> scripts;
};

TEST_F(GameStateTest, FieldsLieAtTheirPlaces) {
    Game a(scripts);
    a.gm.StartGame("main.txt", nullptr);
    Frames(2);
    ASSERT_TRUE(a.gm.IsChoiceActive());
    std::tm when{};
    when.tm_sec = 5;
    when.tm_year = 124;
    when.tm_isdst = 1;
    std::vector<uint8_t> thumb(GameState::kThumbnailSize, 0x11);
    const std::vector<uint8_t> b = GameState::Write(a.gm, thumb.data(), when);

    EXPECT_EQ(b[0], 0x11);
    EXPECT_EQ(b[36863], 0x11);
    EXPECT_EQ(IntAt(b, 36864), 5);
    EXPECT_EQ(IntAt(b, 36864 + 5 * 4), 124);
    EXPECT_EQ(IntAt(b, 36864 + 8 * 4), 1);
    EXPECT_EQ(TextAt(b, 37300), "sub.txt");
    EXPECT_EQ(TextAt(b, 37332), "Ch1");
    // The read position lies behind <SltRun>: "[entry]" (7) + the SltAdd tag (20) + "<SltRun>" (8).
    EXPECT_EQ(IntAt(b, 37400), 35);
    EXPECT_EQ(IntAt(b, 37404), 0);
    EXPECT_EQ(IntAt(b, 37412), 1);                                         // one return
    EXPECT_EQ(IntAt(b, 37416), static_cast<int>(std::strlen(kMain)) - 2);  // back behind the JumpR
    EXPECT_EQ(TextAt(b, 37416 + 400), "main.txt");
    EXPECT_EQ(IntAt(b, 41016), 1);            // choice active
    EXPECT_EQ(IntAt(b, 41016 + 8 + 172), 1);  // entry 1 used
    EXPECT_EQ(TextAt(b, 41016 + 8 + 172 + 12), "Pick");
    EXPECT_EQ(TextAt(b, 41016 + 8 + 172 + 108), "go");
    EXPECT_EQ(IntAt(b, 43332), 0);   // current window
    EXPECT_EQ(IntAt(b, 128376), 3);  // layers
    const std::size_t layer1 = 128380 + 876;
    EXPECT_EQ(IntAt(b, layer1 + 520), 100);  // rate
    EXPECT_EQ(IntAt(b, layer1 + 824), 10);   // x
    EXPECT_EQ(IntAt(b, layer1 + 828), 20);   // y
    EXPECT_EQ(IntAt(b, layer1 + 832), 1);    // priority
    const std::size_t zooms = 128380 + 3 * 876;
    EXPECT_EQ(IntAt(b, zooms), 5);
    const std::size_t sounds = zooms + 4 + 5 * 328;
    EXPECT_EQ(IntAt(b, sounds), 10);
    EXPECT_EQ(TextAt(b, sounds + 4), "bgm.ogg");
    const std::size_t weather = sounds + 4 + 640;
    EXPECT_EQ(IntAt(b, weather + 4), 100);  // rain power of a new game
    const std::size_t variables = weather + 60 + 260;
    EXPECT_EQ(IntAt(b, variables), 2);
    EXPECT_EQ(IntAt(b, variables + 4), 0);
    EXPECT_EQ(TextAt(b, variables + 8 + 4), "flag");
    EXPECT_EQ(IntAt(b, variables + 8 + 36), 7);
    const std::size_t tail = variables + 8 + 2 * 48;
    EXPECT_EQ(IntAt(b, tail), 1);      // icons on
    EXPECT_EQ(IntAt(b, tail + 4), 0);  // not from SaveRun
    EXPECT_EQ(b.size(), tail + 8 + 72);
}

TEST_F(GameStateTest, AGameComesBackInAFreshInterpreter) {
    Game a(scripts);
    a.gm.StartGame("main.txt", nullptr);
    Frames(2);
    const std::vector<uint8_t> b = GameState::Write(a.gm, nullptr, std::tm{});

    Game fresh(scripts);
    fresh.gm.StartGame("other.txt", nullptr);
    Frames(2);
    ASSERT_TRUE(fresh.gm.IsKeyWaiting());
    ASSERT_TRUE(GameState::Read(fresh.gm, b.data(), b.size(), "save1.sav"));
    CGameMain& g = fresh.gm;
    EXPECT_STREQ(g.GetScript().name(), "sub.txt");
    EXPECT_EQ(g.GetScript().position(), a.gm.GetScript().position());
    EXPECT_EQ(g.GetScript().returns().top, 1);
    EXPECT_STREQ(g.GetScript().returns().scriptName[0], "main.txt");
    EXPECT_STREQ(g.GetSceneTitle(), "Ch1");
    EXPECT_EQ(fresh.vars.GetInt("flag"), 7);
    ASSERT_EQ(g.GetLayerCount(), 3);
    EXPECT_EQ(g.GetScene().Images().At(1)->x, 10);
    EXPECT_EQ(g.GetScene().Images().At(1)->y, 20);
    EXPECT_STREQ(g.GetSoundChannels().Records()[0].name, "bgm.ogg");
    // A game saved at a choice shows it again and does not wait for a click first.
    EXPECT_TRUE(g.IsChoiceActive());
    EXPECT_FALSE(g.IsKeyWaiting());
    EXPECT_STREQ(g.GetChoices().Entry(1).label, "go");

    // Taking the restored choice runs on from its target.
    g.GetChoices().SetHovered(1);
    g.SetClickState(ClickState::Pending);
    Frames(2);
    EXPECT_FALSE(g.IsChoiceActive());
    EXPECT_TRUE(g.IsKeyWaiting());
}

TEST_F(GameStateTest, DamagedSavesAreRefusedAndTheGameStays) {
    Game a(scripts);
    a.gm.StartGame("main.txt", nullptr);
    Frames(2);
    const std::vector<uint8_t> good = GameState::Write(a.gm, nullptr, std::tm{});

    Game g(scripts);
    g.gm.StartGame("other.txt", nullptr);
    Frames(2);
    const int position = g.gm.GetScript().position();

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto with_int = [&good](std::size_t at, int32_t v) {
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    const std::size_t variables = 128380 + 3 * 876 + 4 + 5 * 328 + 4 + 640 + 60 + 260;
    std::vector<Case> cases = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 37300)},
        {"cut in the windows", std::vector<uint8_t>(good.begin(), good.begin() + 60000)},
        {"cut in the layers", std::vector<uint8_t>(good.begin(), good.begin() + 128380 + 876)},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"layer count beyond the file", with_int(128376, 1000)},
        {"negative layer count", with_int(128376, -1)},
        {"too many sound channels", with_int(128380 + 3 * 876 + 4 + 5 * 328, 11)},
        {"huge variable count", with_int(variables, 0x7fffffff)},
        {"negative string count", with_int(variables + 4, -5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(GameState::Read(g.gm, c.bytes.data(), c.bytes.size(), "save1.sav"));
        EXPECT_STREQ(g.gm.GetScript().name(), "other.txt");
        EXPECT_EQ(g.gm.GetScript().position(), position);
        EXPECT_EQ(g.vars.GetInt("flag"), 0);
        EXPECT_TRUE(g.gm.IsKeyWaiting());
    }
    // Nonsense inside the fields is cut to size: an unterminated script name still loads.
    std::vector<uint8_t> noisy = good;
    std::memset(noisy.data() + 37300, 'a', 32);
    EXPECT_TRUE(GameState::Read(g.gm, noisy.data(), noisy.size(), "save1.sav"));
    EXPECT_EQ(std::strlen(g.gm.GetScript().name()), 31u);
}

TEST_F(GameStateTest, TheSaveRunFlagLastsAsLongAsTheScreenItOpened) {
    scripts["main.txt"] = "<SaveRun>Page<KW>Next<KW>\r\n";
    // The save screen: a task the interpreter hands over to, closed by the test.
    class Screen final : public CGameTask {
    public:
        Screen() : CGameTask("Screen", "Screen::save") {}
    } screen;
    Game a(scripts);
    a.save_screen = &screen;
    a.gm.StartGame("main.txt", nullptr);
    Frames(2);
    ASSERT_TRUE(screen.IsRunning());
    EXPECT_TRUE(a.gm.IsSaveFromScript());
    const std::vector<uint8_t> from_screen = GameState::Write(a.gm, nullptr, std::tm{});
    screen.Finish();
    EXPECT_FALSE(a.gm.IsSaveFromScript());
    Frames(2);
    ASSERT_TRUE(a.gm.IsKeyWaiting());
    const std::vector<uint8_t> quick = GameState::Write(a.gm, nullptr, std::tm{});

    // A save from the screen goes on after the tag once loaded; a later one waits for its
    // click. Neither leaves the flag behind: no screen of SaveRun is open here.
    Game b(scripts);
    b.gm.StartGame("other.txt", nullptr);
    Frames(2);
    struct Load {
        const char* name;
        const std::vector<uint8_t>& bytes;
        bool waits;
    };
    const Load loads[] = {{"saved from the screen", from_screen, false}, {"quick-saved later", quick, true}};
    for (const Load& l : loads) {
        SCOPED_TRACE(l.name);
        ASSERT_TRUE(GameState::Read(b.gm, l.bytes.data(), l.bytes.size(), "saveq.sav"));
        EXPECT_EQ(b.gm.IsKeyWaiting(), l.waits);
        EXPECT_FALSE(b.gm.IsSaveFromScript());
    }
    // Loaded while a save screen shows, it stays until that screen closes.
    b.gm.HandOver(screen, [&] { screen.Start(); });
    ASSERT_TRUE(GameState::Read(b.gm, from_screen.data(), from_screen.size(), "save1.sav"));
    EXPECT_TRUE(b.gm.IsSaveFromScript());
    screen.Finish();
    EXPECT_FALSE(b.gm.IsSaveFromScript());
    tasks.SweepKilled();

    // A new game clears it, and a SaveRun whose screen never opened leaves nothing to close.
    a.gm.ResetGame("main.txt");
    a.gm.StepScript();
    ASSERT_TRUE(screen.IsRunning());
    ASSERT_TRUE(a.gm.IsSaveFromScript());
    a.gm.ResetGame("main.txt");
    EXPECT_FALSE(a.gm.IsSaveFromScript());
    screen.Finish();
    Game c(scripts);
    c.gm.StartGame("main.txt", nullptr);
    Frames(2);
    EXPECT_TRUE(c.gm.IsKeyWaiting());
    EXPECT_FALSE(c.gm.IsSaveFromScript());
}

TEST_F(GameStateTest, FilesGoThroughTheSaveFolder) {
    const std::filesystem::path dir = testing_support::ScratchDir("game_state_files");
    Game a(scripts, dir);
    a.gm.StartGame("main.txt", nullptr);
    Frames(2);
    // The choice saved itself into "save_sel.sav" when it appeared (once the hook is wired).
    const std::filesystem::path quick = dir / "save" / "saveq.sav";
    ASSERT_EQ(GameState::SaveFile(a.gm, quick, "saveq.sav"), 1);
    EXPECT_TRUE(std::filesystem::exists(quick));
    EXPECT_FALSE(std::filesystem::exists(dir / "save" / "saveq.sav.tmp"));

    // Loading any save but the choice save removes the choice save.
    std::ofstream(dir / "save" / "save_sel.sav") << "x";
    Game b(scripts, dir);
    b.gm.StartGame("other.txt", nullptr);
    EXPECT_EQ(GameState::LoadFile(b.gm, quick, "saveq.sav"), 1);
    EXPECT_STREQ(b.gm.GetScript().name(), "sub.txt");
    EXPECT_FALSE(std::filesystem::exists(dir / "save" / "save_sel.sav"));
    EXPECT_EQ(GameState::LoadFile(b.gm, dir / "save" / "missing.sav", "missing.sav"), 0);
}

TEST_F(GameStateTest, EverySaveTakesTheReadFlagsAlong) {
    const std::filesystem::path dir = testing_support::ScratchDir("game_state_read_flags");
    Game a(scripts, dir);
    a.gm.StartGame("other.txt", nullptr);
    ASSERT_EQ(GameState::SaveFile(a.gm, dir / "save" / "save3.sav", "save3.sav"), 1);
    EXPECT_EQ(a.read_flag_writes, 1);
}

// Failures of the player's own files reach the game error log, and a box tells the player
// when it was the player who asked.
TEST_F(GameStateTest, FailedSavesAndLoadsAreToldToThePlayer) {
    const std::filesystem::path dir = testing_support::ScratchDir("game_state_failures");
    Game a(scripts, dir);
    a.gm.StartGame("main.txt", nullptr);
    Frames(2);
    a.errors.clear();  // the choice could save itself; only what follows counts
    a.boxes.clear();
    std::ofstream(dir / "save") << "a file where the save folder should be";
    EXPECT_EQ(GameState::SaveFile(a.gm, dir / "save" / "saveq.sav", "saveq.sav"), 0);
    ASSERT_EQ(a.errors.size(), 1u);
    EXPECT_EQ(a.errors[0], "[×]セーブデータを書き込めませんでした [saveq.sav]");
    EXPECT_EQ(a.boxes.size(), 1u);
    EXPECT_EQ(GameState::SaveFile(a.gm, dir / "save" / "save_sel.sav", "save_sel.sav"), 0);
    EXPECT_EQ(a.errors.size(), 2u);
    EXPECT_EQ(a.boxes.size(), 1u);  // the choice's own save: nobody asked

    const std::filesystem::path saves = testing_support::ScratchDir("game_state_failures_saves");
    std::ofstream(saves / "damaged.sav") << "not a save";
    std::filesystem::create_directories(saves / "folder.sav");
    struct Case {
        const char* file;
        const char* line;  // empty: nothing logged
    };
    const Case cases[] = {
        {"damaged.sav", "[×]セーブデータが壊れているため読み込めませんでした [damaged.sav]"},
        {"folder.sav", "[×]セーブデータを読み込めませんでした [folder.sav]"},
        {"missing.sav", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Game g(scripts, dir);
        g.gm.StartGame("other.txt", nullptr);
        g.errors.clear();
        EXPECT_EQ(GameState::LoadFile(g.gm, saves / c.file, c.file), 0);
        EXPECT_STREQ(g.gm.GetScript().name(), "other.txt");
        EXPECT_EQ(g.errors, c.line[0] ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        EXPECT_EQ(g.boxes.size(), c.line[0] ? 1u : 0u);
    }
}

TEST_F(GameStateTest, ADamagedOptionFileIsLoggedOnceAndTheSettingsStay) {
    const std::filesystem::path dir = testing_support::ScratchDir("game_state_option_damaged");
    std::filesystem::create_directories(dir / "sys" / "option.dat");  // a folder in its place
    Game a(scripts, dir);
    a.gm.GetOptions()[kOptTextSpeed] = 4;
    a.gm.LoadVariablesAndSettings();
    a.gm.StartGame("other.txt", nullptr);  // reads the file again
    EXPECT_EQ(a.gm.GetOptions()[kOptTextSpeed], 4);
    EXPECT_EQ(a.errors,
              (std::vector<std::string>{"[×]設定データが読めないため、初期設定で始めます [sys\\option.dat]"}));
    EXPECT_TRUE(a.boxes.empty());
}

// A run without the variable list has an empty store: the global variables in "option.dat"
// must come through it as they were.
TEST_F(GameStateTest, GlobalsSurviveARunWithoutTheVariableList) {
    const std::filesystem::path dir = testing_support::ScratchDir("game_state_no_variables");
    scripts["variable.csv"] = "type,name,init,min,max\r\nINT,G_cleared,0,0,9\r\nSTR,G_name,\r\n";
    {
        Game first(scripts, dir);
        first.gm.LoadVariablesAndSettings();
        first.vars.SetInt("G_cleared", 3, false);
        first.vars.SetString("G_name", "Ann", false);
        first.gm.WriteSystemData();
    }
    std::map<std::string, std::string> without = scripts;
    without.erase("variable.csv");
    {
        Game lost(without, dir);
        lost.gm.LoadVariablesAndSettings();
        lost.gm.StartGame("other.txt", nullptr);
        lost.gm.GetOptions()[kOptTextSpeed] = 5;  // the settings of that run are still written
        lost.gm.WriteSystemData();
        lost.gm.ReturnToTitle();
    }
    Game again(scripts, dir);
    again.gm.LoadVariablesAndSettings();
    EXPECT_EQ(again.vars.GetInt("G_cleared"), 3);
    char name[16] = {};
    again.vars.GetString("G_name", name, sizeof name);
    EXPECT_STREQ(name, "Ann");
    EXPECT_EQ(again.gm.GetOptions()[kOptTextSpeed], 5);
}

}  // namespace
