// The quick save of the sample game end to end: the first run quick-saves at the first page of
// the conversation (F4, answered yes) and leaves "save\saveq.sav"; a second run in the same
// folder quick-loads it during the opening scene (F5, answered yes) and shows that page again,
// picture for picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/platform/png_writer.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const char* const kArchives[] = {"msg.arc", "gra.arc", "snd.arc", "dat.arc", "system.arc"};

// The confirmation dialog's yes button: the picture at (254, 139), yes at (44, 167) in it, 88 x 45.
constexpr const char* kYes = "342 328";

// The conversation's first page is being typed at frame 480; the click at 485 shows it whole.
// F4 asks for the quick save at 490 and the answer comes at 505; the dialog is gone by 530.
const std::vector<std::string> kSaveInput = {"485 click left 400 300", "490 key F4",
                                             std::string("505 click left ") + kYes};
constexpr int kSavedPage = 530;
// The second run asks for the quick load while the opening scene still plays, and the loaded
// page waits for a click from then on. The window's backdrop scrolls one step a frame it is
// drawn, so the second run is captured over a span of frames: one of them has the backdrop
// where the first run's picture has it. The click icon cycles on its own count and is left out.
const std::vector<std::string> kLoadInput = {"60 key F5", std::string("75 click left ") + kYes};
constexpr int kLoadedFirst = 90, kLoadedLast = 180;
constexpr int kIconX = 740, kIconY = 551, kIconW = 16, kIconH = 25;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

ProgramResult RunGame(const fs::path& dir, const char* run, int frames, const std::vector<std::string>& input,
                      const std::vector<int>& shots) {
    const fs::path input_file = dir / (std::string(run) + "_input.txt");
    {
        std::ofstream out(input_file);
        for (const std::string& line : input) out << line << "\n";
    }
    ProgramRun r;
    r.args = {LumoProgram().string(), "--headless", "--new-game",       "--pixel-format", "8888", "--frames",
              std::to_string(frames), "--input",    input_file.string()};
    for (int shot : shots) {
        r.args.push_back("--capture");
        r.args.push_back(std::to_string(shot) + ":" +
                         (dir / (std::string(run) + std::to_string(shot) + ".png")).string());
    }
    r.args.push_back(dir.string());
    r.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    r.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    return RunProgram(r);
}

// The RGB pixels of a capture with the click icon painted black.
std::vector<uint8_t> WithoutIcon(const fs::path& png) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!platform::ReadPngRgb(png, rgb, w, h) || w != 800 || h != 600) return {};
    for (int y = kIconY; y < kIconY + kIconH; ++y)
        std::fill_n(rgb.begin() + (static_cast<std::ptrdiff_t>(y) * w + kIconX) * 3, kIconW * 3, 0);
    return rgb;
}

TEST(QuickSave, ASecondRunLoadsThePageTheFirstSaved) {
    const fs::path dir = ScratchDir("quick_save_8888");
    for (const char* a : kArchives) fs::copy_file(BuildDir() / "demo" / a, dir / a);
    fs::create_directories(dir / "run");

    const ProgramResult first = RunGame(dir, "saved", kSavedPage + 10, kSaveInput, {kSavedPage});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const fs::path save = dir / "save" / "saveq.sav";
    ASSERT_TRUE(fs::exists(save)) << first.err;
    EXPECT_FALSE(fs::exists(dir / "save" / "saveq.sav.tmp"));
    for (const fs::directory_entry& e : fs::directory_iterator(dir / "save"))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();

    const std::string bytes = ReadFile(save);
    // The thumbnail (128 x 96, three bytes a pixel) fills the start; the time's nine ints, the
    // 400-byte summary and the script name follow. The page is the conversation's first, read
    // from "talk.txt" and without a speaker, so its summary starts with the text.
    ASSERT_GT(bytes.size(), 37332u);
    EXPECT_EQ(std::string(bytes.c_str() + 37300), "talk.txt");
    EXPECT_NE(bytes[36900], '\0');
    EXPECT_NE(std::memcmp(bytes.data() + 36900, "\x81\x79", 2), 0);  // no 【 of a speaker
    bool thumbnail_drawn = false;
    for (std::size_t i = 0; i < 36864 && !thumbnail_drawn; ++i) thumbnail_drawn = bytes[i] != '\0';
    EXPECT_TRUE(thumbnail_drawn) << "the thumbnail is black";
    const std::vector<uint8_t> saved = WithoutIcon(dir / ("saved" + std::to_string(kSavedPage) + ".png"));
    ASSERT_FALSE(saved.empty());

    std::vector<int> shots;
    for (int f = kLoadedFirst; f <= kLoadedLast; ++f) shots.push_back(f);
    const ProgramResult second = RunGame(dir, "loaded", kLoadedLast + 1, kLoadInput, shots);
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.err.find("loaded saveq.sav"), std::string::npos) << second.err;
    EXPECT_FALSE(fs::exists(dir / "GameErrorLog.txt")) << ReadFile(dir / "GameErrorLog.txt");
    int same_at = -1;
    for (int f = kLoadedFirst; f <= kLoadedLast && same_at < 0; ++f)
        if (WithoutIcon(dir / ("loaded" + std::to_string(f) + ".png")) == saved) same_at = f;
    EXPECT_GE(same_at, 0) << "no frame of the second run shows the saved page as the first run showed it";
}

}  // namespace
