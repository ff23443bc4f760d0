/*
 * Steps a window through two frames to check that it hides itself on the first and stays up once
 * reactivated.
 */
#include "screens/PickWindow.h"

#include <gtest/gtest.h>

#include "game/GameTestSupport.h"

namespace mf::test {
namespace {

class PickWindowTest : public GameTest {};

TEST_F(PickWindowTest, APetWindowHidesItselfWhenItStarts) {
    SceneNode* node = SceneNode::Create("PetsWindow");
    PickWindow* w = node->AddComponent<PickWindow>();
    // The test never sets the mode, so it relies on this default.
    EXPECT_EQ(w->mode, "Pets");
    Frame();
    EXPECT_FALSE(node->ActiveSelf());
    node->SetActive(true);
    Frame();
    EXPECT_TRUE(node->ActiveSelf()) << "shown again, it stays";
}

}  // namespace
}  // namespace mf::test
