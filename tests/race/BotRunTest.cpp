#include "RaceRunTestKit.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "game/Singleton.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/SkinnedRenderer.h"
#include "platform/looks/TextLabel3D.h"
#include "race/Bot.h"
#include "screens/HUDTestKit.h"

namespace mf::test {
namespace {

// Whole races with the rivals that tools/make-levels puts beside the player: the level scenes
// and the test tracks of tests/fixtures/scenes/race/ (Rivals*.json). The race starts as at
// once in the game: the racer shows itself, the game's pause lifts, the rivals draw their parts
// and show themselves, and after the 4-second countdown everybody runs.
class RivalRace : public RaceRun {
protected:
    void SetUp() override {
        RaceRun::SetUp();
        Bot::Instances.clear();
    }

    // What the game start and the countdown's end do: the racer shows itself, the pause lifts,
    // the rivals draw their parts and show themselves, and everybody runs.
    void StartRaceWithRivals() {
        Racer()->ShowCharacter();
        if (Singleton* game = Singleton::Instance.get()) game->gamePaused = false;
        Bot::ShowBots();
        Racer()->RaceStarted();
    }

    std::vector<Bot*> Rivals() const {
        std::vector<Bot*> out;
        for (const Ref<Bot>& b : Bot::Instances)
            if (b) out.push_back(b.get());
        return out;
    }
    static Animator* AnimatorOf(Bot* b) { return b->Node().GetComponentInChildren<Animator>(true); }
    bool PlayerLost() const { return Racer()->animState == "Cry"; }
    // The first rival that reached the finish, if any.
    Bot* Winner() const {
        for (Bot* b : Rivals())
            if (b->HasFinished()) return b;
        return nullptr;
    }
    bool RaceOver() const {
        return Winner() != nullptr || Racer()->state == "disableControls" || PlayerLost();
    }
};

// The first racer at the finish wins: rivals whose parts make them fast beat a weak player,
// who then loses; a strong player beats rivals whose parts make them slow, and they all cry.
struct OutcomeCase {
    const char* track;
    float playerPower;
    bool rivalWins;
    float rivalSpeed, rivalOthers;      // the rivals' powers from their parts, held in the bounds
    std::array<const char*, 4> passed;  // states the rivals went through before the end
};

std::ostream& operator<<(std::ostream& os, const OutcomeCase& c) {
    return os << c.track << ", the player at " << c.playerPower;
}

class RaceOutcome : public RivalRace, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RaceOutcome, TheFirstRacerAtTheFinishWinsAndEveryOtherLoses) {
    const OutcomeCase& c = GetParam();
    ASSERT_TRUE(LoadTrack(c.track));
    HUDScene screen;  // the level's interface, which shows the game over
    SetAllPowers(c.playerPower);
    const std::vector<Bot*> rivals = Rivals();
    ASSERT_EQ(rivals.size(), 2u);
    for (Bot* b : rivals) EXPECT_FALSE(b->mesh->ActiveSelf()) << "hidden until the game starts";
    StartRaceWithRivals();

    std::set<std::string> states;
    RunUntil(
        [&] {
            for (Bot* b : rivals) states.insert(b->state);
            return RaceOver();
        },
        150.0);
    ASSERT_TRUE(RaceOver()) << "nobody finished: the player at z " << At().z;
    for (Bot* b : rivals) {
        EXPECT_TRUE(b->mesh->ActiveSelf());
        EXPECT_FLOAT_EQ(b->speedVal, c.rivalSpeed);
        for (float v : {b->swimVal, b->climbVal, b->flyVal, b->strongVal, b->scienceVal})
            EXPECT_FLOAT_EQ(v, c.rivalOthers);
    }
    // On the way the rivals took the lanes of the volumes and punched (and hacked, when they
    // got that far).
    for (const char* s : c.passed) {
        if (s) {
            EXPECT_TRUE(states.count(s)) << s;
        }
    }

    Bot* winner = Winner();
    if (c.rivalWins) {
        ASSERT_NE(winner, nullptr);
        EXPECT_FALSE(winner->dead);
        EXPECT_TRUE(AnimatorOf(winner)->GetBool("Celebrate"));
        EXPECT_TRUE(PlayerLost()) << "the player's racer cries";
        EXPECT_EQ(screen.hud->state, "GameOver");
        EXPECT_NE(Racer()->state, "disableControls");
        EXPECT_EQ(Racer()->walkSpeed, 0.0f);
    } else {
        EXPECT_EQ(winner, nullptr);
        EXPECT_EQ(Racer()->state, "disableControls");
        EXPECT_FALSE(PlayerLost());
        EXPECT_NE(screen.hud->state, "GameOver");
    }
    std::map<Bot*, glm::vec3> stopped;
    for (Bot* b : rivals) {
        if (b == winner) continue;
        EXPECT_TRUE(b->dead);
        EXPECT_EQ(b->state, "dead");
        EXPECT_TRUE(AnimatorOf(b)->GetBool("Cry"));
        stopped[b] = b->Node().Position();
    }
    const glm::vec3 player = At();
    RunFor(2.0);
    // Whoever lost never moves again in this level.
    for (auto& [b, at] : stopped) EXPECT_EQ(b->Node().Position(), at);
    if (c.rivalWins) {
        EXPECT_EQ(At(), player);
    }
}

INSTANTIATE_TEST_SUITE_P(RivalRace, RaceOutcome,
                         ::testing::Values(OutcomeCase{"RivalsFast",
                                                       Powers::MIN_SPEED,
                                                       true,
                                                       Bot::MAX_WALK_SPEED,
                                                       Bot::MAX_SPEED,
                                                       {"punch", "hack", "walk", "gate"}},
                                           OutcomeCase{"RivalsSlow",
                                                       Powers::MAX_SPEED,
                                                       false,
                                                       Bot::MIN_SPEED,
                                                       Bot::MIN_SPEED,
                                                       {"punch", "walk", "gate", nullptr}}));

// A rival looks like a rival: its suit and its name tag are its own, not the player's.
TEST_F(RivalRace, EachRivalWearsItsOwnSuitAndName) {
    ASSERT_TRUE(LoadLevel("Level1"));
    StartRaceWithRivals();
    RunFor(0.1);
    const std::vector<Bot*> rivals = Rivals();
    ASSERT_EQ(rivals.size(), 2u);
    auto suit = [](SceneNode& racer) {
        auto* body = racer.GetComponentInChildren<SkinnedRenderer>(true);
        return body && !body->materials.empty() && body->materials[0] ? body->materials[0]->color
                                                                      : glm::vec4(-1.0f);
    };
    std::set<std::string> names;
    std::vector<glm::vec4> suits{suit(Racer()->Node())};
    for (Bot* b : rivals) {
        const glm::vec4 s = suit(b->Node());
        for (const glm::vec4& other : suits) EXPECT_GT(glm::distance(s, other), 0.3f);
        suits.push_back(s);
        auto* tag = b->Node().GetComponentInChildren<TextLabel3D>(true);
        ASSERT_NE(tag, nullptr);
        EXPECT_FALSE(tag->text.empty());
        names.insert(tag->text);
        EXPECT_TRUE(tag->Node().ActiveInHierarchy()) << "shown with the rival";
    }
    EXPECT_EQ(names.size(), rivals.size());
}

// The game manager opens a level: the rivals of the level left are forgotten, and the list
// holds the new level's rivals alone, live in its scene.
TEST_F(RivalRace, ALevelOpeningHoldsOnlyThatLevelsRivals) {
    Singleton* game = CreateManager();
    RunUntil([&] { return Racer() != nullptr; }, 1.0);
    ASSERT_NE(Racer(), nullptr) << "the first level opened";
    ASSERT_EQ(Rivals().size(), 2u);
    game->currentLevel = 30;
    game->OpenLevel();
    EXPECT_TRUE(Bot::Instances.empty());
    RunUntil([&] { return !Bot::Instances.empty(); }, 1.0);
    const std::vector<Bot*> later = Rivals();
    EXPECT_EQ(later.size(), 5u);
    for (Bot* b : later) EXPECT_TRUE(b->Node().ActiveInHierarchy());
}

// Every level: its rivals (two on the first levels, up to five later) start about the player
// in other lanes, take the whole track at their start values (5.7) and beat a weak
// player; a strong player beats them all.
struct LevelCase {
    int level;
    float playerPower;
};

std::ostream& operator<<(std::ostream& os, const LevelCase& c) {
    return os << "Level" << c.level << ", the player at " << c.playerPower;
}

std::vector<LevelCase> EveryLevel() {
    std::vector<LevelCase> cases;
    for (int n = 1; n <= 30; ++n)
        for (float v : {Powers::MIN_SPEED, Powers::MAX_SPEED}) cases.push_back({n, v});
    return cases;
}

class LevelRivals : public RivalRace, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelRivals, TheLevelsRivalsRunItsTrackAgainstThePlayer) {
    const LevelCase& c = GetParam();
    ASSERT_TRUE(LoadLevel("Level" + std::to_string(c.level)));
    const std::vector<Bot*> rivals = Rivals();
    const std::size_t lo = c.level <= 5 ? 2 : 3, hi = c.level <= 20 ? 4 : 5;
    EXPECT_GE(rivals.size(), lo);
    EXPECT_LE(rivals.size(), hi);
    if (c.level == 1) {
        EXPECT_EQ(rivals.size(), 2u);
    }
    std::set<std::pair<float, float>> places{{At().x, At().z}};
    for (Bot* b : rivals) {
        const glm::vec3 p = b->Node().Position();
        EXPECT_TRUE(places.insert({p.x, p.z}).second) << "two racers on one spot";
        EXPECT_LE(std::abs(p.x), 3.0f);
        EXPECT_LE(std::abs(p.z - At().z), 4.0f) << "at the start with the player";
        // Never between the race camera and the player.
        EXPECT_FALSE(std::abs(p.x - At().x) < 1.0f && p.z < At().z);
    }
    if (c.level == 1) {
        for (Bot* b : rivals) EXPECT_EQ(std::abs(b->Node().Position().x), 3.0f) << "another lane";
    }

    SetAllPowers(c.playerPower);
    // The rivals at their start values, whatever the level's part lists would give them.
    for (Bot* b : rivals) b->powersSet = true;
    StartRaceWithRivals();
    RunUntil([&] { return RaceOver(); }, 150.0);
    const bool rivalsWin = c.playerPower == Powers::MIN_SPEED;
    if (rivalsWin) {
        EXPECT_NE(Winner(), nullptr) << "no rival finished; the player at z " << At().z;
        EXPECT_TRUE(PlayerLost());
    } else {
        EXPECT_EQ(Racer()->state, "disableControls") << "stuck at z " << At().z;
        for (Bot* b : rivals) EXPECT_TRUE(b->dead);
    }
}

INSTANTIATE_TEST_SUITE_P(RivalRace, LevelRivals, ::testing::ValuesIn(EveryLevel()));

// Each obstacle is crossed by the rivals through the same volumes as by the player's racer, at
// their own power values: the time across at the lowest and the highest bound of the power
// the obstacle calls for, the other powers at the start value 5.7. Both rivals of the track
// (from the lanes at x -3 and 3) cross, and the race runs on to the finish.
struct CrossingCase {
    const char* track;
    float Bot::*power;
    const char* while_;  // "flag:X" (an animation flag) or "state:X"
    double distance;     // units crossed at the power value; 0: a punch or hack
    double tolerance;
    bool flies;  // the rival owns a fly part
};

std::ostream& operator<<(std::ostream& os, const CrossingCase& c) {
    return os << c.track << " while " << c.while_;
}

// The distances from the pieces as laid out (the same as the player's): pool 14.2 swum, climb
// 2.45 up, bridge 13.5 walked or flown, monkey bars 13 hanging. A punch is n = 13 + ((v - 4.75)
// / -2.85 + 1) × 20 waits of 0.1 s and 0.1 s as the wall breaks; a hack the same waits.
const CrossingCase CROSSINGS[] = {
    {"RivalsPool", &Bot::swimVal, "flag:Swim", 14.2, 0.06, false},
    {"RivalsClimb", &Bot::climbVal, "flag:Climb", 2.45, 0.04, false},
    {"RivalsBridge", &Bot::flyVal, "state:walk", 13.5, 0.06, false},
    {"RivalsBridge", &Bot::flyVal, "flag:Fly", 13.5, 0.06, true},
    {"RivalsMonkeyBars", &Bot::climbVal, "flag:Hang", 13.0, 0.06, false},
    {"RivalsWallRow", &Bot::strongVal, "state:punch", 0.0, 0.04, false},
    {"RivalsHackingSpot", &Bot::scienceVal, "state:hack", 0.0, 0.04, false},
};

struct CrossingRun {
    const CrossingCase* c;
    float value;
};

std::ostream& operator<<(std::ostream& os, const CrossingRun& r) {
    return os << *r.c << " at " << r.value;
}

std::vector<CrossingRun> CrossingRuns() {
    std::vector<CrossingRun> runs;
    for (const CrossingCase& c : CROSSINGS)
        for (float v : {Bot::MIN_SPEED, Bot::MAX_SPEED}) runs.push_back({&c, v});
    return runs;
}

class RivalCrossing : public RivalRace, public ::testing::WithParamInterface<CrossingRun> {};

TEST_P(RivalCrossing, EachRivalCrossesAtItsOwnPower) {
    const CrossingCase& c = *GetParam().c;
    const float v = GetParam().value;
    // The rivals alone: the player's racer waits at the start.
    ASSERT_TRUE(LoadTrack(c.track));
    const std::vector<Bot*> rivals = Rivals();
    ASSERT_EQ(rivals.size(), 2u);
    for (Bot* b : rivals) {
        // Given before the game starts: the part draw then leaves the values as they are.
        b->powersSet = true;
        b->speedVal = b->swimVal = b->climbVal = b->flyVal = b->strongVal = b->scienceVal =
            Bot::BASE_SPEED;
        b->*c.power = v;
        b->fly = c.flies;  // without part lists the draw sets no flag
    }
    Bot::ShowBots();
    Bot::OnRaceStarted();

    const std::string shown = c.while_;
    const bool flag = shown.rfind("flag:", 0) == 0;
    const std::string name = shown.substr(shown.find(':') + 1);
    auto holds = [&](Bot* b) { return flag ? AnimatorOf(b)->GetBool(name) : b->state == name; };
    std::map<Bot*, double> began, ended;
    RunUntil(
        [&] {
            for (Bot* b : rivals) {
                if (!began.count(b) && holds(b)) began[b] = engine.GameTime();
                if (began.count(b) && !ended.count(b) && !holds(b)) ended[b] = engine.GameTime();
            }
            return Winner() != nullptr;
        },
        40.0);
    ASSERT_NE(Winner(), nullptr) << "no rival reached the finish";
    const double expected =
        c.distance > 0 ? c.distance / v : (Bot::ActionWaits(v) + (name == "punch" ? 1 : 0)) * 0.1;
    for (Bot* b : rivals) {
        ASSERT_TRUE(began.count(b) && ended.count(b)) << b->Node().Name() << " never crossed";
        EXPECT_NEAR(ended[b] - began[b], expected, c.tolerance) << b->Node().Name();
    }
}

INSTANTIATE_TEST_SUITE_P(RivalRace, RivalCrossing, ::testing::ValuesIn(CrossingRuns()));

// A hurdle in each rival's lane is jumped at the fly value and cleared; the rival lands in its
// lane and runs on.
TEST_F(RivalRace, EachRivalJumpsTheHurdleInItsLane) {
    // The rivals alone.
    ASSERT_TRUE(LoadTrack("RivalsHurdle"));
    const std::vector<Bot*> rivals = Rivals();
    ASSERT_EQ(rivals.size(), 2u);
    Bot::ShowBots();
    Bot::OnRaceStarted();
    std::map<Bot*, float> highest;
    std::map<Bot*, float> lane;
    for (Bot* b : rivals) lane[b] = b->Node().Position().x;
    RunUntil(
        [&] {
            for (Bot* b : rivals) highest[b] = std::max(highest[b], b->Node().Position().y);
            return Winner() != nullptr;
        },
        30.0);
    ASSERT_NE(Winner(), nullptr);
    for (Bot* b : rivals) {
        EXPECT_GT(highest[b], 0.9f) << "over the bar";
        if (!b->dead) continue;
        EXPECT_NEAR(b->Node().Position().x, lane[b], 0.05f);
    }
    EXPECT_NEAR(Winner()->Node().Position().x, lane[Winner()], 0.05f);
}

}  // namespace
}  // namespace mf::test
