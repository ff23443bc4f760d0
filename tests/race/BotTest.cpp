#include "race/Bot.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"

namespace mf {
namespace {

class BotTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        Bot::Instances.clear();
        // Built detached and then attached, as a scene is: fields are set before the rival wakes.
        for (int i = 0; i < 3; ++i) {
            auto n = std::make_unique<SceneNode>("Rival" + std::to_string(i));
            SceneNode* body = n->AddChild(std::make_unique<SceneNode>("Body"));
            Bot* b = n->AddComponent<Bot>();
            b->mesh = body;
            rivals.push_back(b);
            engine.AttachRoot(std::move(n));
        }
    }
    Engine engine;
    std::vector<Bot*> rivals;
};

TEST_F(BotTest, EveryRivalJoinsTheListInOrderAndLeavesItWithItsNode) {
    ASSERT_EQ(Bot::Instances.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Bot::Instances[i].get(), rivals[i]);
    engine.Destroy(&rivals[1]->Node());
    engine.Step(1.0f / 60.0f);
    ASSERT_EQ(Bot::Instances.size(), 2u);
    EXPECT_EQ(Bot::Instances[1].get(), rivals[2]);
}

TEST_F(BotTest, GroupOperationsReachEveryRival) {
    Bot::ShowBots();
    for (Bot* b : rivals) EXPECT_TRUE(b->mesh->ActiveSelf());
    Bot::OnRaceStarted();
    for (Bot* b : rivals) EXPECT_EQ(b->state, "race");
    Bot::BotsLose(rivals[0]);
    EXPECT_EQ(rivals[0]->state, "race") << "the winner does not lose";
    EXPECT_EQ(rivals[1]->state, "dead");
    EXPECT_EQ(rivals[2]->state, "dead");
    Bot::BotsLose();
    EXPECT_EQ(rivals[0]->state, "dead");
    Bot::DisableBots();
    for (Bot* b : rivals) EXPECT_FALSE(b->Node().ActiveSelf());
}

TEST_F(BotTest, TheBodyIsHiddenAtCreation) {
    for (Bot* b : rivals) EXPECT_FALSE(b->mesh->ActiveSelf());
}

}  // namespace
}  // namespace mf
