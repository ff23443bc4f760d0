#include "RaceRunTestKit.h"

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Prefabs.h"

namespace mf::test {
namespace {

// Each obstacle is crossed at the power its rule names: the racer's time across at the
// lowest and the highest value of that power, every other power at the start value 6.05.
// Distances are measured on the pieces as tools/make-levels lays them: from where the
// racer's capsule (radius 0.35) first touches the start volume to where it touches the end.
struct CrossingCase {
    const char* track;
    const char* power;     // which value is set to 5.05 or 8.05
    const char* while_;    // what the racer shows while crossing: "anim:X" or "state:X"
    double expectedAt505;  // seconds
    double expectedAt805;
    double tolerance;
};

std::ostream& operator<<(std::ostream& os, const CrossingCase& c) {
    return os << c.track << " at " << c.power;
}

// Pool: PoolStart's near face at 1.0, PoolEnd's at 15.2: 14.2 - 2 × 0 (both touched by the
// capsule's front) = 14.2 units swum. Climb: ClimbEnd's bottom at 2.5 + 1.55, reached by the
// capsule's top (1.6 above the feet) when the feet are 2.45 up. Bridge: 1.0 to 14.5, 13.5
// units at the fly value (speed 6.05 is not above 6.5: the racer walks across). Monkey bars:
// 0.5 to 13.5, 13 units hanging at the climb value. Wall: 13 + (1 - (s - 5.05) / 3) × 20
// waits of 0.1 s, and 0.1 s more as it breaks: 3.4 s and 1.4 s. Hacking: the same waits,
// without the last: 3.3 s and 1.3 s.
const CrossingCase CROSSINGS[] = {
    {"RacePool", "swim", "anim:Swim", 14.2 / 5.05, 14.2 / 8.05, 0.06},
    {"RaceClimb", "climb", "anim:Climb", 2.45 / 5.05, 2.45 / 8.05, 0.04},
    {"RaceBridge", "fly", "anim:Walk", 13.5 / 5.05, 13.5 / 8.05, 0.06},
    {"RaceMonkeyBars", "climb", "anim:Hang", 13.0 / 5.05, 13.0 / 8.05, 0.06},
    {"RaceWallRow", "strong", "state:punch", 3.4, 1.4, 0.04},
    {"RaceHackingSpot", "science", "state:hack", 3.3, 1.3, 0.04},
};

class ObstacleCrossing : public RaceRun, public ::testing::WithParamInterface<CrossingCase> {
protected:
    double Cross(float value) {
        const CrossingCase& c = GetParam();
        EXPECT_TRUE(LoadTrack(c.track));
        SetAllPowers(Powers::BASE_SPEED);
        Powers& p = *GetPowers();
        const std::string power = c.power;
        float* v = power == "swim"     ? &p.swimVal
                   : power == "climb"  ? &p.climbVal
                   : power == "fly"    ? &p.flyVal
                   : power == "strong" ? &p.strongVal
                                       : &p.scienceVal;
        *v = value;
        StartRace();
        const std::string shown = c.while_;
        const bool anim = shown.rfind("anim:", 0) == 0;
        const std::string name = shown.substr(shown.find(':') + 1);
        const double t =
            TimeWhile([&] { return (anim ? Racer()->animState : Racer()->state) == name; });
        // Whatever the power, the racer gets over the obstacle and on to the finish.
        RunUntilState("disableControls", 30.0);
        EXPECT_EQ(Racer()->state, "disableControls") << "stuck at z " << At().z << ", y " << At().y;
        return t;
    }
};

TEST_P(ObstacleCrossing, AWeakRacerCrossesSlowerAtTheRatesPower) {
    EXPECT_NEAR(Cross(Powers::MIN_SPEED), GetParam().expectedAt505, GetParam().tolerance);
}

TEST_P(ObstacleCrossing, AStrongRacerCrossesQuickerAtTheRatesPower) {
    EXPECT_NEAR(Cross(Powers::MAX_SPEED), GetParam().expectedAt805, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(TrackPieces, ObstacleCrossing, ::testing::ValuesIn(CROSSINGS));

// The hurdle: the jump clears the bar (0.9 high) at any fly and speed value, and the racer
// lands beyond it in its lane. Time across: 0.1 s at the fly value, then running at 6.05
// from HurdleStart's near face (0.5) to HurdleEnd's (7.0).
struct HurdleCase {
    float fly;
    float speed;
};

std::ostream& operator<<(std::ostream& os, const HurdleCase& c) {
    return os << "fly " << c.fly << ", speed " << c.speed;
}

class HurdleJump : public RaceRun, public ::testing::WithParamInterface<HurdleCase> {};

TEST_P(HurdleJump, TheJumpClearsTheHurdleAndLandsInTheLane) {
    ASSERT_TRUE(LoadTrack("RaceHurdle"));
    SetAllPowers(Powers::BASE_SPEED);
    GetPowers()->flyVal = GetParam().fly;
    GetPowers()->speedVal = GetParam().speed;
    StartRace();
    RunUntilState("walk", 10.0);
    ASSERT_EQ(Racer()->state, "walk");
    const float laneX = Racer()->bridgePosition;
    float highestOverBar = -1.0f;
    const double t = TimeWhile([&] {
        const glm::vec3 p = At();
        const float hurdle = PIECE_Z + 2.0f;  // the bar's near face, 0.2 deep
        if (p.z + RACER_RADIUS > hurdle && p.z - RACER_RADIUS < hurdle + 0.2f)
            highestOverBar = std::max(highestOverBar, p.y);
        return Racer()->state == "walk";
    });
    const float speed = GetParam().speed, fly = GetParam().fly;
    EXPECT_NEAR(t, 0.1 + (6.5 - fly * 0.1) / speed, 0.05);
    EXPECT_GT(highestOverBar, 0.9f) << "the racer went through the hurdle";
    EXPECT_NEAR(At().x, laneX, 0.05f);
    EXPECT_NEAR(At().y, 0.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(TrackPieces, HurdleJump,
                         ::testing::Values(HurdleCase{5.05f, 5.05f}, HurdleCase{8.05f, 8.05f},
                                           HurdleCase{5.05f, 8.05f}, HurdleCase{8.05f, 5.05f}));

// A racer fast enough to fly over the bridge (speed above 6.5) is steered freely: one that
// misses the plank falls into the shallow gap and runs up the ramp out to the finish.
TEST_F(RaceRun, ARacerThatMissesThePlankRunsOutOfTheGap) {
    ASSERT_TRUE(LoadTrack("RaceBridge"));
    SetAllPowers(Powers::BASE_SPEED);
    GetPowers()->speedVal = 7.0f;
    Racer()->Node().SetPosition({3.0f, 0.0f, At().z});
    StartRace();
    float lowest = 0.0f;
    RunUntil(
        [&] {
            lowest = std::min(lowest, At().y);
            return Racer()->state == "disableControls";
        },
        30.0);
    EXPECT_EQ(Racer()->state, "disableControls");
    EXPECT_LT(lowest, -1.0f);  // it was down in the gap
    EXPECT_NEAR(At().y, 0.0f, 0.02f);
}

// At the gate every racer is led to the middle lane, whichever lane it came in.
class GateLanes : public RaceRun, public ::testing::WithParamInterface<float> {};

TEST_P(GateLanes, ARacerFromAnyLaneGoesThroughTheGate) {
    ASSERT_TRUE(LoadTrack("RaceGate"));
    SetAllPowers(Powers::BASE_SPEED);
    Racer()->Node().SetPosition({GetParam(), 0.0f, At().z});
    StartRace();
    RunUntilZ(PIECE_Z + 5.5f, 10.0);  // past the posts
    EXPECT_GE(At().z, PIECE_Z + 5.5f);
    EXPECT_NEAR(At().x, 0.0f, 0.85f);
    RunUntilState("disableControls", 10.0);
    EXPECT_EQ(Racer()->state, "disableControls");
}

INSTANTIATE_TEST_SUITE_P(TrackPieces, GateLanes, ::testing::Values(-3.0f, 0.0f, 3.0f));

// A lane volume pulls the racer to its x and takes the steering; the reset gives the steering
// back but keeps the lane, until the lane's end clears it, so the gate after it is taken.
TEST_F(RaceRun, ALaneLeadsTheRacerToItsXUntilItsResetGivesTheSteeringBack) {
    ASSERT_TRUE(LoadTrack("RaceLane"));
    SetAllPowers(Powers::BASE_SPEED);
    StartRace();
    RunUntilState("walk", 10.0);
    ASSERT_EQ(Racer()->state, "walk");
    EXPECT_FLOAT_EQ(Racer()->bridgePosition, 3.0f);
    RunUntilState("race", 10.0);
    EXPECT_NEAR(At().x, 3.0f, 0.01f);  // 8 units at 6.05 pulled it there
    EXPECT_FLOAT_EQ(Racer()->bridgePosition, 3.0f);
    RunUntil([&] { return !Racer()->HasLaneTarget(); }, 10.0);
    EXPECT_FALSE(Racer()->HasLaneTarget());
    RunUntilState("disableControls", 10.0);
    EXPECT_EQ(Racer()->state, "disableControls");
}

// Each volume of the track pieces is read as its own kind: its name holds its word and none
// that the racers test before it.
struct VolumeCase {
    const char* prefab;
    const char* path;
    const char* word;
};

const VolumeCase VOLUMES[] = {
    {"Track/Pool", "PoolStart", "Pool"},
    {"Track/Pool", "PoolEnd", "Pool"},
    {"Track/Climb", "ClimbStart", "Climb"},
    {"Track/Climb", "ClimbEnd", "Climb"},
    {"Track/Bridge", "BridgeStart", "Bridge"},
    {"Track/Bridge", "BridgeEnd", "Bridge"},
    {"Track/MonkeyBars", "MonkeyBarsStart", "MonkeyBars"},
    {"Track/MonkeyBars", "MonkeyBarsEnd", "MonkeyBars"},
    {"Track/Hurdle", "HurdleStart0", "Hurdle"},
    {"Track/Hurdle", "HurdleEnd", "Hurdle"},
    {"Track/WallRow", "Wall1", "Wall"},
    {"Track/WallRow", "Wall1/BotPos", "BotPos"},
    {"Track/HackingSpot", "HackingSpot/HackingSpotStart2", "HackingSpot"},
    {"Track/HackingSpot", "HackingSpot/Place1/Chair", "Chair"},
    {"Track/HackingSpot", "HackingSpotEnd", "HackingSpot"},
    {"Track/Gate", "GateStart", "Gate"},
    {"Track/Gate", "GateEnd", "Gate"},
    {"Track/Finish", "Finish", "Finish"},
    {"Track/Brick", ".", "Diamond"},
    {"Track/Lane", ".", "Move"},
    {"Track/LaneReset", ".", "ResetM"},
    {"Track/LaneEnd", ".", "HackingSpot"},
};

std::ostream& operator<<(std::ostream& os, const VolumeCase& c) {
    return os << c.prefab << " " << c.path;
}

class PieceVolumes : public RaceRun, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(PieceVolumes, AVolumeIsReadAsItsOwnKind) {
    const SceneNode* root = Prefabs::Load(GetParam().prefab);
    ASSERT_NE(root, nullptr);
    const std::string path = GetParam().path;
    const SceneNode* v = path == "." ? root : root->Find(path);
    ASSERT_NE(v, nullptr) << path;
    const auto& words = MainCharacter::ContactWords();
    const int kind = FirstWordIn(v->Name(), words);
    ASSERT_GE(kind, 0) << v->Name();
    EXPECT_EQ(words[std::size_t(kind)], GetParam().word) << v->Name();
    const BoxCollider* box = v->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Kind(), ColliderKind::TRIGGER);
}

INSTANTIATE_TEST_SUITE_P(TrackPieces, PieceVolumes, ::testing::ValuesIn(VOLUMES));

}  // namespace
}  // namespace mf::test
