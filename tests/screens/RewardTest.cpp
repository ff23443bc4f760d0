/*
 * Checks that showing the reward reactivates a hidden play button.
 */
#include "screens/Reward.h"

#include <gtest/gtest.h>

#include "race/RaceTestSupport.h"
#include "screens/HUDTestKit.h"

namespace mf::test {
namespace {

class RewardTest : public RaceTest {};

TEST_F(RewardTest, ShowingTheRewardBringsThePlayButtonBack) {
    game->currentLevel = 2;
    BuildLevel();
    Frame(FRAME);
    // Hidden by hand first, so the final check cannot pass just because the button was already
    // showing.
    hud->RegisteredButton("TapToPlayButton")->Node().SetActive(false);
    hud->reward->GetComponent<Reward>()->ShowReward();
    EXPECT_TRUE(hudScene->Shown("TapToPlayButton"));
}

}  // namespace
}  // namespace mf::test
