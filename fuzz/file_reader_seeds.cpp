// Seed inputs of the file-reader fuzz targets.
#include "fuzz/file_reader_seeds.h"

#include <ctime>

#include "engine/archive/archive.h"
#include "engine/input/clock.h"
#include "engine/platform/cp932.h"
#include "engine/platform/headless/virtual_clock.h"
#include "engine/task/listener_list.h"
#include "engine/task/task_manager.h"
#include "game/movie/movie_mask.h"
#include "game/resources/archive_slots.h"
#include "game/save/game_state.h"
#include "game/save/read_flags.h"
#include "game/script/game_main.h"
#include "game/script/system_data.h"
#include "tests/support/fake_play.h"

namespace fuzz {
namespace {

// Gathers starting inputs for the fuzz targets in a map from target name to byte strings.
// Everything draws on one set of the sample game's archives, opened first: single members are
// copied out, the script is played for saves and system data, and the read flags are built and
// serialised. A supplied movie is added both as it is and packed with a key. Members that cannot
// be read are left out, so a target may end up with fewer seeds.
struct Archives {
    engine::CArchive slots[game::kArchiveSlotCount];
    explicit Archives(const std::filesystem::path& dir) {
        for (int i = 0; i < game::kArchiveSlotCount; ++i) {
            slots[i].SetKey(game::kArchiveSlots[i].key);
            slots[i].Open(dir / game::kArchiveSlots[i].file_name);
        }
    }
    std::vector<uint8_t> Read(int slot, const std::string& utf8_name) {
        std::vector<uint8_t> out;
        // Names are converted because the archive is asked in code page 932. A failed read returns
        // an empty vector, even if part of the data had arrived, and callers test for that.
        if (!slots[slot].ReadAll(platform::Utf8ToCp932(utf8_name), out)) out.clear();
        return out;
    }
};

// Saves of the sample game: at its start, and after some frames into its script.
void AddSaves(Archives& arcs, SeedSet& seeds) {
    platform::headless::VirtualClock clock;
    // The engine keeps pointers to this clock and to the task objects below, all local here, so
    // they are installed before the game objects exist and withdrawn at the end.
    engine::SetClock(&clock);
    engine::CTaskManager tasks;
    engine::ListenerList listeners;
    game::SetTaskContext({&tasks, &listeners});
    {
        // The sample game's files, each from its own archive.
        struct SampleGame final : testing_support::FakePlay {
            explicit SampleGame(Archives& a) : arcs(a) {}
            game::ResourceReadFn Reader() override {
                return [this](const char* name, int slot, std::vector<uint8_t>& out) {
                    // Unlike Archives::Read, the name is passed on without conversion. Any result
                    // other than 1 counts as a failed read.
                    return arcs.slots[slot].ReadAll(name, out) == 1;
                };
            }
            Archives& arcs;
        } play(arcs);
        game::CVariableStore vars;
        // Declared after vars and play, so it is destroyed before the store and the links it was
        // given.
        game::CGameMain gm(vars, play.Links());
        gm.StartGame("main.txt", nullptr);
        for (int frame = 0; frame < 120; ++frame) {
            // Saves at frames 0, 40 and 80. The first is taken before any click or task pass, and
            // the zeroed time keeps the clock of the machine out of the bytes.
            if (frame % 40 == 0) seeds["save"].push_back(game::GameState::Write(gm, nullptr, std::tm{}));
            // A click on every frame moves the script past places where it waits for the player.
            gm.Click(0);
            tasks.RunPass(0);
            tasks.RunPass(1);
            clock.sleep_ms(33);
        }
        // The system data file of the same store, and the read flags of the sample's scripts.
        seeds["option_file"].push_back(game::SystemData::Write(vars, gm.GetOptions(), gm.GetCgSeen()));
        // Comes after the writes, which read the running game's state. The block then closes, so
        // the game objects are gone before the tasks are removed and the context is cleared.
        gm.EndGame();
    }
    tasks.RemoveAll();
    game::SetTaskContext({});
    engine::SetClock(nullptr);
}

}  // namespace

SeedSet MakeFileReaderSeeds(const std::filesystem::path& demo_dir, const std::vector<uint8_t>& movie) {
    SeedSet seeds;
    Archives arcs(demo_dir);
    // Indexes into Archives::slots, which follow the order of kArchiveSlots.
    constexpr int kData = 3, kSystem = 4;
    const struct {
        const char* target;
        int slot;
        const char* name;
    } members[] = {
        {"eye_definition", kData, "eye_haru.dat"},
        {"system_buttons", kSystem, "system1.lib"},
        {"key_bindings", kSystem, "system2.lib"},
        {"name_table", kData, "name.csv"},
        {"icon_list", kData, "iconlist.csv"},
        {"abbreviations", kData, "省略.csv"},
        {"event_cg_list", kData, "イベントＣＧリスト.csv"},
        {"option_file", kData, "variable.csv"},
    };
    for (const auto& m : members) {
        std::vector<uint8_t> bytes = arcs.Read(m.slot, m.name);
        if (!bytes.empty()) seeds[m.target].push_back(std::move(bytes));
    }
    AddSaves(arcs, seeds);

    game::CReadFlags flags;
    // The reader is set before Build and ignores the slot number it is given: scripts are taken
    // from slot 0.
    flags.SetReader(
        [&arcs](const char* name, int, std::vector<uint8_t>& out) { return arcs.slots[0].ReadAll(name, out) == 1; });
    flags.Build(arcs.slots[0]);
    seeds["read_flags"].push_back(flags.Serialize());
    // The record layout of the target's own two scripts (3 pages and a choice, a page and a choice).
    seeds["read_flags"].push_back(
        {0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0});

    if (!movie.empty()) {
        seeds["movie_stream"].push_back(movie);
        // A masked file as the game finds it, the key a picture of the sample game.
        const std::vector<uint8_t> key = arcs.Read(1, "icon_star.bmp");
        // The key's length is stored in two bytes, so a key of 65,536 bytes or more cannot be
        // described.
        if (!key.empty() && key.size() < 65536) {
            if (auto masked = game::MaskMovie(movie, key)) {
                // Input layout: length low byte, length high byte, key, masked movie. A key of
                // 1,334 bytes (0x536) starts with 0x36, 0x05.
                std::vector<uint8_t> input{static_cast<uint8_t>(key.size()), static_cast<uint8_t>(key.size() >> 8)};
                input.insert(input.end(), key.begin(), key.end());
                input.insert(input.end(), masked->begin(), masked->end());
                seeds["movie_unmask"].push_back(std::move(input));
            }
        }
        // Announces a 16-byte key but adds none, so by the same layout the movie's first 16 bytes
        // stand as the key and the rest, unmasked, as the data.
        std::vector<uint8_t> small{16, 0};
        small.insert(small.end(), movie.begin(), movie.end());
        seeds["movie_unmask"].push_back(std::move(small));
    }
    return seeds;
}

}  // namespace fuzz
