// The thirty levels as a player meets them, read from the written scenes: the powers each
// level declares against the obstacles its track holds, the order new obstacles come in, when
// science starts, the parts open by then, the rivals and the length of the race.
#include "RaceRunTestKit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>

#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "game/Singleton.h"
#include "platform/core/SceneNode.h"
#include "race/Bot.h"

namespace mf::test {
namespace {

constexpr int LEVELS = 30;
// Packets 0 and 1 are open from the start, one more after each of these levels.
constexpr std::array<int, 6> PACKET_AFTER{1, 3, 6, 9, 12, 15};
constexpr int SCIENCE_PACKET = 4;  // the science bar shows once this packet is open
// Levels whose rivals draw no speed part.
const std::set<int> NO_SPEED{2, 3, 10, 13};
// From this level on a race is long and mixes four or more powers.
constexpr int LATER = 12;

int PacketsOpen(int level) {
    int open = 2;
    for (int after : PACKET_AFTER)
        if (level > after) ++open;
    return open;
}

// Power indices in power order: 0 speed, 1 swim, 2 climb, 3 fly, 4 strong, 5 science.
const std::map<std::string, int> POWER_OF{{"Pool", 1},   {"Climb", 2},  {"MonkeyBars", 2}, {"Bridge", 3},
                                          {"Hurdle", 3}, {"WallRow", 4}, {"HackingSpot", 5}, {"Gate", -1}};

// A piece's kind: its instance name without the number of a second one ("WallRow2").
std::string KindOf(const std::string& name) {
    std::string k = name;
    while (!k.empty() && std::isdigit(static_cast<unsigned char>(k.back()))) k.pop_back();
    return k;
}

// What a level scene holds, as the curve's rules need it.
struct LevelFacts {
    int level = 0;
    std::vector<std::string> obstacles;  // in track order
    std::array<bool, 6> used{};
    std::size_t rivals = 0;
    float raceLength = 0;     // racer's start to the finish line
    float straightLength = 0;  // of it, plain straights
    int stops = 0;             // walls and hacking spots
    int bricks = 0;            // on the track
    std::array<float, 6> bestOpenPart{};  // per power, the most an open part gives
};

// The race for the reference racer, halfway between no parts and the most parts give (every
// power 7.05): the run at that speed plus the waits of each punch and hack at that power. The
// calibration test below holds it to real races.
constexpr float REFERENCE_POWER = (Powers::BASE_SPEED + Powers::MAX_SPEED) / 2;
double EstimatedSeconds(const LevelFacts& f) {
    return f.raceLength / REFERENCE_POWER + 0.1 * Powers::ActionWaits(REFERENCE_POWER) * f.stops;
}
double RunningShare(const LevelFacts& f) {
    return (f.straightLength / REFERENCE_POWER) / EstimatedSeconds(f);
}
int ObstaclePowers(const LevelFacts& f) {
    return int(std::count(f.used.begin() + 1, f.used.end(), true));
}

class LevelCurve : public RaceRun {
protected:
    // The scene as written, built but not brought to life.
    LevelFacts Read(int n) {
        LevelFacts f;
        f.level = n;
        BuiltScene scene = BuildScene(engine, "Level" + std::to_string(n));
        EXPECT_TRUE(scene.Ok()) << JoinProblems(scene.problems);
        const Powers* p = nullptr;
        const PartsPick* pickPtr = nullptr;
        SceneNode *track = nullptr, *racer = nullptr;
        for (auto& root : scene.roots) {
            if (auto* c = root->GetComponentInChildren<Powers>(true)) p = c;
            if (auto* c = root->GetComponentInChildren<PartsPick>(true)) pickPtr = c;
            if (root->GetComponent<Bot>()) ++f.rivals;
            if (root->GetComponent<MainCharacter>()) racer = root.get();
            if (root->Name() == "Track") track = root.get();
        }
        if (!p || !pickPtr || !track || !racer) {
            ADD_FAILURE() << "Level" << n << " lacks its powers, assembly, track or racer";
            return f;
        }
        // Speed always counts, whatever the data says.
        f.used = {true, p->usedSwim, p->usedClimb, p->usedFly, p->usedStrong, p->usedScience};
        const float start = racer->Position().z;
        float finishZ = 0;
        for (const auto& piece : track->Children()) {
            const std::string kind = KindOf(piece->Name());
            if (kind == "Finish") finishZ = piece->Position().z + 2.0f;
            if (POWER_OF.count(kind)) f.obstacles.push_back(kind);
            if (kind == "WallRow" || kind == "HackingSpot") ++f.stops;
            for (const auto& c : piece->Children()) f.bricks += c->Name().rfind("Diamond", 0) == 0;
        }
        f.raceLength = finishZ - start;
        // The straights' lengths: the gaps the pieces leave between them.
        std::vector<std::pair<float, std::string>> pieces;
        for (const auto& piece : track->Children())
            pieces.push_back({piece->Position().z, KindOf(piece->Name())});
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
            if (pieces[i].second == "Straight")
                f.straightLength += pieces[i + 1].first - std::max(pieces[i].first, start);
        const PartsPick& pick = *pickPtr;
        for (const auto* list : {&pick.heads, &pick.bodies, &pick.hands, &pick.legs})
            for (const Ref<SceneNode>& part : *list) {
                const PartProperties* r = part ? part->GetComponentInChildren<PartProperties>(true) : nullptr;
                if (!r || r->storePartIndex >= 0 || r->packet >= PacketsOpen(n)) continue;
                const std::array<float, 6> v{r->partSpeed, r->partSwim,   r->partClimb,
                                             r->partFly,   r->partStrong, r->partScience};
                for (std::size_t k = 0; k < 6; ++k) f.bestOpenPart[k] = std::max(f.bestOpenPart[k], v[k]);
            }
        return f;
    }
};

TEST_F(LevelCurve, TheThirtyLevelsFollowTheDifficultyCurve) {
    std::vector<LevelFacts> levels;
    for (int n = 1; n <= LEVELS; ++n) {
        levels.push_back(Read(n));
        ASSERT_GT(levels.back().raceLength, 0.0f) << "Level" << n;
    }
    std::set<std::string> met;
    for (const LevelFacts& f : levels) {
        SCOPED_TRACE("Level" + std::to_string(f.level));
        // The flags are the powers of the obstacles present, no more, no fewer.
        std::array<bool, 6> needed{true};
        for (const std::string& o : f.obstacles)
            if (POWER_OF.at(o) >= 0) needed[std::size_t(POWER_OF.at(o))] = true;
        EXPECT_EQ(f.used, needed);
        // A new obstacle comes alone before it is mixed with others.
        const std::set<std::string> kinds(f.obstacles.begin(), f.obstacles.end());
        for (const std::string& k : kinds) {
            if (!met.count(k)) {
                EXPECT_EQ(kinds.size(), 1u) << k << " is new here among others";
            }
        }
        met.insert(kinds.begin(), kinds.end());
        // Science once its bar can show.
        if (f.used[5]) {
            EXPECT_GT(PacketsOpen(f.level), SCIENCE_PACKET);
        }
        // Every power the level needs has an open part that gives at least +1.
        for (std::size_t k = 0; k < 6; ++k) {
            if (f.used[k]) {
                EXPECT_GE(f.bestOpenPart[k], 1.0f) << "power " << k;
            }
        }
        // Two rivals first, up to five later, never fewer than the level before.
        EXPECT_EQ(f.rivals, f.level <= 5 ? 2u : f.level <= 12 ? 3u : f.level <= 20 ? 4u : 5u);
        // Bricks to build with on every level, more on the longer ones.
        EXPECT_GE(f.bricks, f.level >= LATER ? 15 : 9);
        // Long straights where the rivals draw no speed part: the player's speed tells.
        if (NO_SPEED.count(f.level)) {
            EXPECT_GE(RunningShare(f), 0.6);
        }
        const double seconds = EstimatedSeconds(f);
        if (f.level >= LATER) {
            EXPECT_GE(seconds, 40.0);
            EXPECT_LE(seconds, 90.0);
            EXPECT_GE(ObstaclePowers(f), 4);
        } else {
            EXPECT_LT(seconds, 40.0);
        }
        if (f.level > LATER) {
            EXPECT_GE(seconds, EstimatedSeconds(levels[std::size_t(f.level - 2)]) - 3.0)
                << "shorter than the last";
        }
    }
    EXPECT_EQ(met, (std::set<std::string>{"Pool", "Climb", "MonkeyBars", "Bridge", "Hurdle", "WallRow",
                                          "HackingSpot", "Gate"}))
        << "every obstacle met";
}

// The tutorial: walls alone, so only the speed and strong bars it shows count.
TEST_F(LevelCurve, TheFirstLevelAsksOnlyForSpeedAndStrength) {
    const LevelFacts f = Read(1);
    EXPECT_EQ(f.used, (std::array<bool, 6>{true, false, false, false, true, false}));
    EXPECT_EQ(std::set<std::string>(f.obstacles.begin(), f.obstacles.end()), std::set<std::string>{"WallRow"});
}

// The level number wraps into the thirty scenes.
TEST_F(LevelCurve, TheLevelNumberWrapsIntoTheThirty) {
    for (auto [level, scene] : std::vector<std::pair<int, int>>{{1, 1}, {30, 30}, {31, 1}, {45, 15}, {60, 30}, {61, 1}})
        EXPECT_EQ(Singleton::LevelScene(level), scene) << level;
}

// The estimate against whole races of the reference racer, the rivals taken off: a short
// level, the first science level, a no-speed level and the longest.
class LevelRaceLength : public LevelCurve, public ::testing::WithParamInterface<int> {};

TEST_P(LevelRaceLength, TheEstimateHoldsForARealRace) {
    const int n = GetParam();
    const LevelFacts f = Read(n);
    ASSERT_TRUE(LoadLevel("Level" + std::to_string(n)));
    SetAllPowers(REFERENCE_POWER);
    Bot::DisableBots();
    StartRace();
    const double raced = RunUntil([&] { return Racer()->state == "disableControls" || Racer()->state == "base"; }, 150.0);
    EXPECT_EQ(Racer()->state, "disableControls") << "no finish; at z " << At().z;
    EXPECT_NEAR(raced, EstimatedSeconds(f), 0.1 * raced) << "Level" << n;
    RecordProperty("raced", std::to_string(raced));
}

INSTANTIATE_TEST_SUITE_P(LevelCurve, LevelRaceLength, ::testing::Values(1, 7, 13, 20, 30));

}  // namespace
}  // namespace mf::test
