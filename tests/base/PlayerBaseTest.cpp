/*
 * Tests how the base spends bricks, picks the current house and switches its gate and brick
 * permission. The build operations share one parameterised test through a pointer to member, with
 * coins as the number of bricks left. The fixture creates the manager first and lets it request
 * its scene before the base is added.
 */
#include "base/PlayerBase.h"

#include <gtest/gtest.h>

#include "game/GameTestSupport.h"

namespace mf::test {
namespace {

class PlayerBaseStub : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game = CreateManager();
        // The limit of ten frames keeps the setup from hanging if no scene is ever requested.
        for (int i = 0; i < 10 && requestedScenes.empty(); ++i) Frame();
        Frame();
        base = SceneNode::Create("Base")->AddComponent<PlayerBase>();
    }
    Singleton* game = nullptr;
    PlayerBase* base = nullptr;
};

using BuildOperation = void (PlayerBase::*)(int);

class PlaceOneBrick : public PlayerBaseStub,
                      public ::testing::WithParamInterface<BuildOperation> {};

TEST_P(PlaceOneBrick, LowersTheBricksByOneAndSaves) {
    game->coins = 3;
    (base->*GetParam())(2);
    EXPECT_EQ(game->coins, 2);
    EXPECT_EQ(ReadSave().coins, 2);
    // At zero the count has to stay put instead of dropping to -1.
    game->coins = 0;
    (base->*GetParam())(2);
    EXPECT_EQ(game->coins, 0) << "no brick, none placed";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlaceOneBrick,
                         ::testing::Values(&PlayerBase::Build, &PlayerBase::BuildAttraction,
                                           &PlayerBase::BuildWalk));

TEST_F(PlayerBaseStub, AHouseBrickMakesItTheCurrentHouse) {
    game->coins = 1;
    base->Build(4);
    EXPECT_EQ(base->currentHouse, 4);
}

TEST_F(PlayerBaseStub, EnablingCollisionsShowsTheGate) {
    SceneNode* gate = SceneNode::Create("Gate");
    gate->SetActive(false);
    base->gate = gate;
    base->EnableCollisions();
    EXPECT_TRUE(gate->ActiveSelf());
    base->canAddBrick = false;
    base->EnableAddbrick();
    EXPECT_TRUE(base->canAddBrick);
}

}  // namespace
}  // namespace mf::test
