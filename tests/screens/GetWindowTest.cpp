#include "screens/GetWindow.h"

#include <gtest/gtest.h>

#include "game/GameTestSupport.h"
#include "screens/PickWindow.h"

namespace mf::test {
namespace {

class GetWindowTest : public GameTest, public ::testing::WithParamInterface<bool> {};
class GetWindowDefaults : public GameTest {};

// A window shown at load or by the HUD's set-up hides itself when it starts, and stays up
// when it is shown again later.
TEST_P(GetWindowTest, HidesItselfWhenItStartsAndOnlyThen) {
    SceneNode* node = SceneNode::Create("Window");
    node->SetActive(GetParam());
    node->AddComponent<GetWindow>();
    node->SetActive(true);
    EXPECT_TRUE(node->ActiveSelf()) << "up until its start";
    Frame();
    EXPECT_FALSE(node->ActiveSelf());
    node->SetActive(true);
    Frame();
    EXPECT_TRUE(node->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(GetWindow, GetWindowTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "ActiveAtLoad" : "InactiveAtLoad";
});

TEST_F(GetWindowDefaults, AWindowOffersBricksUnlessTheDataSaysOtherwise) {
    EXPECT_EQ(SceneNode::Create("Window")->AddComponent<GetWindow>()->mode, "Bricks");
}

}  // namespace
}  // namespace mf::test
