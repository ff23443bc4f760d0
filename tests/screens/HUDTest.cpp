#include "screens/HUD.h"

#include <gtest/gtest.h>

#include "base/PlayerBase.h"
#include "game/GameTestSupport.h"

namespace mf::test {
namespace {

class HUDStub : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game = CreateManager();
        for (int i = 0; i < 10 && requestedScenes.empty(); ++i) Frame();
        Frame();
        hud = SceneNode::Create("HUD")->AddComponent<HUD>();
        base = SceneNode::Create("Base")->AddComponent<PlayerBase>();
    }
    Singleton* game = nullptr;
    HUD* hud = nullptr;
    PlayerBase* base = nullptr;
};

TEST_F(HUDStub, GameOverPausesTheGameOnce) {
    EXPECT_EQ(HUD::Instance.get(), hud);
    EXPECT_EQ(hud->state, "Menu");
    hud->GameOver();
    EXPECT_EQ(hud->state, "GameOver");
    EXPECT_TRUE(game->gamePaused);
    game->gamePaused = false;
    hud->GameOver();
    EXPECT_FALSE(game->gamePaused) << "a second game over in that state does nothing";
    EXPECT_EQ(std::count(hud->calls.begin(), hud->calls.end(), "GameOver"), 1);
}

TEST_F(HUDStub, DiamondsFromAPersonAreAddedAndSaved) {
    game->diamonds = 3;
    hud->ShowDiamondReward(4);
    EXPECT_EQ(game->diamonds, 7);
    EXPECT_EQ(ReadSave().diamonds, 7);
    hud->ShowDiamondReward(-10);
    EXPECT_EQ(game->diamonds, 7) << "nothing is taken away";
}

TEST_F(HUDStub, TheEndOfTheBaseVisitStopsBuilding) {
    hud->OnDoneButtonPressed();
    EXPECT_FALSE(base->canAddBrick);
}

TEST_F(HUDStub, KeepsTheLastProgress) {
    hud->UpdateProgress(0.25f);
    EXPECT_FLOAT_EQ(hud->lastProgress, 0.25f);
}

}  // namespace
}  // namespace mf::test
