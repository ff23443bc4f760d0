#include "screens/GetWindow.h"

#include <gtest/gtest.h>

#include "game/GameTestSupport.h"
#include "platform/ui/Button.h"
#include "race/RaceTestSupport.h"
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

// Closing the start warning gives the strip back to the player; closing an offer of the base
// lets the racer walk on.
struct CloseCase {
    const char* mode;
    const char* racerState;
};

class GetWindowClose : public RaceTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(GetWindowClose, TheCloseButtonHidesTheWindowAndGivesTheRacerBack) {
    BuildLevel();
    Frame(FRAME);
    SceneNode* node = SceneNode::Create("Window");
    GetWindow* window = node->AddComponent<GetWindow>();
    window->mode = GetParam().mode;
    window->closeButton = SceneNode::Create("Close", node)->AddComponent<Button>();
    Frame(FRAME);
    ASSERT_FALSE(node->ActiveSelf());
    node->SetActive(true);
    racer->state = "";
    window->closeButton->Click();
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(racer->state, GetParam().racerState);
}

INSTANTIATE_TEST_SUITE_P(GetWindow, GetWindowClose,
                         ::testing::Values(CloseCase{"Warning", "pick"},
                                           CloseCase{"Bricks", "base"}, CloseCase{"Car", "base"}),
                         [](const auto& info) { return std::string(info.param.mode); });

}  // namespace
}  // namespace mf::test
