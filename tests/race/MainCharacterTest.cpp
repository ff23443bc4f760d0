#include <gtest/gtest.h>

#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "race/RaceTestSupport.h"

namespace mf::test {
namespace {

class MainCharacterTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        BuildLevel();
    }
    glm::vec3 At() const { return racerNode->Position(); }
};

TEST_F(MainCharacterTest, TakesItsCameraRigOffsetAndStartDistanceOnItsFirstFrame) {
    Frame(FRAME);
    EXPECT_EQ(MainCharacter::Instance.get(), racer);
    EXPECT_EQ(racer->cam.get(), camera);
    EXPECT_EQ(racer->cameraParent.get(), rig);
    // Racer (0, 1, 0) minus rig (0, 7, -12).
    EXPECT_NEAR(racer->cameraOffset.x, 0.0f, 1e-5f);
    EXPECT_NEAR(racer->cameraOffset.y, -6.0f, 1e-5f);
    EXPECT_NEAR(racer->cameraOffset.z, 12.0f, 1e-5f);
    EXPECT_NEAR(racer->distanceFromStart, 100.0f, 1e-4f);
    EXPECT_FALSE(model->ActiveSelf()) << "the body stays hidden until the character is shown";
    EXPECT_EQ(racer->state, "pick");
    EXPECT_EQ(racer->animState, "tPose");
}

// One frame at 1/60 s and walkSpeed 6: the racer runs 0.1 forward in the race states and the
// run-out, and stands in every other state (the base walks only by touch).
struct StateCase {
    const char* state;
    float forward;
};

class StateTable : public MainCharacterTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateTable, RunsOnlyInTheRaceStatesAndTheRunOut) {
    Racing(GetParam().state, 6.0f);
    racer->bridgePosition = 0.0f;  // the lane of "walk" and "gate" is the racer's own
    const float z = At().z;
    Frame(FRAME);
    EXPECT_NEAR(At().z - z, GetParam().forward, 1e-4f) << GetParam().state;
}

INSTANTIATE_TEST_SUITE_P(
    States, StateTable,
    ::testing::Values(StateCase{"race", 0.1f}, StateCase{"walk", 0.1f}, StateCase{"gate", 0.1f},
                      StateCase{"disableControls", 0.1f}, StateCase{"base", 0.0f},
                      StateCase{"countdown", 0.0f}, StateCase{"punch", 0.0f},
                      StateCase{"hack", 0.0f}, StateCase{"null", 0.0f}, StateCase{"newParts", 0.0f},
                      StateCase{"home", 0.0f}, StateCase{"", 0.0f}, StateCase{"pick", 0.0f},
                      StateCase{"packet", 0.0f}, StateCase{"Race", 0.0f}),
    [](const auto& info) {
        std::string s = info.param.state;
        return s.empty() ? std::string("Empty") : s;
    });

TEST_F(MainCharacterTest, ADragOfOnePercentOfTheWidthInAFrameSteersPointOneTwoSideways) {
    Racing("race", 6.0f);
    const float w = float(Screen::width);  // the game may have lowered the resolution
    Input().PointerDown(1, {0.5f * w, 480});
    Frame(FRAME);  // the touch begins: the finger's place is taken, no steering
    EXPECT_NEAR(racer->fingerPosition, 0.5f, 1e-6f);
    const float x = At().x;
    Input().PointerMove(1, {0.51f * w, 480});
    Frame(FRAME);
    // 0.01 × 120 × 6 / 60
    EXPECT_NEAR(At().x - x, 0.12f, 1e-4f);
    EXPECT_NEAR(racer->fingerPosition, 0.51f, 1e-6f);
    const float held = At().x;
    Frame(FRAME);  // the finger holds still
    EXPECT_NEAR(At().x - held, 0.0f, 1e-5f);
}

TEST_F(MainCharacterTest, TheHorizontalAxisSteersOnWindowsInsteadOfTheDrag) {
    SystemInfo::operatingSystem = "Windows 11";
    Racing("race", 6.0f);
    const float x = At().x;
    Input().PointerDown(1, {270, 480});
    Frame(FRAME);
    Input().PointerMove(1, {300, 480});
    Frame(FRAME);
    EXPECT_NEAR(At().x - x, 0.0f, 1e-5f) << "no key held: the axis is 0, the drag does not count";
    EXPECT_NEAR(racer->fingerPosition, 300.0f / float(Screen::width), 1e-6f)
        << "the finger is still followed";
}

struct LaneCase {
    const char* state;
    float lane;      // bridgePosition
    float sideways;  // expected x step in one frame
};

class LanePull : public MainCharacterTest, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(LanePull, PullsTheRacerTowardsItsLane) {
    Racing(GetParam().state, 6.0f);
    racer->bridgePosition = GetParam().lane;
    const float x = At().x;
    Frame(FRAME);
    EXPECT_NEAR(At().x - x, GetParam().sideways, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, LanePull,
    ::testing::Values(LaneCase{"walk", 1.0f, 0.1f},    // 1 unit × 6 / 60
                      LaneCase{"gate", -2.0f, -0.2f},  // 2 units to the left
                      LaneCase{"walk", 0.0f, 0.0f},    // on its lane already
                      // A lane state without a lane holds its line; it is not pulled 2000 units.
                      LaneCase{"walk", MainCharacter::NO_LANE, 0.0f},
                      LaneCase{"gate", -1500.0f, 0.0f}));

TEST_F(MainCharacterTest, SinksAtAQuarterOfItsSpeedWhenNothingHoldsItUp) {
    racerNode->SetPosition({0, 20, 0});
    Racing("race", 6.0f);
    const float y = At().y;
    Frame(FRAME);
    EXPECT_NEAR(At().y - y, -0.025f, 1e-4f);  // -0.25 × 6 / 60
}

struct ProgressCase {
    float distance;  // from the racer to the finish line
    float progress;  // 1 - |d - 1| / 100
};

class Progress : public MainCharacterTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, FollowsTheDistanceToTheFinish) {
    Racing("race", 0.0f);
    racerNode->SetPosition({0, 1, 100 - GetParam().distance});
    Frame(FRAME);
    EXPECT_NEAR(hud->progress->fillAmount, GetParam().progress, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Distances, Progress,
                         ::testing::Values(ProgressCase{100.0f, 0.01f}, ProgressCase{51.0f, 0.5f},
                                           ProgressCase{1.0f, 1.0f}, ProgressCase{0.0f, 0.99f}));

TEST_F(MainCharacterTest, AStartAtTheFinishReportsNoProgressRatherThanDividingByZero) {
    finish->SetPosition(At());
    Frame(FRAME);
    EXPECT_EQ(racer->distanceFromStart, 0.0f);
    hud->progress->fillAmount = 0.25f;
    racer->state = "race";
    Frame(FRAME);
    EXPECT_EQ(hud->progress->fillAmount, 0.25f);
}

TEST_F(MainCharacterTest, TheRunOutKeepsTheLastSpeedAndIgnoresTheFinger) {
    Racing("disableControls", 6.0f);
    Input().PointerDown(1, {270, 480});
    Frame(FRAME);
    const glm::vec3 at = At();
    Input().PointerMove(1, {400, 480});
    Frame(FRAME);
    EXPECT_NEAR(At().x - at.x, 0.0f, 1e-5f);
    EXPECT_NEAR(At().z - at.z, 0.1f, 1e-4f);
}

// The rig eases after the racer every frame, whatever the state. Offset (0, -6, 12): the rig
// aims at the racer's height - 6... in y and z, and at the racer's own x sideways.
struct RigCase {
    const char* name;
    glm::vec3 racerAt;
    float dt;
    glm::vec3 rigAfter;
};

class CameraRig : public MainCharacterTest, public ::testing::WithParamInterface<RigCase> {};

TEST_P(CameraRig, EasesAfterTheRacer) {
    Frame(FRAME);
    racer->state = "countdown";
    racerNode->SetPosition(GetParam().racerAt);
    Frame(GetParam().dt);
    const glm::vec3 r = rig->Position();
    EXPECT_NEAR(r.x, GetParam().rigAfter.x, 1e-4f);
    EXPECT_NEAR(r.y, GetParam().rigAfter.y, 1e-4f);
    EXPECT_NEAR(r.z, GetParam().rigAfter.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Follow, CameraRig,
                         ::testing::Values(
                             // Sideways: 0 + (2 - 0) × 7.5 / 60 = 0.25.
                             RigCase{"Sideways", {2, 1, 0}, FRAME, {0.25f, 7, -12}},
                             // Up: dy = (4 - (7 - 6)) × 2 / 60 = 0.1, taken twice: 7.2.
                             RigCase{"HeightStepTakenTwice", {0, 4, 0}, FRAME, {0, 7.2f, -12}},
                             // Racer x + offset z = -12 + 12 = 0 = rig x: the sideways step (and
                             // the second dy) is skipped: 7.1.
                             RigCase{"XTestAgainstTheOffsetsZ", {-12, 4, 0}, FRAME, {0, 7.1f, -12}},
                             // Depth: -12 + (5 - 0) × 12 / 60 = -11.
                             RigCase{"Depth", {0, 1, 5}, FRAME, {0, 7, -11}},
                             // A frame of 0.3 s: 12 × 0.3 and 7.5 × 0.3 are above 1, so the rig
                             // lands on its target (z -7, x 2) rather than past it (z 6, x 4.5).
                             RigCase{"LongFrameNeverOvershoots", {2, 1, 5}, 0.3f, {2, 7, -7}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The body tilts towards the ground's slope by a tenth of the gap per frame (5 × the 0.02 s
// physics step); from 30 degrees over flat ground: 30 - 3 = 27.
struct PitchCase {
    const char* name;
    const char* animState;
    float fixedStep;
    float pitchAfter;
};

class SurfaceAlignment : public MainCharacterTest,
                         public ::testing::WithParamInterface<PitchCase> {};

TEST_P(SurfaceAlignment, TiltsTheBodyTowardsTheGround) {
    const float step = Time::fixedDeltaTime;
    Racing("race", 0.0f);
    racer->animState = GetParam().animState;
    model->SetEulerAngles({30, 0, 0});
    Time::fixedDeltaTime = GetParam().fixedStep;
    Frame(FRAME);
    Time::fixedDeltaTime = step;
    EXPECT_NEAR(WrapAngle(model->EulerAngles().x), GetParam().pitchAfter, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Pitch, SurfaceAlignment,
                         ::testing::Values(PitchCase{"Running", "Run", 0.02f, 27.0f},
                                           PitchCase{"NotWhilePunching", "Punch", 0.02f, 30.0f},
                                           // 5 × 0.25 is above 1: the turn stops at the ground's
                                           // pitch, not past it (30 - 37.5 = -7.5).
                                           PitchCase{"ALongStepNeverOvershoots", "Run", 0.25f,
                                                     0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainCharacterTest, RaceStartedRunsAtTheSpeedValueWithWindAndTellsTheRivals) {
    powers->speedVal = 7.0f;
    SceneNode* rivalNode = SceneNode::Create("Rival");
    Bot* rival = rivalNode->AddComponent<Bot>();
    Frame(FRAME);
    racer->RaceStarted();
    EXPECT_EQ(racer->state, "race");
    EXPECT_EQ(racer->animState, "Run");
    EXPECT_FLOAT_EQ(racer->walkSpeed, 7.0f);
    EXPECT_EQ(rival->state, "race");
}

TEST_F(MainCharacterTest, StatesSwitchedFromOutside) {
    Frame(FRAME);
    racer->BaseMove();
    EXPECT_EQ(racer->state, "base");
    racer->walkSpeed = 3.0f;
    racer->BaseIdle();
    EXPECT_EQ(racer->state, "");
    EXPECT_EQ(racer->animState, "Idle");
    EXPECT_EQ(racer->walkSpeed, 0.0f);
    racer->PickState();
    EXPECT_EQ(racer->state, "pick");
    racer->once = false;
    racer->ResetOnce();
    EXPECT_TRUE(racer->once);
}

}  // namespace
}  // namespace mf::test
