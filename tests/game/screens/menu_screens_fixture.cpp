// The fake host of the menu screens.
#include "menu_screens_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/platform/cp932.h"
#include "game/resources/archive_slots.h"
#include "game/resources/definition_table.h"
#include "game/sound/sound_options.h"
#include "support/test_support.h"

namespace screens_test {

// Builds save files and definition files in memory and plays the game around the menu screens.
// SaveGame and PutSave both write SaveBytes output into the host's scratch folder, where SavePath
// also points the screens, while definition files wait in libs until the reader serves them. Calls
// from the screens are counted or appended to vectors, which the tests compare afterwards.
std::vector<uint8_t> SaveBytes(const TestSave& s, size_t tail) {
    std::vector<uint8_t> b(37396 + tail, 0);
    // 36864 is 128 x 96 x 3, and the last pass starts at 36861. The low byte goes first, so
    // 0x336699 is stored as 99 66 33.
    for (size_t i = 0; i + 2 < 36864; i += 3) {
        b[i] = static_cast<uint8_t>(s.thumbnail_rgb);
        b[i + 1] = static_cast<uint8_t>(s.thumbnail_rgb >> 8);
        b[i + 2] = static_cast<uint8_t>(s.thumbnail_rgb >> 16);
    }
    if (s.thumbnail.size() == 36864) std::memcpy(b.data(), s.thumbnail.data(), 36864);
    // The order of struct tm: months count from 0 and years from 1900, so May 2024 becomes 4 and
    // 124. Weekday 3 and day 121 of the year are constants that fit the default date, 1 May 2024.
    const int32_t time[9] = {0, s.minute, s.hour, s.day, s.month - 1, s.year - 1900, 3, 121, 0};
    std::memcpy(b.data() + 36864, time, sizeof time);  // little-endian, as the machine
    const std::string summary = platform::Utf8ToCp932(s.utf8_summary), title = platform::Utf8ToCp932(s.utf8_title);
    // Stopping at 399 of the 400 bytes before 37300 keeps a terminating zero; the title's 63 of 64
    // do the same.
    std::memcpy(b.data() + 36900, summary.data(), std::min<size_t>(summary.size(), 399));
    std::memcpy(b.data() + 37300, "main.txt", 8);
    std::memcpy(b.data() + 37332, title.data(), std::min<size_t>(title.size(), 63));
    return b;
}

FakeMenuHost::FakeMenuHost() {
    // A folder of the test's own: the tests of this suite run as processes side by side, and an
    // object's address is the same in each of them.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = testing_support::ScratchDir(std::string("menu_screens_") + (test ? test->test_suite_name() : "") + "_" +
                                         (test ? test->name() : "") + "_" +
                                         std::to_string(reinterpret_cast<uintptr_t>(this)));
    // Saves left by an earlier run would show up as occupied slots.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // As a fresh installation, and the initial values the restore brings back.
    const int32_t fresh[40] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 8, 8, 9, 6, 8, 6, 0,
                               0, 1, 1, 0, 0, 1, 1, 8, 8, 8, 8, 8, 0, 0, 0, 0, 0, 8, 8, 1};
    std::copy(std::begin(fresh), std::end(fresh), options.begin());
    initial = options;
}

FakeMenuHost::~FakeMenuHost() {
    // With an error code a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

game::ResourceReadFn FakeMenuHost::Reader() {
    return [this](const char* name, int slot, std::vector<uint8_t>& out) {
        // Looked up at each call, so a test may change libs after handing out the reader, which
        // must not outlive this host.
        auto it = libs.find(name);
        if (slot != game::kSlotSystem || it == libs.end()) return false;
        out = it->second;
        return true;
    };
}

void FakeMenuHost::DrawGameScreen(engine::CDirectDrawSurface& target) {
    ++scene_draws;
    if (scene && scene->HasSurface()) {
        target.Blt(0, 0, target.GetWidth(), target.GetHeight(), scene, 0, 0, 0);
        return;
    }
    target.Fill(static_cast<uint8_t>(scene_rgb >> 16), static_cast<uint8_t>(scene_rgb >> 8),
                static_cast<uint8_t>(scene_rgb));
}

int FakeMenuHost::SaveGame(const char* file) {
    saves.push_back(file);
    TestSave s;
    s.utf8_title = "新しいセーブ";
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // screen reads the slot again.
    std::ofstream(folder / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(SaveBytes(s).data()), static_cast<std::streamsize>(SaveBytes(s).size()));
    return 1;
}

void FakeMenuHost::ApplyVolumes() { bgm_volumes.push_back(game::LevelToKindVolume(options[16])); }

void FakeMenuHost::PutSave(int slot, const TestSave& save) {
    const std::vector<uint8_t> b = SaveBytes(save);
    std::ofstream(folder / ("save" + std::to_string(slot) + ".sav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::vector<uint8_t> LibFile(const std::string& utf8) {
    std::string text;
    for (char c : utf8) {
        // Expects bare LF; text already holding CR LF would get a second CR.
        if (c == '\n') text += '\r';
        text += c;
    }
    std::string s = platform::Utf8ToCp932(text);
    std::vector<uint8_t> bytes(s.begin(), s.end());
    // Scrambling comes last because it works on the CP932 bytes as stored.
    game::Scramble(bytes.data(), bytes.size());
    return bytes;
}

std::vector<uint8_t> DemoLib(const std::string& name) {
    std::ifstream f(testing_support::SourceDir() / "demo" / "system" / name, std::ios::binary);
    return LibFile(std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()));
}

}  // namespace screens_test
