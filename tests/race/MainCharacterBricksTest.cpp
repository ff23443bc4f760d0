/*
 * Checks how the racer's brick count, game->coins, becomes bricks on its back or progress on a
 * house. The fixture hangs forty hidden bricks under the racer and registers them in stack order;
 * a test then sets the count, calls a show, grant or hide method and lets time run before reading
 * the scene. A grant changes the count at the call while the bricks follow one per 0.15 s, so most
 * waits are sized by the bricks due, with a small margin.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "race/BrickPile.h"
#include "race/RaceTestSupport.h"

namespace mf::test {
namespace {

// The brick stack on the racer's back: 40 brick nodes at scale 50, hidden, 0.3 apart in y.
class BricksTest : public RaceTest {
protected:
    static constexpr int BRICKS = 40;
    void SetUp() override {
        RaceTest::SetUp();
        BuildLevel();
        SceneNode* stack = SceneNode::Create("Bricks", racerNode);
        for (int i = 0; i < BRICKS; ++i) {
            SceneNode* b = SceneNode::Create("Brick" + std::to_string(i), stack);
            // Brick 7 lands at 0.3 × 7 = 2.1 and brick 31 at 9.3, the heights the tests expect.
            b->SetLocalPosition({0, 0.3f * float(i), -0.5f});
            b->SetLocalScale(glm::vec3(50.0f));
            b->SetActive(false);
            racer->collectibleBricks.push_back(b);
        }
        Frame(FRAME);
    }
    SceneNode* Brick(int i) const { return racer->collectibleBricks[std::size_t(i)].get(); }
    // Reads each brick's own flag, so a brick counts from the moment it is switched on, even while
    // its scale is still zero.
    int Shown() const {
        int n = 0;
        for (const auto& b : racer->collectibleBricks) n += b->ActiveSelf() ? 1 : 0;
        return n;
    }
};

struct DisplayCase {
    int carried;
    int shown;
};

class StackDisplay : public BricksTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(StackDisplay, ShowsOneBrickPerBrickCarriedOneAfterAnother) {
    game->coins = GetParam().carried;
    racer->ShowPickedBricks();
    if (GetParam().shown > 0) {
        EXPECT_EQ(Shown(), 1) << "the first pops up at once";
        EXPECT_EQ(Brick(0)->LocalScale(), glm::vec3(0.0f));
    }
    // 3 bricks take 0.45 s plus the margin, 40 take 6.05 s.
    RunFor(0.15 * GetParam().shown + 0.05);
    EXPECT_EQ(Shown(), GetParam().shown);
    for (int i = 0; i < GetParam().shown; ++i) EXPECT_EQ(Brick(i)->LocalScale(), glm::vec3(50.0f));
    // Every brick's place is recorded, carried or not.
    ASSERT_EQ(racer->brickStartPositions.size(), std::size_t(BRICKS));
    EXPECT_NEAR(racer->brickStartPositions[7].y, 2.1f, 1e-5f);
    // Showing does not trim the count: 55 carried stays 55 though only 40 fit.
    EXPECT_EQ(game->coins, GetParam().carried);
}

INSTANTIATE_TEST_SUITE_P(Carried, StackDisplay,
                         ::testing::Values(DisplayCase{0, 0}, DisplayCase{3, 3},
                                           DisplayCase{40, 40},
                                           DisplayCase{55, 40}));  // more than the stack holds

TEST_F(BricksTest, AGrantOfTwentyFiveOnSevenShowsBricksSevenToThirtyOne) {
    game->coins = 7;
    racer->ShowPickedBricks();
    RunFor(1.5);
    ASSERT_EQ(Shown(), 7);
    racer->canBuild = false;  // not on a build place: the grant's house sequence stops at once
    // Cleared first, so that the true below can only come from the grant.
    base->canAddBrick = false;
    racer->ShowExtraPickedBricks25();
    EXPECT_EQ(game->coins, 32);
    EXPECT_TRUE(base->canAddBrick);
    RunFor(25 * 0.15 + 0.05);
    EXPECT_EQ(Shown(), 32);
    EXPECT_FALSE(Brick(32)->ActiveSelf());
    EXPECT_EQ(Brick(31)->LocalScale(), glm::vec3(50.0f));
    EXPECT_NEAR(Brick(31)->LocalPosition().y, 9.3f, 1e-5f);  // its recorded place
    EXPECT_EQ(game->coins, 32);
}

TEST_F(BricksTest, TheTwentyFiveOfferBuildsOnTheCurrentHouseAtOnce) {
    Frame(FRAME);
    base->Node().SetActive(true);  // as the finish shows it
    game->coins = 0;
    base->currentHouse = 2;
    racer->canBuild = true;
    racer->ShowExtraPickedBricks25();
    RunFor(0.45);
    EXPECT_GE(game->baseUpgradeProgress[2], 1);
    // Each step of progress costs one brick, so 3 steps would leave 22; the check holds however
    // many steps fit in 0.45 s.
    EXPECT_EQ(game->coins, 25 - game->baseUpgradeProgress[2]);
}

TEST_F(BricksTest, APersonsBricksAreARewardAndBuildNothing) {
    game->coins = 2;
    racer->OnExtraBricksClaimed(3);
    EXPECT_EQ(game->coins, 5);
    RunFor(0.5);
    for (int h = 0; h < 6; ++h) EXPECT_EQ(game->baseUpgradeProgress[h], 0);
}

TEST_F(BricksTest, TheBrickPileGivesItsBricksAndOpensBuilding) {
    auto* pile = SceneNode::Create("BrickPile")->AddComponent<BrickPile>();
    Frame(FRAME);
    pile->brickRewardCount = 35;
    game->coins = 1;
    base->canAddBrick = false;
    racer->ShowExtraPickedBricks();
    EXPECT_EQ(game->coins, 36);
    EXPECT_TRUE(base->canAddBrick);
    RunFor(0.15 * 35 + 0.05);
    // The count was set without a show call, so brick 0 stays hidden: 35 are visible while 36 are
    // carried.
    EXPECT_EQ(Shown(), 35) << "bricks 1 to 35 pop up above the one carried";
}

TEST_F(BricksTest, WithoutABrickPileItsGrantGivesNothing) {
    game->coins = 4;
    racer->ShowExtraPickedBricks();
    EXPECT_EQ(game->coins, 4);
}

// No ShowPickedBricks call comes first here, yet the bricks must stay at heights 0, 0.3 and 0.6.
TEST_F(BricksTest, AGrantBeforeTheStackWasShownPlacesBricksWhereTheyAre) {
    racer->OnExtraBricksClaimed(3);
    RunFor(0.5);
    EXPECT_EQ(Shown(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Brick(i)->LocalPosition().y, 0.3f * float(i), 1e-5f);
        EXPECT_NEAR(Brick(i)->LocalPosition().z, -0.5f, 1e-5f);
    }
}

TEST_F(BricksTest, ANegativeGrantChangesNothing) {
    game->coins = 4;
    racer->OnExtraBricksClaimed(-5);
    RunFor(0.5);
    EXPECT_EQ(game->coins, 4);
    EXPECT_EQ(Shown(), 0);
}

// The count doubles as an index: with coins 4, bricks 0 to 3 are carried and brick 4 is the one to
// go.
struct HideCase {
    int coins;
    int hidden;  // the brick that shrinks, -1 for none
};

class HideBrick : public BricksTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HideBrick, ShrinksTheBrickJustAboveThoseCarried) {
    for (int i = 0; i < BRICKS; ++i) Brick(i)->SetActive(true);
    game->coins = GetParam().coins;
    racer->HideBrick();
    // The brick is still on at 0.1 s, while it shrinks, and off by 0.15 s.
    RunFor(0.1);
    if (GetParam().hidden >= 0) {
        EXPECT_TRUE(Brick(GetParam().hidden)->ActiveSelf());
    }
    RunFor(0.05);
    EXPECT_EQ(Shown(), GetParam().hidden >= 0 ? BRICKS - 1 : BRICKS);
    if (GetParam().hidden >= 0) {
        EXPECT_FALSE(Brick(GetParam().hidden)->ActiveSelf());
        EXPECT_EQ(Brick(GetParam().hidden)->LocalScale(), glm::vec3(0.0f));
    }
}

// 39 is the last brick of the stack; from 40 on the index is past the end and nothing may change.
INSTANTIATE_TEST_SUITE_P(Counts, HideBrick,
                         ::testing::Values(HideCase{4, 4}, HideCase{0, 0}, HideCase{39, 39},
                                           HideCase{40, -1}, HideCase{100, -1}));

}  // namespace
}  // namespace mf::test
