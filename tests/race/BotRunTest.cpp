/*
 * Runs whole races between the player's racer and rivals, and checks who finishes first and what
 * becomes of the losers. A test loads a track, sets the player's powers, adds rivals with powers
 * of their own and starts everyone through StartAll. It then advances the race until a finish or a
 * time limit and reads the states of both sides. Rivals are found through the static list
 * Bot::Instances, which must therefore be empty when a test begins.
 */
#include "RaceRunTestKit.h"
#include "race/Bot.h"

#include <set>

namespace mf::test {
namespace {

// Whole runs with rivals beside the player's racer on the test tracks: a rival is the racer's
// model under a node with a mover and a Bot, built from scene data as a level holds it.
class BotRun : public RaceRun {
protected:
    void SetUp() override {
        RaceRun::SetUp();
        Bot::Instances.clear();
    }

    // Builds a rival from scene data and returns it, or null after recording a failure. The list
    // size makes its name unique, which matters because the mesh and body are referred to by paths
    // starting with that name.
    Bot* AddRival(glm::vec3 at, float power) {
        const std::string name = "Rival" + std::to_string(Bot::Instances.size());
        const nlohmann::json doc = {
            {"format", 1},
            {"nodes",
             {{{"name", name},
               {"layer", "Ignore Raycast"},
               {"position", {at.x, at.y, at.z}},
               {"components",
                {{{"type", "CharacterMover"},
                  {"center", {0, 0.8, 0}},
                  {"radius", RACER_RADIUS},
                  {"height", 1.6},
                  {"stepOffset", 0.3}},
                 {{"type", "Bot"},
                  {"mesh", name + "/Model"},
                  {"inGameCharacter", name + "/Model/Body"}}}},
               {"children", {{{"prefab", "RacerModel"}, {"name", "Model"}}}}}}}};
        BuiltScene scene = BuildScene(engine, doc, "rival");
        EXPECT_TRUE(scene.Ok()) << JoinProblems(scene.problems);
        // EXPECT_TRUE only records the failure, and a function returning a value cannot use
        // ASSERT, so the early return keeps a broken scene from being attached.
        if (!scene.Ok()) return nullptr;
        AttachScene(engine, scene);
        // A rival joins the list when its node is attached, so the newest entry is the one just
        // built.
        Bot* b = Bot::Instances.empty() ? nullptr : Bot::Instances.back().get();
        if (b) {
            b->powersSet = true;  // the test sets the values
            // Running has a lower ceiling than the other five powers, so only this value is
            // capped.
            b->speedVal = std::min(power, Bot::MAX_WALK_SPEED);
            b->swimVal = b->climbVal = b->flyVal = b->strongVal = b->scienceVal = power;
        }
        return b;
    }

    // Rivals are created with their bodies hidden, so they are shown before being set racing.
    void StartAll() {
        StartRace();
        Bot::ShowBots();
        Bot::OnRaceStarted();
    }
};

TEST_F(BotRun, AStrongRivalReachesTheFinishFirstAndThePlayerLoses) {
    ASSERT_TRUE(LoadTrack("RaceAllPieces"));
    SetAllPowers(Powers::MIN_SPEED);
    Bot* rival = AddRival({1.5f, 0, 7}, Bot::MAX_SPEED);
    ASSERT_NE(rival, nullptr);
    StartAll();
    std::set<std::string> states;
    RunUntil(
        [&] {
            // The state is noted at each check, since obstacle states such as "punch" are over by
            // the time the race ends.
            states.insert(rival->state);
            // The player finishing first also ends the wait, so a lost race fails at once and not
            // at the time limit.
            return rival->HasFinished() || Racer()->state == "disableControls";
        },
        120.0);
    EXPECT_TRUE(rival->HasFinished()) << "rival stuck at " << rival->Node().Position().z;
    // It punched, hacked and took lanes on the way.
    for (const char* s : {"punch", "hack", "walk", "gate"}) EXPECT_TRUE(states.count(s)) << s;
    EXPECT_FALSE(rival->dead);
    EXPECT_NE(Racer()->state, "disableControls") << "the player's racer lost";
}

TEST_F(BotRun, ThePlayerFirstAtTheFinishMakesEveryRivalLose) {
    ASSERT_TRUE(LoadTrack("RaceAllPieces"));
    SetAllPowers(Powers::MAX_SPEED);
    Bot* a = AddRival({1.5f, 0, 7}, Bot::MIN_SPEED);
    Bot* b = AddRival({-1.5f, 0, 7}, Bot::MIN_SPEED);
    ASSERT_NE(b, nullptr);
    StartAll();
    RunUntilState("disableControls", 120.0);
    // The wait may also end by running out of time, and then the rivals would not have lost yet.
    ASSERT_EQ(Racer()->state, "disableControls");
    EXPECT_TRUE(a->dead);
    EXPECT_TRUE(b->dead);
    const glm::vec3 stopped = a->Node().Position();
    RunFor(1.0);
    // The comparison is exact: a beaten rival must not drift at all.
    EXPECT_EQ(a->Node().Position(), stopped);
}

// Each obstacle track is crossed by its volumes at the rival's own powers.
class BotObstacle : public BotRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(BotObstacle, ARivalCrossesTheObstacleAndWins) {
    ASSERT_TRUE(LoadTrack(GetParam()));
    SetAllPowers(Powers::MIN_SPEED);
    Bot* rival = AddRival({1.5f, 0, 7}, 7.0f);
    ASSERT_NE(rival, nullptr);
    StartAll();
    RunUntil([&] { return rival->HasFinished() || Racer()->state == "disableControls"; }, 60.0);
    // The message gives the place and state in which the rival stopped, which points to the
    // obstacle step that failed.
    EXPECT_TRUE(rival->HasFinished())
        << "rival stuck at " << rival->Node().Position().z << " in " << rival->state;
}

INSTANTIATE_TEST_SUITE_P(Tracks, BotObstacle,
                         ::testing::Values("RaceBridge", "RaceClimb", "RaceHackingSpot",
                                           "RaceHurdle", "RaceMonkeyBars", "RacePool",
                                           "RaceWallRow"));

}  // namespace
}  // namespace mf::test
