/*
 * Follows the joystick's static instance from creation, when its node hides itself, to the removal
 * of that node.
 */
#include "race/Joystick.h"

#include <gtest/gtest.h>

#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"

namespace mf {
namespace {

TEST(Joystick, HidesItselfAtCreationAndIsTheInstanceUntilItGoes) {
    RegisterGameComponents();
    Engine engine;
    SceneNode* node = SceneNode::Create("Joystick");
    Joystick* stick = node->AddComponent<Joystick>();
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(Joystick::Instance.get(), stick);
    engine.Destroy(node);
    // A frame is stepped before Instance is read, which must then be empty.
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(Joystick::Instance);
}

}  // namespace
}  // namespace mf
