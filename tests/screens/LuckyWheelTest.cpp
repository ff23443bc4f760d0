#include "screens/LuckyWheel.h"

#include <gtest/gtest.h>

#include "game/GameTestSupport.h"

namespace mf::test {
namespace {

class LuckyWheelTest : public GameTest {};

// The HUD shows the wheel's window as it sets up the level: the window hides itself when it
// starts, and stays up when the game shows it again.
TEST_F(LuckyWheelTest, TheWindowHidesItselfWhenItStartsAndOnlyThen) {
    SceneNode* node = SceneNode::Create("LuckyWheel");
    node->AddComponent<LuckyWheel>();
    EXPECT_TRUE(node->ActiveSelf()) << "up until its start";
    Frame();
    EXPECT_FALSE(node->ActiveSelf());
    node->SetActive(true);
    Frame();
    EXPECT_TRUE(node->ActiveSelf());
}

}  // namespace
}  // namespace mf::test
