// The platform layer's shared code: the queue, the virtual clock, the input script, rand, CP932.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "base/log.h"
#include "engine/platform/cp932.h"
#include "engine/platform/crt_rand.h"
#include "engine/platform/event_queue.h"
#include "engine/platform/gamepad.h"
#include "engine/platform/headless/script_input.h"
#include "engine/platform/headless/virtual_clock.h"

namespace {

using namespace platform;

TEST(EventQueue, QuitComesOnlyAfterTheQueuedMessages) {
    EventQueue q;
    q.post(WM_MOUSEMOVE);
    q.post_quit(3);
    q.post(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(q.peek()->message, WM_MOUSEMOVE);
    EXPECT_EQ(q.get()->message, WM_MOUSEMOVE);
    EXPECT_EQ(q.get()->message, WM_KEYDOWN);
    auto quit = q.get();
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->message, WM_QUIT);
    EXPECT_EQ(quit->wParam, 3u);
    EXPECT_TRUE(q.peek());  // the quit request stays until the loop ends
}

TEST(EventQueue, RemoveTakesEveryMessageWithTheId) {
    EventQueue q;
    for (uint32_t m : {WM_KEYDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_MOUSEMOVE}) q.post(m);
    EXPECT_EQ(q.remove(WM_KEYDOWN), 2);
    EXPECT_EQ(q.size(), 2u);
    EXPECT_EQ(q.get()->message, WM_LBUTTONUP);
    EXPECT_FALSE(q.quit_requested());
}

// A device sends faster than the main loop takes one message a frame: what can pile up is
// merged as it is posted, and the rest keeps its order.
TEST(EventQueue, FloodsMergeAndEverythingElseKeepsItsOrder) {
    const auto move = [](int x) { return Message{WM_MOUSEMOVE, 0, MakeLParam(x, 7)}; };
    const auto wheel = [](int notches, WPARAM keys = 0) {
        return Message{WM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<uint16_t>(notches * WHEEL_DELTA)) << 16) | keys,
                       0};
    };
    const Message down{WM_LBUTTONDOWN, MK_LBUTTON, 0}, up{WM_LBUTTONUP, 0, 0};
    const Message key{WM_KEYDOWN, VK_RETURN, 1};
    const Message repeat{WM_KEYDOWN, VK_RETURN, 1 | (LPARAM(1) << 30)};
    struct Case {
        const char* name;
        std::vector<Message> posted;
        std::vector<Message> queued;
    };
    const Case cases[] = {
        {"moves merge into the newest", {move(1), move(2), move(3)}, {move(3)}},
        {"a move before a button keeps its place",
         {move(1), down, move(2), up, move(3), move(4)},
         {move(1), down, move(2), up, move(4)}},
        {"a key between moves does not hold the move back", {move(1), key, move(2)}, {move(2), key}},
        {"wheel notches add up", {wheel(-1), wheel(-1), wheel(-2)}, {wheel(-4)}},
        {"opposite turns stay apart", {wheel(1), wheel(-1)}, {wheel(1), wheel(-1)}},
        {"another key state stays apart", {wheel(1), wheel(1, MK_SHIFT)}, {wheel(1), wheel(1, MK_SHIFT)}},
        {"notches past the 16-bit field stay apart", {wheel(200), wheel(100)}, {wheel(200), wheel(100)}},
        {"only turns next to each other add up", {wheel(1), move(1), wheel(1)}, {wheel(1), move(1), wheel(1)}},
        {"auto-repeat counts up", {key, repeat, repeat, repeat}, {key, {WM_KEYDOWN, VK_RETURN, 3 | (LPARAM(1) << 30)}}},
        {"a repeat of another key stays apart",
         {repeat, {WM_KEYDOWN, VK_SPACE, repeat.lParam}},
         {repeat, {WM_KEYDOWN, VK_SPACE, repeat.lParam}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventQueue q;
        for (const Message& m : c.posted) q.post(m);
        std::vector<Message> got;
        while (auto m = q.get()) got.push_back(*m);
        ASSERT_EQ(got.size(), c.queued.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].message, c.queued[i].message);
            EXPECT_EQ(got[i].wParam, c.queued[i].wParam);
            EXPECT_EQ(got[i].lParam, c.queued[i].lParam);
        }
    }
}

TEST(VirtualClock, MovesOnlyWhenSleepingAndFiresTimersAtTheirTime) {
    headless::VirtualClock clock;
    const uint32_t start = clock.now_ms();
    EXPECT_EQ(start, headless::kVirtualClockStart);
    std::vector<uint32_t> fired;
    clock.set_timer(500, [&] { fired.push_back(clock.now_ms() - start); });
    const uint32_t cancelled = clock.set_timer(200, [&] { fired.push_back(9999); });
    clock.set_timer(100, [&] {
        fired.push_back(clock.now_ms() - start);
        clock.set_timer(100, [&] { fired.push_back(clock.now_ms() - start); });  // a timer set from a timer
    });
    EXPECT_TRUE(clock.cancel_timer(cancelled));
    EXPECT_FALSE(clock.cancel_timer(cancelled));
    EXPECT_EQ(clock.now_ms(), start);
    clock.sleep_ms(499);
    EXPECT_EQ(fired, (std::vector<uint32_t>{100, 200}));
    clock.sleep_ms(1);
    EXPECT_EQ(fired, (std::vector<uint32_t>{100, 200, 500}));
    EXPECT_EQ(clock.elapsed_ms(), 500u);
}

TEST(InputScript, EventsByFrameAndAnswers) {
    std::string error;
    auto script = headless::ParseInputScript(
        "# demo\n"
        "10 click left 30 40\n"
        "5 key Return\n"
        "answer yes\n"
        "7 wheel -2\n"
        "20 close\n"
        "30 end\n",
        error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events.size(), 5u);
    EXPECT_EQ(script->events[0].frame, 5u);  // sorted by frame
    ASSERT_EQ(script->events[0].messages.size(), 2u);
    EXPECT_EQ(script->events[0].messages[0].message, WM_KEYDOWN);
    EXPECT_EQ(script->events[0].messages[1].message, WM_KEYUP);
    EXPECT_EQ(WheelDelta(script->events[1].messages[0].wParam), -240);
    const auto& click = script->events[2].messages;  // move, press and release in one frame
    ASSERT_EQ(click.size(), 3u);
    EXPECT_EQ(click[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(click[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(click[2].message, WM_LBUTTONUP);
    EXPECT_EQ(click[2].lParam, MakeLParam(30, 40));
    EXPECT_EQ(script->events[3].messages[0].wParam, SC_CLOSE);
    EXPECT_TRUE(script->events[4].end);
    EXPECT_EQ(script->answers, (std::deque<int>{IDYES}));
}

// A pad button comes as one message of its own for each half; the stick as a position that the
// backend turns into directions as it goes.
TEST(InputScript, PadButtonsAndTheStick) {
    std::string error;
    auto script = headless::ParseInputScript("4 pad A\n5 paddown lb\n6 padup LB\n7 stick -100 50\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events.size(), 4u);
    // Each message as (id, button, down).
    auto pad = [](const headless::ScriptEvent& ev) {
        std::vector<std::tuple<uint32_t, WPARAM, LPARAM>> got;
        for (const Message& m : ev.messages) got.emplace_back(m.message, m.wParam, m.lParam);
        return got;
    };
    const auto a = static_cast<WPARAM>(PadButton::A), lb = static_cast<WPARAM>(PadButton::LeftShoulder);
    using Got = std::vector<std::tuple<uint32_t, WPARAM, LPARAM>>;
    EXPECT_EQ(pad(script->events[0]), (Got{{WM_LUMO_PAD, a, 1}, {WM_LUMO_PAD, a, 0}}));
    EXPECT_EQ(pad(script->events[1]), (Got{{WM_LUMO_PAD, lb, 1}}));
    EXPECT_EQ(pad(script->events[2]), (Got{{WM_LUMO_PAD, lb, 0}}));
    ASSERT_TRUE(script->events[3].stick);
    EXPECT_TRUE(script->events[3].messages.empty());
    EXPECT_EQ(script->events[3].stick->x, -32767);
    EXPECT_EQ(script->events[3].stick->y, 16383);
}

// The stick as the D-pad: past half of the way in the axis pushed further, held until it is
// back under a quarter of the way along that direction.
TEST(StickDirections, PressOnceReleaseLateTurnOnce) {
    struct Step {
        int x, y;
        std::vector<std::pair<PadButton, bool>> posted;
    };
    using B = PadButton;
    const Step steps[] = {
        {16000, 0, {}},                                     // under half: nothing
        {16384, 0, {{B::Right, true}}},                     // half: Right goes down
        {32767, 3000, {}},                                  // further: still Right, once
        {9000, 0, {}},                                      // back to a quarter and more: held
        {8191, 0, {{B::Right, false}}},                     // under a quarter: released
        {-20000, -25000, {{B::Up, true}}},                  // y pushed further: Up
        {-30000, -20000, {}},                               // x further now, but Up still stands
        {-30000, 8000, {{B::Up, false}, {B::Left, true}}},  // Up let go while x is past half
        {0, 0, {{B::Left, false}}},
    };
    StickDirections stick;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
        EventQueue q;
        stick.move(q, s.x, s.y);
        std::vector<std::pair<PadButton, bool>> got;
        while (auto m = q.get()) {
            EXPECT_EQ(m->message, WM_LUMO_PAD);
            got.emplace_back(static_cast<PadButton>(m->wParam), m->lParam != 0);
        }
        EXPECT_EQ(got, s.posted);
    }
}

TEST(InputScript, BadLinesNameTheirNumber) {
    const char* bad[] = {"x move 1 2",       "3 jump",  "3 key Nope", "3 move 1",      "answer maybe",
                         "4 click sideways", "5 pad z", "5 paddown",  "6 stick 0 101", "6 stick 3"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(headless::ParseInputScript(std::string("\n") + text, error));
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    }
}

TEST(CrtRand, SameSequenceAsTheOriginalPlatform) {
    CrtSrand(1);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) got.push_back(CrtRand());
    EXPECT_EQ(got, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    CrtSrand(0);
    EXPECT_EQ(CrtRand(), 38);
}

TEST(Cp932, RoundTripsAndMapsThePlatformSingleBytes) {
    const std::string utf8 = "マーブル！！ＡＢ表示ｶﾅ\\~";
    const std::string sjis = Utf8ToCp932(utf8);
    EXPECT_EQ(sjis.substr(0, 2), "\x83\x7D");  // マ
    EXPECT_EQ(Cp932ToUtf8(sjis), utf8);
    EXPECT_EQ(Cp932ToUtf8("\x80\xA0\xFD"), "\u0080\u00A0\uF8F0");
    EXPECT_EQ(Utf8ToCp932("\u00A0"), "\xA0");
    EXPECT_EQ(Cp932CharToUtf32(0x82A0), U'あ');
    EXPECT_EQ(Cp932ToUtf8("a\x82"), "a\uFFFD");  // a lone lead byte at the end
    EXPECT_TRUE(IsCp932LeadByte(0x81) && IsCp932LeadByte(0xFC) && !IsCp932LeadByte(0xA0));
}

// The engine log sits below the platform layer: the program hands it the CP932 converter, and
// lines that are UTF-8 already pass unchanged.
TEST(Log, ShiftJisNamesReachTheTerminalAsUtf8) {
    struct Case {
        const char* name;
        std::string text;
        bool utf8;
    };
    const Case cases[] = {
        {"ascii", "plain", true},
        {"utf-8", "ファイル", true},
        {"shift-jis", "\x83\x74\x83\x40\x83\x43\x83\x8b", false},  // ファイル
        {"trail byte 0x5C", "\x95\x5c.bmp", false},                // 表.bmp
        {"half-width katakana", "\xb6\xc5", false},                // ｶﾅ
        {"overlong", "\xc0\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"cut short", "\xe3\x81", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::IsUtf8(c.text), c.utf8);
    }
    base::SetLogTextConverter([](std::string_view text) { return Cp932ToUtf8(text); });
    testing::internal::CaptureStderr();
    LOG_WARN("test", "member \"%s\" is cut short", "\x83\x74\x83\x40\x83\x43\x83\x8b.txt");
    LOG_WARN("test", "loaded %s", "表.bmp");
    const std::string err = testing::internal::GetCapturedStderr();
    base::SetLogTextConverter(nullptr);
    EXPECT_NE(err.find("member \"ファイル.txt\" is cut short"), std::string::npos) << err;
    EXPECT_NE(err.find("loaded 表.bmp"), std::string::npos) << err;
}

}  // namespace
