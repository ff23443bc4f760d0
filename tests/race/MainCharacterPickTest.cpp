/*
 * Feeds simulated pointer input to the assembly screen frame by frame and checks where the strip,
 * the preview frame and the racer's pick state end up. The first fixture builds the screen and
 * lets the strip come to rest, so its tests start from a still strip with PickHead3 centred. The
 * tests then drag, release or tap, and read the result from the strip's x, the previewed record
 * and the racer's counters. Level one has a fixture of its own, because there the strip stops at
 * its ends, while elsewhere parts wrap round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assembly/PickScreenTestKit.h"

namespace mf::test {
namespace {

// The racer's input on the assembly screen: drags move the strip, a lifted finger lets it
// coast and glide until a part stands centred under the preview frame, a tap on the centred
// part starts its exchange.
class MainCharacterPickTest : public PickScreenTest {
protected:
    // The assembly can only be built on the base set-up, and a tap or drag needs the "pick" state.
    // Settling last matters too: tests measure from a resting strip. A failed ASSERT here keeps
    // the test body from running.
    void SetUp() override {
        PickScreenTest::SetUp();
        BuildAssembly();
        ASSERT_EQ(racer->state, "pick");
        ASSERT_TRUE(Settle());
    }
    // The strip x at which a part stands centred.
    float CentredAt(const std::string& pickName) { return -Record(pickName)->target; }
    float PickX(const std::string& pickName) { return Record(pickName)->Node().Position().x; }
};

// The strip moves opposite to the part it centres: PickHead1 lies at -2.3, so the strip must go to
// +2.3 to bring it under the frame, and PickBody2 at 4.6 needs -4.6.
TEST_F(MainCharacterPickTest, TheStripStartsAtRestOnTheCentreHead) {
    EXPECT_EQ(StripX(), 0.0f);
    EXPECT_EQ(frame->previewProperty.get(), Record("PickHead3"));
    EXPECT_NEAR(CentredAt("PickHead1"), 2.3f, 1e-5f);
    EXPECT_NEAR(CentredAt("PickBody2"), -4.6f, 1e-5f);
}

// The cases lie on both sides of the 10 px cap and in both directions, so that a lost sign or a
// missing cap shows up.
struct DragCase {
    float pixels;  // of the finger in one frame
};
// GoogleTest finds this overload by argument type and uses it to print the parameter readably
// instead of as raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.pixels << " px";
}

class DragStep : public MainCharacterPickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragStep, AFrameOfDragMovesTheStripByTheFingersChangeScaledByItsPixelsUpToTen) {
    const float px = GetParam().pixels;
    // The touch gets a frame of its own before the strip is measured, so the difference below
    // comes from the move alone.
    Input().PointerDown(1, {270, 480});
    Frame(FRAME);
    const float before = StripX();
    Input().PointerMove(1, {270 + px, 480});
    Frame(FRAME);
    // At a width of 432, 30 px give h ≈ 2.43, and 2.43 / 60 × 10 ≈ 0.405 units. 10 px give 0.135.
    // Up to 10 px the step grows with the square of the pixels, above that only in proportion.
    const float h = px / float(Screen::width) * 35.0f;
    const float expected = h * FRAME * std::min(std::abs(px), 10.0f);
    EXPECT_NEAR(StripX() - before, expected, 1e-5f);
    // The distance used to tell a tap from a drag leaves out the pixel factor and the sign: the
    // same 30 px add about 0.0405, not 0.405.
    EXPECT_NEAR(racer->moved, std::abs(h * FRAME), 1e-6f);
    EXPECT_FALSE(racer->autoMove);
}

INSTANTIATE_TEST_SUITE_P(Pick, DragStep,
                         ::testing::Values(DragCase{2}, DragCase{10}, DragCase{-6}, DragCase{30},
                                           DragCase{-40}));

// Which part wins is left open; the test only asks that it is a new one and that the strip stands
// on its target. The distance dragged must be back at 0 as well, or it would count against the
// next tap.
TEST_F(MainCharacterPickTest, ADragAndReleaseGlidesUntilTheNextPartStandsCentred) {
    Drag(200, 150, 15);  // a swipe to the right: the heads on the left come in
    ASSERT_TRUE(Settle());
    const PartProperties* shown = frame->previewProperty.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, Record("PickHead3"));
    EXPECT_FLOAT_EQ(StripX(), -shown->target) << "exactly on the target";
    EXPECT_NEAR(shown->Node().Position().x, frameNode->Position().x, 1e-4f);
    EXPECT_GT(StripX(), 2.0f);
    EXPECT_TRUE(frame->canCollideP);
    EXPECT_EQ(racer->moved, 0.0f);
}

// Moves of 20 px a frame are twice the cap, so the swipe speed must read 10 when the finger lifts.
// The coast lasts until the speed is down to 2. The tolerance of 1.5 frames accepts 23 to 25
// frames of 1/60 s, and the bound of 100 keeps a speed that never falls from hanging the test.
TEST_F(MainCharacterPickTest, ASwipeAtFullSpeedCoastsForFourTenthsOfASecondBeforeTheGlide) {
    Input().PointerDown(1, {100, 480});
    Frame(FRAME);
    for (int i = 1; i <= 6; ++i) {
        Input().PointerMove(1, {100.0f + 20.0f * float(i), 480});
        Frame(FRAME);
    }
    EXPECT_FLOAT_EQ(racer->swipeSpeed, 10.0f);
    Input().PointerUp(1, {220, 480});
    int coasting = 0;
    for (; coasting < 100 && racer->swipeSpeed > 2.0f; ++coasting) Frame(FRAME);
    EXPECT_NEAR(coasting * FRAME, 0.4f, 1.5f * FRAME);
}

struct GlideCase {
    float offset;  // of the strip from the centred part
    float dt;
};
void PrintTo(const GlideCase& c, std::ostream* os) {
    *os << "offset " << c.offset << " at " << 1.0f / c.dt << " fps";
}

class Glide : public MainCharacterPickTest, public ::testing::WithParamInterface<GlideCase> {};

// Moving the strip directly leaves no swipe speed behind, so only the glide is at work. With
// offset 0.5 and dt 0.1 the full step of 0.8 is longer than the way left and has to end on 0, not
// at -0.3. The 20 extra frames compare exactly, to catch a strip that touches 0 once and then
// swings away again.
TEST_P(Glide, TheStripSettlesOnTheCentredPartAtAnyFrameRate) {
    Strip()->Translate({GetParam().offset, 0, 0});
    ASSERT_TRUE(Settle(GetParam().dt, 100));
    EXPECT_EQ(StripX(), 0.0f);
    for (int i = 0; i < 20; ++i) {
        Frame(GetParam().dt);
        ASSERT_EQ(StripX(), 0.0f) << "frame " << i;
    }
    EXPECT_EQ(frame->previewProperty.get(), Record("PickHead3"));
    EXPECT_TRUE(frame->canCollideP);
}

// At 8 units a second a frame of 0.1 s would step 0.8 past the target and back for ever.
INSTANTIATE_TEST_SUITE_P(Pick, Glide,
                         ::testing::Values(GlideCase{0.5f, 0.1f}, GlideCase{-0.5f, 0.1f},
                                           GlideCase{0.3f, 0.1f}, GlideCase{1.2f, 0.2f},
                                           GlideCase{-0.6f, 1.0f / 16.0f}, GlideCase{0.9f, FRAME}));

// The target 1.0 lies between the resting places 0 and 2.3, so a strip that stops there can only
// have followed targetPosition and not a part.
TEST_F(MainCharacterPickTest, WithNothingPreviewedTheStripGlidesToTheLastTarget) {
    frame->previewProperty = nullptr;
    frameNode->SetActive(false);  // no contact renews the preview
    racer->targetPosition = 1.0f;
    ASSERT_TRUE(Settle());
    EXPECT_EQ(StripX(), 1.0f);
}

TEST_F(MainCharacterPickTest, ATapOnTheCentredPartStartsItsExchangeAndHidesTheTutorialOnce) {
    // Making the part current lets the glide centre it without a finger, so no drag distance is
    // involved before the tap.
    frame->SetCurrentProperty(Record("PickBody1"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(hud->pickTutorial->ActiveSelf());
    Tap(ScreenPointOf(&Record("PickBody1")->Node()));
    EXPECT_TRUE(parts->transforming);
    EXPECT_FALSE(racer->once);
    EXPECT_FALSE(hud->pickTutorial->ActiveSelf());
    EXPECT_FALSE(frame->CanCollide()) << "the frame hides during the exchange";
    RunFor(1.5);
    EXPECT_FALSE(parts->transforming);
    // Slot 1 of the picked parts now holds body number 1, and the part's node has moved from the
    // strip to the holder.
    EXPECT_EQ(PartsPick::pickedParts[1], 1);
    EXPECT_EQ(PartNode("PickBody1")->Parent(), holder);
}

struct TapCase {
    int moves;  // finger moves of 1 px before it is lifted
    bool exchange;
};
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.moves << " moves";
}

class TapOrDrag : public MainCharacterPickTest, public ::testing::WithParamInterface<TapCase> {};

// Each 1-px move drags 1/width × 35 / 60 units (0.00135 at a width of 432): 37 of them reach 0.05.
TEST_P(TapOrDrag, ATouchIsATapOnlyWhileItHasDraggedLessThanTheTapDistance) {
    frame->SetCurrentProperty(Record("PickBody1"));
    ASSERT_TRUE(Settle());
    const glm::vec2 at = ScreenPointOf(&Record("PickBody1")->Node());
    Input().PointerDown(1, at);
    Frame(FRAME);
    // The finger swings between +1 px and its starting point, so it stays on the part while the
    // dragged distance adds up regardless of direction. 36 moves make about 0.0486 and 38 about
    // 0.0513, either side of the limit of 0.05. The counts are even, so the finger lifts where it
    // went down.
    for (int i = 1; i <= GetParam().moves; ++i) {
        Input().PointerMove(1, at + glm::vec2(i % 2, 0));
        Frame(FRAME);
    }
    Input().PointerUp(1, at);
    Frame(FRAME);
    EXPECT_EQ(parts->transforming, GetParam().exchange);
}

INSTANTIATE_TEST_SUITE_P(Pick, TapOrDrag,
                         ::testing::Values(TapCase{0, true}, TapCase{20, true}, TapCase{36, true},
                                           TapCase{38, false}, TapCase{80, false}));

class TapRefused : public MainCharacterPickTest,
                   public ::testing::WithParamInterface<std::string> {};

// PickBody1 and PickHead2 are on the strip but not centred, since it rests on PickHead3; PickBody0
// and PickHead0 are the worn parts, number 0 in their slots. Touching a part is enough to use up
// the tutorial, even when no exchange follows.
TEST_P(TapRefused, ATapOnAPartNotCentredOrWornChangesNothingButHidesTheTutorial) {
    Tap(ScreenPointOf(&Record(GetParam())->Node()));
    EXPECT_FALSE(parts->transforming);
    EXPECT_EQ(PartsPick::pickedParts, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(racer->once);
    EXPECT_FALSE(hud->pickTutorial->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Pick, TapRefused,
                         ::testing::Values("PickBody1", "PickHead2", "PickBody0", "PickHead0"));

TEST_F(MainCharacterPickTest, ATapThatHitsNothingStillShowsTheFrame) {
    // Hiding the frame first is what gives the last check its meaning: the tap itself must bring
    // it back.
    frame->HideFrame();
    ASSERT_FALSE(frame->CanCollide());
    Tap({270, 900});  // sky
    EXPECT_TRUE(frame->CanCollide());
    EXPECT_TRUE(racer->once) << "nothing was touched";
}

// The special head sits above the row so that the tap meets no other part. Opening the wheel
// clears the state, and the drag afterwards shows that an empty state leaves the strip where it
// was.
TEST_F(MainCharacterPickTest, ATapOnTheSpecialHeadOpensTheWheelAndStopsThePickInput) {
    SceneNode* special = AddPart({"HeadSpecial", "PickHeadSpecial", "common"});
    special->SetPosition({-3.0f, ROW.y + 2.0f, ROW.z});  // above the row
    Frames(2);
    Tap(ScreenPointOf(special->Child(0)));
    EXPECT_TRUE(hud->luckyWheel->ActiveSelf());
    EXPECT_EQ(racer->state, "");
    EXPECT_FALSE(racer->once);
    const float x = StripX();
    Drag(200, 150, 15);
    EXPECT_EQ(StripX(), x) << "no pick input until a screen sets \"pick\" again";
}

struct WrapCase {
    float pixels;          // of the swipes, right (+) or left (-)
    std::string pickName;  // the outermost part ahead: the first to reach the end
};
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.pickName;
}

class WrapAround : public MainCharacterPickTest, public ::testing::WithParamInterface<WrapCase> {};

// Four swipes of 300 px in 10 frames drag about 4 units each, far beyond the outermost part at
// 4.6. A negative product of old and new x means the part changed sides.
TEST_P(WrapAround, OutsideLevelOneTheStripDragsWithoutEndAndPartsReappearAtTheOtherEnd) {
    const WrapCase& c = GetParam();
    const float start = PartNode(c.pickName)->LocalPosition().x;
    for (int i = 0; i < 4; ++i) Drag(c.pixels > 0 ? 100 : 340, c.pixels, 10);
    EXPECT_GT(std::abs(StripX()), 6.0f) << "well past the outermost part";
    // The part that ran into the end came back in at the other end.
    EXPECT_LT(PartNode(c.pickName)->LocalPosition().x * start, 0.0f);
    // The row never has a gap: five parts a step apart between the strip's bounds, each
    // part's target its place.
    std::vector<float> row;
    for (const char* name : {"PickHead3", "PickHead1", "PickHead2", "PickBody1", "PickBody2"}) {
        row.push_back(PartNode(name)->LocalPosition().x);
        // The std::string makes this compare the text; two bare char pointers would compare
        // addresses.
        if (name != std::string("PickHead3")) {
            EXPECT_NEAR(Record(name)->target, row.back(), 1e-4f) << name;
        }
    }
    // Wrapping changes the order from left to right, so the places are sorted before neighbours
    // are compared.
    std::sort(row.begin(), row.end());
    for (std::size_t i = 1; i < row.size(); ++i) EXPECT_NEAR(row[i] - row[i - 1], STEP, 1e-4f);
    EXPECT_NEAR(row.front(), SideCheck::commonMin, 1e-4f);
    EXPECT_NEAR(row.back(), SideCheck::commonMax, 1e-4f);
    ASSERT_TRUE(Settle());
    ASSERT_NE(frame->previewProperty.get(), nullptr);
    EXPECT_NEAR(frame->previewProperty->Node().Position().x, 0.0f, 1e-4f)
        << "the strip still comes to rest on a part";
}

INSTANTIATE_TEST_SUITE_P(Pick, WrapAround,
                         ::testing::Values(WrapCase{300, "PickBody2"},
                                           WrapCase{-300, "PickHead2"}));

// Derives from the base fixture directly, because the level must be set before the assembly is
// built.
class LevelOnePick : public PickScreenTest {
protected:
    void SetUp() override {
        PickScreenTest::SetUp();
        game->currentLevel = 1;
        BuildAssembly();
        ASSERT_TRUE(Settle());
    }
};

TEST_F(LevelOnePick, InLevelOneTheStripStopsAtItsOutermostParts) {
    EXPECT_TRUE(SideCheck::disableSides);
    for (int i = 0; i < 4; ++i) Drag(100, 300, 10);
    EXPECT_NEAR(StripX(), racer->moveMax, 1e-5f);
    EXPECT_NEAR(racer->moveMax, 4.6f, 1e-4f) << "the leftmost head centred";
    // Twice as many swipes as before, as the strip now has to cross the whole range from 4.6 to
    // -4.6.
    for (int i = 0; i < 8; ++i) Drag(440, -300, 10);
    EXPECT_NEAR(StripX(), -4.6f, 1e-4f) << "the rightmost body centred";
    EXPECT_NEAR(PartNode("PickBody2")->LocalPosition().x, 4.6f, 1e-4f) << "nothing wraps";
}

}  // namespace
}  // namespace mf::test
