// Movement records: the interpolation sequences, shakes, and how the image table starts,
// steps and finishes them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/crt_rand.h"
#include "game/scene/move_manager.h"
#include "game/scene/scene.h"

namespace {

using game::CMoveManager;
using game::Ease;
using game::Instant;

// Every value a move gives until it ends.
std::vector<int> Values(int s, int e, int n, Ease ease) {
    // The y track runs from 0 to 0 and is thrown away, so the list holds the x track alone. The
    // loop ends when StepMove returns zero, and nothing is pushed for that last call.
    game::MoveRecord m;
    CMoveManager::Start(m, s, 0, e, 0, n, ease, Ease::Linear);
    std::vector<int> out;
    int x = 0, y = 0;
    while (CMoveManager::StepMove(m, x, y)) out.push_back(x);
    return out;
}

// A move over n frames gives its start value on the first step and its target on step n + 1. With
// n at zero or below, the first step already gives the target, so the start value 5 does not
// appear in the last two cases.
TEST(CMoveManager, MovesGiveNPlusOneValuesFromStartToTarget) {
    struct Case {
        const char* name;
        int s, e, n;
        Ease ease;
        std::vector<int> want;
    };
    const Case cases[] = {
        {"linear 0 to 10 over 3", 0, 10, 3, Ease::Linear, {0, 3, 6, 10}},
        // 10 + (-10 x 1 / 3) = 10 - 3; 10 + (-20 / 3) = 10 - 6: truncated towards zero.
        {"linear 10 to 0 over 3", 10, 0, 3, Ease::Linear, {10, 7, 4, 0}},
        // 100 / 16 x t^2: 6.25, 25, 56.25.
        {"ease in 0 to 100 over 4", 0, 100, 4, Ease::In, {0, 6, 25, 56, 100}},
        // 100 - 100 / 16 x (t - 4)^2: 43.75, 75, 93.75.
        {"ease out 0 to 100 over 4", 0, 100, 4, Ease::Out, {0, 43, 75, 93, 100}},
        {"zero frames", 5, 40, 0, Ease::Linear, {40}},
        {"negative frames", 5, 40, -3, Ease::In, {40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing whole lists checks the number of steps as well as the values: a move that
        // ended one step early or late would fail here.
        EXPECT_EQ(Values(c.s, c.e, c.n, c.ease), c.want);
    }
}

TEST(CMoveManager, FadeIsLinearAndInactiveRecordsLeaveTheValue) {
    game::FadeRecord f;
    // The middle value is 255 x 1 / 2 = 127.5, truncated to 127.
    CMoveManager::Start(f, 0, 255, 2);
    std::vector<int> got;
    int v = -1;
    while (CMoveManager::StepFade(f, v)) got.push_back(v);
    EXPECT_EQ(got, (std::vector<int>{0, 127, 255}));
    // The loop above ran the record to its end. The 77 is a marker: a further step must return 0
    // and leave the caller's variable as it was.
    v = 77;
    EXPECT_EQ(CMoveManager::StepFade(f, v), 0);
    EXPECT_EQ(v, 77);
}

TEST(CMoveManager, RandomShakeUsesTwoDrawsPerCoordinateOnOddFrames) {
    // The generator is seeded again before the expected values are drawn and once more before the
    // shake is stepped. Both runs therefore start from the same state, whatever StartShake itself
    // may draw.
    platform::CrtSrand(1234);
    game::ShakeRecord s;
    CMoveManager::StartShake(s, 0, 6, 0, 5);
    // Expected values from the same generator: magnitude 6 - r % 6, negative when the next
    // value is even; y has no amplitude and draws nothing.
    platform::CrtSrand(1234);
    std::vector<int> want;
    for (int t = 0; t < 5; ++t) {
        // Even frames rest at offset 0 and take no draw. If the shake drew on them too, its values
        // on frames 1 and 3 would no longer match this list.
        if (t % 2 == 0) {
            want.push_back(0);
            continue;
        }
        // The magnitude must be drawn before the sign, because swapping the two draws changes
        // both. A remainder of 0 gives 6 and a remainder of 5 gives 1, so an odd frame always
        // moves the picture.
        const int magnitude = 6 - platform::CrtRand() % 6;
        want.push_back(platform::CrtRand() % 2 == 0 ? -magnitude : magnitude);
    }
    want.push_back(0);  // the final offset
    platform::CrtSrand(1234);
    std::vector<int> got;
    int x = 0, y = 0;
    while (CMoveManager::StepShake(s, x, y)) {
        got.push_back(x);
        EXPECT_EQ(y, 0);
    }
    EXPECT_EQ(got, want);
    // This bound does not depend on the generator: no offset may pass the amplitude of 6.
    for (int v : got) EXPECT_LE(std::abs(v), 6);
}

// Only the exact strings "+" and "-" choose a curve. "++" falls back to linear, so matching the
// first character would not be enough.
TEST(CMoveManager, EaseArguments) {
    EXPECT_EQ(game::EaseFromArg("+"), Ease::In);
    EXPECT_EQ(game::EaseFromArg("-"), Ease::Out);
    EXPECT_EQ(game::EaseFromArg(""), Ease::Linear);
    EXPECT_EQ(game::EaseFromArg("++"), Ease::Linear);
    // Thirty frames last 1000 ms and one lasts 33, so rounding must come after the multiplication:
    // 30 x 33 would give just 990.
    EXPECT_EQ(game::AnimationWaitMs(30), 1000);
    EXPECT_EQ(game::AnimationWaitMs(1), 33);
    EXPECT_EQ(game::AnimationWaitMs(0), 0);
}

// gtest builds a new fixture for each test, so each one starts with its own scene of four image
// slots, numbered 0 to 3.
class SceneMovement : public ::testing::Test {
protected:
    void SetUp() override { scene.Images().Create(4); }
    // The pointer from At is dereferenced without a check, so use this for slots 0 to 3 only. The
    // test of missing slots calls the image table directly instead.
    game::ImageObject& O(int i) { return *scene.Images().At(i); }
    game::Scene scene;
};

TEST_F(SceneMovement, MoveOverZeroFramesLandsOnTheNextFrame) {
    ASSERT_EQ(scene.Images().Move(1, 0, 120, -30, Ease::Linear, Ease::Linear, Instant::No), 1);
    EXPECT_TRUE(scene.IsAnimating());
    // Even a move over zero frames waits for the next step: the command starts a record and sets
    // the animating flag but leaves the position alone.
    EXPECT_EQ(O(1).x, 0);
    EXPECT_TRUE(scene.StepAnimations());
    EXPECT_EQ(O(1).x, 120);
    EXPECT_EQ(O(1).y, -30);
    EXPECT_FALSE(scene.StepAnimations());  // nothing runs any more: the flag clears
    EXPECT_FALSE(scene.IsAnimating());
}

TEST_F(SceneMovement, EachRecordDrivesItsField) {
    auto& images = scene.Images();
    images.Move(0, 2, 10, 20, Ease::Linear, Ease::Linear, Instant::No);
    images.MoveRate(0, 2, 50, Ease::Linear, Instant::No);
    images.Fade(0, 2, true, Instant::No);
    // A fade in sets its starting state with the command, before a step runs: alpha 0 and visible
    // 1.
    EXPECT_EQ(O(0).alpha, 0);
    EXPECT_EQ(O(0).visible, 1);
    // The first step gives the start values, so two steps reach frame 1 of 2, the midpoint: x 0 to
    // 10 gives 5, the rate 100 to 50 gives 75, and alpha 0 to 255 gives 127.
    scene.StepAnimations();
    scene.StepAnimations();
    EXPECT_EQ(O(0).x, 5);
    EXPECT_EQ(O(0).y, 10);
    EXPECT_EQ(O(0).Surface().GetRate(), 75);
    EXPECT_EQ(O(0).alpha, 127);
    scene.StepAnimations();
    EXPECT_EQ(O(0).x, 10);
    EXPECT_EQ(O(0).Surface().GetRate(), 50);
    EXPECT_EQ(O(0).alpha, 255);
    // The records end in the same step that gives the target; no extra step is needed to clear
    // them.
    EXPECT_FALSE(O(0).IsMoving());

    // A fade out clears visible at once while alpha still stands at 255, so visible tells where
    // the fade is heading and not what can be seen now.
    images.Fade(2, 30, false, Instant::No);
    EXPECT_EQ(O(2).alpha, 255);
    EXPECT_EQ(O(2).visible, 0);
}

TEST_F(SceneMovement, SineShakeAdvancesByATenthOfTheSpeed) {
    scene.Images().Shake2(3, 4, 10, 0, 5, 0, Instant::No);
    std::vector<int> got;
    // Four frames take five steps. The fifth gives the resting offset 0 and not another sample, as
    // sin(2.0) x 10 would truncate to 9.
    for (int i = 0; i < 5; ++i) {
        scene.StepAnimations();
        got.push_back(O(3).shake_x);
    }
    // sin(0), sin(0.5), sin(1.0), sin(1.5) times 10, truncated; then the final offset 0.
    EXPECT_EQ(got, (std::vector<int>{0, 4, 8, 9, 0}));
    EXPECT_EQ(O(3).shake_y, 0);
}

TEST_F(SceneMovement, FinishAllCompletesEveryRecord) {
    auto& images = scene.Images();
    images.Move(1, 100, 300, 400, Ease::In, Ease::Out, Instant::No);
    images.MoveRate(1, 100, 200, Ease::Linear, Instant::No);
    images.Shake(2, 100, 8, 8, Instant::No);
    images.Fade(3, 100, true, Instant::No);
    // Two steps leave the 100-frame records near their start, so the end values below can come
    // only from FinishAll.
    scene.StepAnimations();
    scene.StepAnimations();
    EXPECT_TRUE(scene.FinishAll());
    EXPECT_FALSE(scene.IsAnimating());
    EXPECT_EQ(O(1).x, 300);
    EXPECT_EQ(O(1).y, 400);
    EXPECT_EQ(O(1).Surface().GetRate(), 200);
    EXPECT_EQ(O(2).shake_x, 0);
    EXPECT_EQ(O(2).shake_y, 0);
    EXPECT_EQ(O(3).alpha, 255);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(O(i).IsMoving());
    EXPECT_FALSE(scene.FinishAll());  // nothing left to finish
}

TEST_F(SceneMovement, ScrollingKeepsTheSceneAnimatingThroughFinishAll) {
    auto& images = scene.Images();
    images.SetScroll(0, true, -2, 0);
    images.Move(1, 10, 5, 5, Ease::Linear, Ease::Linear, Instant::No);
    // FinishAll returns true because of the move on slot 1. Scrolling has no end state to jump to,
    // so it carries on and keeps the flag set.
    EXPECT_TRUE(scene.FinishAll());
    EXPECT_TRUE(scene.IsAnimating());
    EXPECT_TRUE(scene.StepAnimations());
    images.SetScroll(0, false, 0, 0);
    EXPECT_FALSE(scene.StepAnimations());
}

TEST_F(SceneMovement, LetterboxKeepsTheSceneAnimatingUntilItHasSlidOut) {
    scene.SetLetterbox(true, true);
    EXPECT_TRUE(scene.StepAnimations());
    scene.SetLetterbox(false, false);
    EXPECT_TRUE(scene.StepAnimations());  // still at level 255 until drawn away
    // With true as the second argument the letterbox is gone at once: the next step reports
    // nothing running, although nothing was drawn in between.
    scene.SetLetterbox(false, true);
    EXPECT_FALSE(scene.StepAnimations());
}

TEST_F(SceneMovement, InstantCommandsTakeTheirEndStateAtOnce) {
    auto& images = scene.Images();
    images.Move(1, 30, 7, 8, Ease::Linear, Ease::Linear, Instant::No);
    images.Move(1, 30, 70, 80, Ease::Linear, Ease::Linear, Instant::Yes);
    scene.StepAnimations();
    EXPECT_EQ(O(1).x, 70);  // the earlier move no longer runs
    EXPECT_EQ(O(1).y, 80);
    images.MoveRate(1, 30, 40, Ease::Linear, Instant::Yes);
    EXPECT_EQ(O(1).Surface().GetRate(), 40);
    // The odd value 99 shows that an instant fade sets visible but does not touch alpha.
    O(2).alpha = 99;
    images.Fade(2, 30, true, Instant::Yes);
    EXPECT_EQ(O(2).visible, 1);
    EXPECT_EQ(O(2).alpha, 99);
    EXPECT_FALSE(O(2).fade.active);
    images.Shake(3, 30, 5, 5, Instant::Yes);
    images.Shake2(3, 30, 5, 5, 1, 1, Instant::Yes);
    EXPECT_FALSE(O(3).shake.active);
    // The step above ended with nothing running, so this fails if one of the later instant
    // commands sets the animating flag.
    EXPECT_FALSE(scene.IsAnimating());
}

TEST_F(SceneMovement, CommandsOnMissingSlotsDoNothing) {
    auto& images = scene.Images();
    // With four slots, 4 is the first index past the end; -1 and 1 << 30 lie far enough out to
    // catch a check made on one side only.
    for (int i : {-1, 4, 1 << 30}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(images.Move(i, 3, 1, 1, Ease::Linear, Ease::Linear, Instant::No), 0);
        EXPECT_EQ(images.Fade(i, 3, true, Instant::No), 0);
        EXPECT_EQ(images.SetPriority(i, 0), 0);
        EXPECT_EQ(images.Load(i, "x.bmp", {}), 0);
    }
    // A refused Move or Fade must not set the flag either, or the scene would count as animating
    // with no record to run.
    EXPECT_FALSE(scene.IsAnimating());
}

}  // namespace
