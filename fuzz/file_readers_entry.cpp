// The readers of the game's tables and the player's files over arbitrary bytes.
#include "fuzz/file_readers_entry.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/input/clock.h"
#include "engine/platform/headless/virtual_clock.h"
#include "engine/platform/movie/movie_stream.h"
#include "engine/task/listener_list.h"
#include "engine/task/task_manager.h"
#include "game/message/icon_table.h"
#include "game/message/message_page.h"
#include "game/message/name_table.h"
#include "game/movie/movie_mask.h"
#include "game/resources/definition_table.h"
#include "game/resources/event_cg_list.h"
#include "game/save/game_state.h"
#include "game/save/read_flags.h"
#include "game/scene/abbreviation_table.h"
#include "game/scene/eye_animation.h"
#include "game/screens/system_button_manager.h"
#include "game/script/game_main.h"
#include "game/script/system_data.h"
#include "game/task/key_config.h"
#include "tests/support/fake_play.h"

namespace fuzz {
namespace {

bool Terminated(const char* field, std::size_t size) { return std::memchr(field, 0, size) != nullptr; }

const std::string kVariables =
    "h\r\nINT,a,1,-10,10\r\nSTR,s,text\r\nINT,G_b,2,0,5\r\nSTR,g_t,x\r\nINT,g_scene_mode,0,0,1\r\n";

game::CVariableStore MakeStore() {
    game::CVariableStore store;
    store.LoadFromBytes({kVariables.begin(), kVariables.end()});
    return store;
}

// A task list and the virtual clock for the length of one input, as the program has them.
struct Frame {
    platform::headless::VirtualClock clock;
    engine::CTaskManager tasks;
    engine::ListenerList listeners;
    Frame() {
        engine::SetClock(&clock);
        game::SetTaskContext({&tasks, &listeners});
    }
    ~Frame() {
        tasks.RemoveAll();
        game::SetTaskContext({});
        engine::SetClock(nullptr);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            tasks.RunPass(0);
            tasks.RunPass(1);
            clock.sleep_ms(33);
        }
    }
};

std::vector<uint8_t> Bytes(const uint8_t* data, std::size_t size) { return {data, data + size}; }

}  // namespace

void FuzzSave(const uint8_t* data, std::size_t size) {
    // The game is built once (building its backlog and tables costs far more than a load); each
    // input starts a new game in it on a fresh clock and task list, as a player does after a game
    // ended, and ends it. What a new game keeps of the last one (the scene title and the leaf set)
    // a load replaces whole, so no input depends on the ones before it.
    static testing_support::FakePlay& play = *[] {
        auto* made = new testing_support::FakePlay;  // never deleted, as the game it serves
        // Every script the save may name exists, with a page and a choice in it.
        made->files[game::CVariableStore::kFileName] = kVariables;
        made->other_files = "[a]x<KW>[b]<SltAdd 1, a, Pick><SltRun>y<KW>\r\n";
        return made;
    }();
    static game::CVariableStore vars;
    // Never deleted: the tasks it was in are gone by then.
    static game::CGameMain& gm = *new game::CGameMain(vars, play.Links());
    Frame frame;
    gm.StartGame("main.txt", nullptr);
    frame.Run(2);
    if (game::GameState::Read(gm, data, size, "save1.sav")) {
        VERIFY(gm.GetCurrentWindow() >= 0 && gm.GetCurrentWindow() < game::CGameMain::kWindowCount);
        VERIFY(Terminated(gm.GetSceneTitle(), 64));
        VERIFY(gm.GetScript().position() >= 0 && gm.GetScript().position() <= gm.GetScript().size());
        gm.Click(0);
        frame.Run(3);
        // What came in must go out again in the same layout.
        const std::vector<uint8_t> again = game::GameState::Write(gm, nullptr, std::tm{});
        VERIFY(game::GameState::Read(gm, again.data(), again.size(), "save1.sav"));
    }
    gm.EndGame();
    // What the game told its neighbours goes with the input: kept, it would grow run after run,
    // and every run that added to it would look like a leak to the fuzzer, which then runs the
    // input again and scans the whole heap.
    play.ClearRecords();
}

void FuzzOptionFile(const uint8_t* data, std::size_t size) {
    game::CVariableStore store = MakeStore();
    game::OptionBlock options;
    game::CgSeenBits seen;
    std::vector<uint8_t> part;
    const std::vector<uint8_t> bytes = Bytes(data, size);
    const bool read = game::SystemData::Read(bytes, store, options, seen, &part);
    VERIFY(part.size() <= bytes.size());
    VERIFY(store.GetInt("G_b") >= 0 && store.GetInt("G_b") <= 5);
    char text[300] = {};
    store.GetString("g_t", text, sizeof text);
    VERIFY(std::strlen(text) < game::CVariableStore::kValueSize);
    // The part kept goes back unchanged, in front of the options.
    if (!part.empty()) {
        const std::vector<uint8_t> written = game::SystemData::Write(part, options, seen);
        VERIFY(std::equal(part.begin(), part.end(), written.begin()));
    }
    if (read) {
        const std::vector<uint8_t> written = game::SystemData::Write(store, options, seen);
        game::CVariableStore again = MakeStore();
        game::OptionBlock options2;
        game::CgSeenBits seen2;
        VERIFY(game::SystemData::Read(written, again, options2, seen2));
        VERIFY(options2.values == options.values && seen2.bytes == seen.bytes);
    }
}

void FuzzReadFlags(const uint8_t* data, std::size_t size) {
    static const std::string a = "x<KW>y<KW><SltAdd 0,a,b>z<TW 10>", b = "<SltAdd 1,c,d><KW>";
    game::CReadFlags flags;
    flags.SetReader([](const char* name, int, std::vector<uint8_t>& out) {
        const std::string& text = std::strcmp(name, "a.txt") == 0 ? a : b;
        out.assign(text.begin(), text.end());
        return true;
    });
    flags.Build(std::vector<std::string>{"a.txt", "b.txt"});
    flags.Read(Bytes(data, size));
    // However long the stored blocks, each record keeps the length its script gives it.
    VERIFY(flags.GetFileCount() == 2);
    VERIFY(flags.GetFile(0).pages.size() == 3 && flags.GetFile(0).choices.size() == 1);
    VERIFY(flags.GetFile(1).pages.size() == 1 && flags.GetFile(1).choices.size() == 1);
    for (int position : {0, 5, 12, 40, 1000}) {
        flags.SetPosition("a.txt", position);
        flags.IsPageRead();
        flags.MarkPageRead();
        flags.IsChoiceSeen();
        flags.MarkChoiceSeen(flags.ChoiceIndexAt("a.txt", position));
    }
    const std::vector<uint8_t> out = flags.Serialize();
    VERIFY(flags.Read(out) == 1);
}

void FuzzEyeDefinition(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> bytes = Bytes(data, size);
    bytes.resize(game::EyeDefinition::kFileSize, 0);
    game::EyeDefinition definition;
    VERIFY(game::EyeDefinition::Parse(bytes.data(), bytes.size(), definition));
    VERIFY(definition.image_file.size() < 260);
    VERIFY(!game::EyeDefinition::Parse(bytes.data(), bytes.size() - 1, definition));
    // Small pictures of odd sizes, the eye wider than one block of the vector blitters: the
    // definition's rectangles reach past both edges as often as with large ones, and each of
    // the hundreds of frames costs few pixels.
    game::EyeAnimation eye;
    if (eye.GetSurface().Create(23, 9, engine::kDdsCapsSystemMemory, engine::PixelFormatCode::Rgb565) != 0) return;
    engine::CDirectDrawSurface target;
    if (target.Create(31, 13, engine::kDdsCapsSystemMemory, engine::PixelFormatCode::Rgb565) != 0) return;
    eye.Start(definition, 3, 5);
    for (int i = 0; i < 300 && eye.IsActive(); ++i) {
        eye.Draw(target, eye.GetX(), eye.GetY());
        VERIFY(eye.GetFrame() >= 0 && eye.GetFrame() < game::EyeDefinition::kFrameCount);
    }
}

void FuzzSystemButtons(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> bytes = Bytes(data, size);
    game::Unscramble(bytes.data(), bytes.size());
    game::CSystemButtonManager buttons;
    buttons.Load(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (int x = 0; x < 800; x += 37) buttons.HitTest(x, 580);
    buttons.Release();
}

void FuzzKeyBindings(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> bytes = Bytes(data, size);
    game::Unscramble(bytes.data(), bytes.size());
    game::CKeyConfig keys;
    keys.Load(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (int slot = -1; slot <= game::CKeyConfig::kSlots; ++slot) keys.Get(slot);
}

void FuzzNameTable(const uint8_t* data, std::size_t size) {
    game::NameTable table;
    table.Load(Bytes(data, size));
    VERIFY(table.Size() >= 0);
    for (const char* name : {"", "a", "\x83\x6e\x83\x8b"}) {
        if (const game::NameTable::Row* row = table.Find(name)) VERIFY(Terminated(row->name, sizeof row->name));
    }
}

void FuzzIconList(const uint8_t* data, std::size_t size) {
    game::IconTable table;
    table.Load(Bytes(data, size));
    VERIFY(table.Size() <= game::IconTable::kMaxRows);
    for (int row = -1; row <= table.Size(); ++row)
        if (const char* file = table.File(row)) VERIFY(std::strlen(file) < 260);
    table.Find("heart");
}

void FuzzAbbreviations(const uint8_t* data, std::size_t size) {
    game::AbbreviationTable table;
    table.LoadFromBytes(Bytes(data, size));
    for (const char* key : {"", "a", "bg", "\x83\x6e"}) table.Find(key);
}

void FuzzEventCgList(const uint8_t* data, std::size_t size) {
    game::CEventCgList list;
    list.LoadFromBytes(Bytes(data, size));
    for (const char* name : {"", "ev01.bmp", "EV01.BMP"}) {
        const int row = list.FindEventCg(name);
        VERIFY(row >= -1);
    }
}

void FuzzMovieStream(const uint8_t* data, std::size_t size) {
    // Loading the libraries for every input would be most of the work.
    static const bool kept = platform::KeepMovieLibrariesLoaded();
    (void)kept;
    platform::MovieOpenResult opened = platform::OpenMovieMemory(Bytes(data, size));
    if (!opened) return;
    platform::MovieStream& movie = *opened.stream;
    const int w = std::clamp(movie.width(), 1, 64), h = std::clamp(movie.height(), 1, 48);
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    const platform::FrameTarget target{pixels.data(), w * 4, w, h, platform::PixelFormat::Argb8888};
    std::vector<int16_t> sound(4096 * 2);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 8; ++i) {
            if (movie.next_frame(target) != platform::FrameResult::Delivered) break;
            if (movie.audio_channels() > 0) movie.read_audio(sound.data(), sound.size() / 2);
        }
        if (!movie.seek_to_start()) break;
    }
}

void FuzzUnmask(const uint8_t* data, std::size_t size) {
    if (size < 2) return;
    const std::size_t key_size = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
    const std::span<const uint8_t> key(data + 2, key_size), rest(data + 2 + key_size, size - 2 - key_size);
    const auto plain = game::UnmaskMovie(rest, key);
    // The playable movie leaves out the copy of its start kept at the end of the file.
    if (plain) VERIFY(plain->size() == rest.size() - key.size());
    // Masking and unmasking give the movie back, byte for byte.
    if (const auto masked = game::MaskMovie(rest, key)) {
        const auto back = game::UnmaskMovie(*masked, key);
        VERIFY(back && back->size() == rest.size() && std::equal(rest.begin(), rest.end(), back->begin()));
    }
}

const FileReaderTarget kFileReaderTargets[12] = {
    {"save", FuzzSave},
    {"option_file", FuzzOptionFile},
    {"read_flags", FuzzReadFlags},
    {"eye_definition", FuzzEyeDefinition},
    {"system_buttons", FuzzSystemButtons},
    {"key_bindings", FuzzKeyBindings},
    {"name_table", FuzzNameTable},
    {"icon_list", FuzzIconList},
    {"abbreviations", FuzzAbbreviations},
    {"event_cg_list", FuzzEventCgList},
    {"movie_stream", FuzzMovieStream},
    {"movie_unmask", FuzzUnmask},
};

const FileReaderTarget* FindFileReaderTarget(std::string_view name) {
    for (const FileReaderTarget& t : kFileReaderTargets)
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace fuzz
