// The interpreter over arbitrary tags: every command of the table runs on whatever arguments
// the input gives, and the interpreter's state is checked after each.
#include "fuzz/interpreter_entry.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/log.h"
#include "engine/input/clock.h"
#include "engine/platform/headless/virtual_clock.h"
#include "engine/task/listener_list.h"
#include "engine/task/task_manager.h"
#include "game/script/game_main.h"
#include "tests/support/fake_play.h"

namespace fuzz {
namespace {

using game::CGameMain;
using game::CScriptParser;

bool Terminated(const char* field, std::size_t size) { return std::memchr(field, 0, size) != nullptr; }

void CheckState(CGameMain& gm) {
    VERIFY(gm.GetCurrentWindow() >= 0 && gm.GetCurrentWindow() < CGameMain::kWindowCount);
    const int click = static_cast<int>(gm.GetClickState());
    VERIFY(click >= 0 && click <= 3);
    VERIFY(gm.GetLayerCount() >= 0 && gm.GetZoomCount() >= 0);
    VERIFY(gm.GetLetterboxLevel() >= 0 && gm.GetLetterboxLevel() <= 255);
    VERIFY(Terminated(gm.GetSceneTitle(), 64));
    VERIFY(Terminated(gm.GetMovie().path, sizeof gm.GetMovie().path));
    VERIFY(Terminated(gm.GetMovie().extra, sizeof gm.GetMovie().extra));
    for (int i = 0; i < CGameMain::kLeafEntries; ++i) VERIFY(Terminated(gm.GetLeafEntry(i).file, 32));
    VERIFY(gm.GetScript().position() >= 0);
}

}  // namespace

void RunInterpreterInput(const uint8_t* data, std::size_t size) {
    // The interpreter is built once (building its effects and tables costs more than most inputs'
    // tags); each input starts a new game in it on a fresh clock and task list, as a player does
    // after a game ended, and ends it. A new game resets the windows, the choices, the script,
    // the scene and the weather and reloads the variables, so what one input changed does not
    // reach the next.
    static testing_support::FakePlay& play = *[] {
        auto* made = new testing_support::FakePlay;  // never deleted, as the interpreter it serves
        made->files[game::CVariableStore::kFileName] =
            "h\r\nINT,a,1,-10,10\r\nSTR,s,text\r\nINT,g_scene_mode,0,0,1\r\n";
        return made;
    }();
    static game::CVariableStore& vars = *new game::CVariableStore;
    // Never deleted: the tasks it was in are gone by then.
    static CGameMain& gm = *new CGameMain(vars, play.Links());

    platform::headless::VirtualClock clock;
    engine::SetClock(&clock);
    engine::CTaskManager tasks;
    engine::ListenerList listeners;
    game::SetTaskContext({&tasks, &listeners});
    // The neighbours the unit tests give an interpreter of their own: every file the input
    // names reads as the input, so that jumps, calls and returns land somewhere.
    play.other_files.emplace(reinterpret_cast<const char*>(data), size);
    gm.StartGame("main.txt", nullptr);

    std::size_t start = 0;
    int tags = 0;
    while (start <= size) {
        const void* nl = start < size ? std::memchr(data + start, '\n', size - start) : nullptr;
        const std::size_t end = nl ? static_cast<std::size_t>(static_cast<const uint8_t*>(nl) - data) : size;
        // A tag chunk as the chunk reader hands it over: zero-filled, "<" first, at most 259 bytes.
        char tag[CScriptParser::kChunkSize] = {};
        tag[0] = '<';
        const std::size_t n = std::min<std::size_t>(end - start, CScriptParser::kTagSize - 2);
        std::memcpy(tag + 1, data + start, n);
        const int code = static_cast<int>(gm.ExecuteTag(tag));
        VERIFY(code >= 0 && code <= 7);
        CheckState(gm);
        if (++tags % 8 == 0 && tasks.IsLinked(&gm)) {
            gm.Click(0);
            tasks.RunPass(0);
            tasks.RunPass(1);
            clock.sleep_ms(40);
            CheckState(gm);
        }
        start = end + 1;
    }
    gm.EndGame();
    tasks.RemoveAll();
    game::SetTaskContext({});
    engine::SetClock(nullptr);
    // What this input brought and what the interpreter told go with it, so that a run leaves no
    // memory behind it (the fuzzer takes a run that does for a leak and scans the heap).
    gm.GetScript().Clear();
    play.other_files.reset();
    play.ClearRecords();
}

}  // namespace fuzz
