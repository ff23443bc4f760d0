#include "RaceRunTestKit.h"

#include "platform/anim/Animation.h"
#include "platform/input/Input.h"
#include "race/Bot.h"

namespace mf::test {
namespace {

// A whole race on a track of every obstacle, at the start values of every power.
TEST_F(RaceRun, TheRacerReachesTheFinishOfATrackWithEveryObstacle) {
    ASSERT_TRUE(LoadTrack("RaceAllPieces"));
    SetAllPowers(Powers::BASE_SPEED);
    StartRace();
    std::vector<std::string> shown;
    RunUntil(
        [&] {
            if (shown.empty() || shown.back() != Racer()->animState)
                shown.push_back(Racer()->animState);
            return Racer()->state == "disableControls";
        },
        120.0);
    ASSERT_EQ(Racer()->state, "disableControls") << "stuck at z " << At().z << ", y " << At().y;
    // Each way of moving was shown on the way.
    for (const char* anim : {"Swim", "Punch", "Climb", "Walk", "Hang", "Jump", "Sit"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), anim), shown.end()) << anim;
}

// Punching: 13 + (1 - (strong - 5.05) / 3) × 20 waits of 0.1 s, then 0.1 s as the wall breaks.
struct PunchCase {
    float strong;
    int waits;
};

std::ostream& operator<<(std::ostream& os, const PunchCase& c) {
    return os << "strong " << c.strong << ", " << c.waits << " waits";
}

class PunchLength : public RaceRun, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchLength, AWeakerRacerPunchesLonger) {
    ASSERT_TRUE(LoadTrack("RaceWallRow"));
    SetAllPowers(Powers::BASE_SPEED);
    GetPowers()->strongVal = GetParam().strong;
    StartRace();
    const double t = TimeWhile([&] { return Racer()->state == "punch"; });
    EXPECT_NEAR(t, (GetParam().waits + 1) * 0.1, 1.5 * DT);
    // The wall is gone and the racer runs on through its lane.
    RunUntilState("disableControls", 10.0);
    EXPECT_EQ(Racer()->state, "disableControls");
}

INSTANTIATE_TEST_SUITE_P(RaceRun, PunchLength,
                         ::testing::Values(PunchCase{5.05f, 33}, PunchCase{6.55f, 23},
                                           PunchCase{8.05f, 13}));

// Steering: a finger that moves 1% of the screen width a frame moves the racer
// 120 × 0.01 × walkSpeed × dt sideways in that frame: at 6.05 and 1/60 s, 0.121 units.
class DragSteering : public RaceRun, public ::testing::WithParamInterface<int> {};

TEST_P(DragSteering, ADragMovesTheRacerSidewaysByTheMovementRule) {
    ASSERT_TRUE(LoadTrack("RacePool"));
    SetAllPowers(Powers::BASE_SPEED);
    StartRace();
    Step();
    const int frames = GetParam();
    const float startX = At().x;
    const float w = float(Screen::width);
    float x = w * 0.5f;
    Touches().PointerDown(0, {x, 300.0f});
    Step();  // the touch begins: no steering yet
    for (int i = 0; i < frames; ++i) {
        x -= w * 0.01f * (frames > 0 ? 1.0f : 0.0f);
        Touches().PointerMove(0, {x, 300.0f});
        Step();
    }
    Touches().PointerUp(0, {x, 300.0f});
    Step();
    EXPECT_NEAR(At().x - startX, -frames * 120.0f * 0.01f * 6.05f / 60.0f, 0.002f * frames + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(RaceRun, DragSteering, ::testing::Values(0, 1, 10));

// After the finish the racer runs on into the base, where a touch drag walks it: the knob
// follows the finger, the racer turns to it and walks at 5.5 × 2.15 along (f.x, -1, f.z)
// normalised, so 11.825 / √2 ≈ 8.36 units a second over the ground.
TEST_F(RaceRun, AfterTheFinishTheRacerRunsIntoTheBaseAndWalksByTheJoystick) {
    ASSERT_TRUE(LoadTrack("RacePool"));
    SetAllPowers(Powers::BASE_SPEED);
    StartRace();
    RunUntilState("base", 30.0);
    ASSERT_EQ(Racer()->state, "base");
    RunFor(0.2);
    const glm::vec3 before = At();
    RunFor(0.5);
    EXPECT_NEAR(glm::distance(At(), before), 0.0f, 1e-3f) << "no touch, no walking";

    // Drag to the right of where the finger went down: the racer turns right and walks.
    const glm::vec2 down{270.0f, 300.0f};
    Touches().PointerDown(0, down);
    Step();
    Touches().PointerMove(0, down + glm::vec2(150.0f, 0.0f));
    const glm::vec3 start = At();
    for (int i = 0; i < 60; ++i) Step();
    const glm::vec3 moved = At() - start;
    EXPECT_GT(moved.x, 0.9f * 8.36f * 59.0f / 60.0f);
    EXPECT_LT(moved.x, 1.02f * 8.36f);
    EXPECT_NEAR(moved.z, 0.0f, 0.5f);
    Touches().PointerUp(0, down + glm::vec2(150.0f, 0.0f));
    Step();
    const glm::vec3 stopped = At();
    RunFor(0.3);
    EXPECT_NEAR(glm::distance(At(), stopped), 0.0f, 1e-3f) << "lifting the finger stops it";
}

// Every level's track takes the racer, at the lowest and at the highest values, over each of
// its obstacles to the finish and on into its base.
struct LevelCase {
    int level;
    float power;
};

std::ostream& operator<<(std::ostream& os, const LevelCase& c) {
    return os << "Level" << c.level << " at " << c.power;
}

std::vector<LevelCase> EveryLevel() {
    std::vector<LevelCase> cases;
    for (int n = 1; n <= 30; ++n)
        for (float v : {Powers::MIN_SPEED, Powers::MAX_SPEED}) cases.push_back({n, v});
    return cases;
}

class LevelRun : public RaceRun, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelRun, TheLevelsTrackTakesTheRacerIntoItsBase) {
    ASSERT_TRUE(LoadLevel("Level" + std::to_string(GetParam().level)));
    ASSERT_NE(Racer()->finishLine.get(), nullptr);
    EXPECT_EQ(Racer()->finishLine->Name(), "Finish");
    SetAllPowers(GetParam().power);
    // The track alone: the level's rivals are taken off (their races are in BotRunTest).
    Bot::DisableBots();
    StartRace();
    RunUntilState("base", 180.0);  // the longest level at the lowest power takes about 2 minutes
    EXPECT_EQ(Racer()->state, "base") << "stuck at z " << At().z << ", y " << At().y;
}

INSTANTIATE_TEST_SUITE_P(RaceRun, LevelRun, ::testing::ValuesIn(EveryLevel()));

// At game over the camera is hung from the racer's TfObject where it stands, and its clip
// CamFinish starts from the race pose there, so the view does not jump; then it pulls back.
TEST_F(RaceRun, AtGameOverTheCameraHangsFromTheTurningObjectWithoutAJump) {
    ASSERT_TRUE(LoadTrack("RacePool"));
    SetAllPowers(Powers::BASE_SPEED);
    StartRace();
    RunFor(1.0);
    SceneNode* camera = Find("CameraRig/Main Camera");
    ASSERT_NE(camera, nullptr);
    const glm::vec3 before = camera->Position();
    Racer()->GameOver();
    ASSERT_NE(camera->Parent(), nullptr);
    EXPECT_EQ(camera->Parent()->Name(), "TfObject");
    Step();
    // The rig trails a racer at 6.05 by 6.05 / 12 ≈ 0.5 units, where TfObject hangs.
    EXPECT_LT(glm::distance(camera->Position(), before), 0.15f);
    auto* clip = camera->GetComponent<Animation>();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsPlaying("CamFinish"));
    RunFor(4.0);
    EXPECT_GT(glm::distance(camera->Position(), At()), glm::distance(before, At()) + 2.0f);
}

}  // namespace
}  // namespace mf::test
