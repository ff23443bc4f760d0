/*
 * Checks that AliveObject turns on the node it holds as its child when MakeAlive is called,
 * directly or by method name. The fixture attaches an active parent whose child starts inactive,
 * and the tests read that child's active flags.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "race/AliveObject.h"

namespace mf {
namespace {

class AliveObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        auto node = std::make_unique<SceneNode>("Fountain");
        auto child = std::make_unique<SceneNode>("Water");
        child->SetActive(false);
        alive = node->AddComponent<AliveObject>();
        alive->child = node->AddChild(std::move(child));
        engine.AttachRoot(std::move(node));
    }
    Engine engine;
    AliveObject* alive = nullptr;
};

TEST_F(AliveObjectTest, ItsChildStaysHiddenUntilItComesAlive) {
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(alive->child->ActiveSelf());
    alive->MakeAlive();
    EXPECT_TRUE(alive->child->ActiveInHierarchy());
}

TEST_F(AliveObjectTest, ComesAliveWhenAnEventNamesIt) {
    EXPECT_TRUE(alive->CallMethod("MakeAlive"));
    EXPECT_TRUE(alive->child->ActiveSelf());
}

TEST_F(AliveObjectTest, WithoutAChildComingAliveDoesNothing) {
    // Keeps the node in reach once the component's reference is cleared; its parent still owns it,
    // so the pointer stays valid.
    SceneNode* water = alive->child.get();
    alive->child = nullptr;
    alive->MakeAlive();
    EXPECT_FALSE(water->ActiveSelf());
}

}  // namespace
}  // namespace mf
