/*
 * Checks which part the wheel favours and where it lands, given the powers a level needs and the
 * parts already owned. The fixture writes needs into Powers and weights into the wheel's items;
 * Rig then rewrites those weights in place, and the tests read them back or draw from them. Needs
 * and weights must therefore be set before Rig, and the weights set again before the next Rig.
 */
#include "screens/SampleProjectSpinManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/Powers.h"
#include "platform/core/Application.h"

namespace mf::test {
namespace {

using Owned = std::array<bool, 6>;

// The powers a level's track needs, in power order speed, swim, climb, fly, strong, science.
struct Needs {
    bool speed, swim, climb, fly, strong, science;
};

class SpinRigging : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        powers = SceneNode::Create("Powers")->AddComponent<Powers>();
        wheel = SceneNode::Create("Wheel")->AddComponent<SampleProjectSpinManager>();
        // With both times at zero, a single Update ends a spin, so the tests need no frames.
        wheel->spinTime = wheel->slowdownTime = 0.0f;
    }
    void Need(Needs n) {
        powers->usedSpeed = n.speed;
        powers->usedSwim = n.swim;
        powers->usedClimb = n.climb;
        powers->usedFly = n.fly;
        powers->usedStrong = n.strong;
        powers->usedScience = n.science;
    }
    // The six store parts with these scene weights.
    void Items(std::array<int, 6> weights) {
        // Cleared first, so a second call in one test replaces the six items instead of adding to
        // them.
        wheel->items.clear();
        for (int w : weights) wheel->items.push_back({nullptr, w});
    }
    std::vector<int> Weights() const {
        std::vector<int> w;
        for (const SpinWheelItem& item : wheel->items) w.push_back(item.weight);
        return w;
    }
    // Where `spins` spins land, counted per part.
    std::array<int, 6> Land(int spins) {
        std::array<int, 6> counts{};
        for (int i = 0; i < spins; ++i) {
            const int chosen = wheel->ChooseIndex();
            EXPECT_GE(chosen, 0);
            // EXPECT_GE does not stop the loop, so the range is tested again before the index is
            // used on the array.
            if (chosen >= 0 && chosen < 6) ++counts[chosen];
        }
        return counts;
    }

    Powers* powers = nullptr;
    SampleProjectSpinManager* wheel = nullptr;
};

// A case's words as a test name: "part 1 missing" -> "Part1Missing".
std::string NameOf(const char* what) {
    std::string name;
    bool upper = true;
    for (const char* c = what; *c; ++c) {
        // GoogleTest names take no spaces or punctuation, so these are dropped and only make the
        // next kept character upper case: "climb, part 2" gives "ClimbPart2". The cast is needed
        // because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            upper = true;
            continue;
        }
        name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

constexpr Needs SCIENCE_STRONG{true, false, false, false, true, true};
constexpr Needs CLIMB_SCIENCE{true, false, true, false, false, true};
constexpr Needs FLY_CLIMB{true, false, true, true, false, false};
constexpr Needs SWIM_CLIMB{true, true, true, false, false, false};
constexpr Needs SPEED_STRONG{true, false, false, false, true, false};
constexpr Needs SPEED_ONLY{true, false, false, false, false, false};
constexpr Needs EVERYTHING{true, true, true, true, true, true};
constexpr int NONE = SampleProjectSpinManager::NO_TARGET;

struct TargetCase {
    const char* what;
    Needs needs;
    Owned owned;
    int target;
};

// Several rules can fit at once, and the first decides: with everything but science needed and
// nothing owned, parts 2, 3 and 0 fit and 2 is expected. A rule can also end the search: with part
// 1 owned and 4 missing the result is NONE, although part 0 is missing too and fits speed and
// strong.
const TargetCase TARGETS[] = {
    {"science and strong, part 1 missing", SCIENCE_STRONG, {0, 0, 0, 0, 1, 0}, 1},
    // Kept as designed: the other way round there is no target.
    {"science and strong, only part 4 missing", SCIENCE_STRONG, {0, 1, 0, 0, 0, 0}, NONE},
    {"science and strong, both owned: part 0 fits speed and strong",
     SCIENCE_STRONG,
     {0, 1, 0, 0, 1, 0},
     0},
    {"climb and science", CLIMB_SCIENCE, {0, 0, 0, 0, 0, 0}, 5},
    {"fly and climb", FLY_CLIMB, {0, 0, 0, 0, 0, 0}, 2},
    {"fly and climb, part 2 owned", FLY_CLIMB, {0, 0, 1, 0, 0, 0}, NONE},
    {"swim and climb", SWIM_CLIMB, {0, 0, 0, 0, 0, 0}, 3},
    {"speed and strong", SPEED_STRONG, {0, 0, 0, 0, 0, 0}, 0},
    {"speed alone fits no part", SPEED_ONLY, {0, 0, 0, 0, 0, 0}, NONE},
    {"everything but science: fly and climb comes first",
     {true, true, true, true, true, false},
     {0, 0, 0, 0, 0, 0},
     2},
    {"everything, parts 1 and 4 owned: climb and science comes first",
     EVERYTHING,
     {0, 1, 0, 0, 1, 0},
     5},
    {"everything, all owned", EVERYTHING, {1, 1, 1, 1, 1, 1}, NONE},
};

class SpinTarget : public SpinRigging, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(SpinTarget, TheLevelsNeedsAndTheOwnedPartsChooseTheTarget) {
    Need(GetParam().needs);
    EXPECT_EQ(SampleProjectSpinManager::RigTarget(GetParam().owned, *powers), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(Rules, SpinTarget, ::testing::ValuesIn(TARGETS),
                         [](const auto& info) { return NameOf(info.param.what); });

TEST_F(SpinRigging, WithATargetOnlyItCounts) {
    Need(SWIM_CLIMB);
    Items({4, 1, 3, 3, 1, 2});
    // The empty braces give six false values, so nothing is owned. Part 3's weight goes from 3 to
    // 1 and the others to 0.
    wheel->Rig({}, powers);
    EXPECT_EQ(Weights(), (std::vector<int>{0, 0, 0, 1, 0, 0}));
    const auto counts = Land(200);
    EXPECT_EQ(counts[3], 200) << "the wheel always lands on part 3";
}

TEST_F(SpinRigging, WithoutATargetOwnedPartsDropOutAndTheOthersKeepTheirWeights) {
    Need(SCIENCE_STRONG);  // only part 4 missing of the two: no target
    Items({4, 1, 3, 3, 1, 2});
    wheel->Rig({1, 1, 0, 1, 0, 0}, powers);
    EXPECT_EQ(Weights(), (std::vector<int>{0, 0, 3, 0, 1, 2}));
}

// A science-and-strong level with neither part: part 1 or part 4, about half each.
TEST_F(SpinRigging, AScienceAndStrongLevelWithNeitherPartLandsOnPart1Or4AboutHalfEach) {
    Need(SCIENCE_STRONG);
    Items({4, 1, 3, 3, 1, 2});
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        Random::Seed(seed);
        std::array<int, 6> landed{};
        constexpr int LEVELS = 400;
        for (int level = 0; level < LEVELS; ++level) {
            // Rig wrote over the weights for the previous level, so the scene's are put back
            // before it runs again.
            Items({4, 1, 3, 3, 1, 2});
            wheel->Rig({}, powers);
            wheel->spinTime = wheel->slowdownTime = 0.0f;
            ASSERT_TRUE(wheel->Spin());
            wheel->Update();
            ASSERT_FALSE(wheel->isSpinning);
            ++landed[std::size_t(wheel->resultIndex)];
        }
        // Any other part would leave the sum short of 400. With the sum fixed, checking part 4
        // also bounds part 1: one deviation is sqrt(400 * 0.25) = 10, so 165 to 235 passes.
        EXPECT_EQ(landed[1] + landed[4], LEVELS) << "seed " << seed;
        // 400 fair coins: 200 ± 3.5 standard deviations.
        EXPECT_NEAR(landed[4], LEVELS / 2, 35) << "seed " << seed;
    }
}

struct ZeroCase {
    const char* what;
    std::array<int, 6> sceneWeights;
    Owned owned;
    std::vector<int> weights;
};

// Owned parts count as 0. If no weight above 0 is left, the parts not owned get 1, or all six do
// when everything is owned. In the third row parts 0, 2 and 4 are owned and the others weigh 0, so
// 1, 3 and 5 become 1.
const ZeroCase ZEROS[] = {
    {"every part owned: an even draw among all",
     {4, 1, 3, 3, 1, 2},
     {1, 1, 1, 1, 1, 1},
     {1, 1, 1, 1, 1, 1}},
    {"scene weights 0: an even draw among the parts not owned",
     {0, 0, 0, 0, 0, 0},
     {1, 0, 1, 0, 0, 1},
     {0, 1, 0, 1, 1, 0}},
    {"the parts not owned weigh 0 in the scene",
     {5, 0, 5, 0, 5, 0},
     {1, 0, 1, 0, 1, 0},
     {0, 1, 0, 1, 0, 1}},
    {"negative scene weights count as 0",
     {-3, -1, 0, 0, 0, 0},
     {0, 0, 1, 1, 1, 1},
     {1, 1, 0, 0, 0, 0}},
};

class SpinZeroWeights : public SpinRigging, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(SpinZeroWeights, AWheelWhoseWeightsAllCome0DrawsEvenly) {
    Need(SPEED_ONLY);  // no target
    Items(GetParam().sceneWeights);
    wheel->Rig(GetParam().owned, powers);
    EXPECT_EQ(Weights(), GetParam().weights);
    const auto counts = Land(1200);
    int candidates = 0;
    // The expected weights are 0 or 1, so their sum is the number of candidates. With 3 of them a
    // part is due 1200 / 3 = 400 landings, give or take 133.
    for (int w : GetParam().weights) candidates += w;
    for (int i = 0; i < 6; ++i) {
        if (GetParam().weights[std::size_t(i)] == 0)
            EXPECT_EQ(counts[i], 0) << "part " << i;
        else
            EXPECT_NEAR(counts[i], 1200 / candidates, 1200 / candidates / 3) << "part " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, SpinZeroWeights, ::testing::ValuesIn(ZEROS),
                         [](const auto& info) { return NameOf(info.param.what); });

TEST_F(SpinRigging, ASpinAskedForWhileTheWheelTurnsIsIgnored) {
    Items({1, 1, 1, 1, 1, 1});
    wheel->spinTime = 1.0f;
    wheel->slowdownTime = 1.0f;
    wheel->OnSpinButtonClick();
    ASSERT_TRUE(wheel->isSpinning);
    const int chosen = wheel->chosenIndex;
    // 30 frames of 0.05 s make 1.5 s, past the 1 s of spinning but short of the 2 s total, so
    // clicks fall in both phases. With equal weights, a new draw would change the index 5 times in
    // 6.
    for (int i = 0; i < 30; ++i) {
        Frame(0.05f);
        wheel->OnSpinButtonClick();
        EXPECT_EQ(wheel->chosenIndex, chosen);
    }
    EXPECT_TRUE(wheel->isFinalSlowdown) << "1.5 s in: slowing down";
    wheel->OnSpinButtonClick();
    EXPECT_EQ(wheel->chosenIndex, chosen);
}

}  // namespace
}  // namespace mf::test
