/*
 * Checks that the hits named by a model's animation play the particle effects of the wall its
 * racer is at. The fixture builds one wall with a stopped effect for each side. The tests put an
 * AnimationListenner on a model, usually under a MainCharacter or a Bot with its curentWall set,
 * and fire the hit directly, by name or from a clip's event.
 */
#include "race/AnimationListenner.h"

#include <gtest/gtest.h>

#include "game/GameComponents.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/ParticleEffect.h"
#include "race/Bot.h"
#include "race/MainCharacter.h"
#include "race/Wall.h"

namespace mf {
namespace {

class ListennerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        // The list is static and outlives a test, so rivals of an earlier test must not carry over
        // into this one.
        Bot::Instances.clear();
        SceneNode* wallNode = SceneNode::Create("Wall");
        wall = wallNode->AddComponent<Wall>();
        right = SceneNode::Create("R", wallNode)->AddComponent<ParticleEffect>();
        left = SceneNode::Create("L", wallNode)->AddComponent<ParticleEffect>();
        // Both effects are silenced first, so that IsPlaying later shows a hit and not a start of
        // their own.
        right->Stop();
        left->Stop();
        wall->effectHitR = right;
        wall->effectHitL = left;
    }
    Engine engine;
    Wall* wall = nullptr;
    ParticleEffect* right = nullptr;
    ParticleEffect* left = nullptr;
};

TEST_F(ListennerTest, ThePlayersModelPlaysItsWallsHitsByName) {
    SceneNode* racerNode = SceneNode::Create("Racer");
    MainCharacter* racer = racerNode->AddComponent<MainCharacter>();
    racer->curentWall = wall;
    SceneNode* model = SceneNode::Create("Model", racerNode);
    AnimationListenner* listenner = model->AddComponent<AnimationListenner>();
    // The parent is already found when AddComponent returns: no frame runs before this check.
    EXPECT_EQ(listenner->listenner.get(), racerNode);
    ASSERT_TRUE(listenner->CallMethod("HitEffectRight"));
    EXPECT_TRUE(right->IsPlaying());
    EXPECT_FALSE(left->IsPlaying());
    ASSERT_TRUE(listenner->CallMethod("HitEffectLeft"));
    EXPECT_TRUE(left->IsPlaying());
}

TEST_F(ListennerTest, ARivalsModelPlaysTheRivalsWall) {
    SceneNode* rivalNode = SceneNode::Create("Rival");
    Bot* rival = rivalNode->AddComponent<Bot>();
    rival->curentWall = wall;
    SceneNode* model = SceneNode::Create("Model", rivalNode);
    AnimationListenner* listenner = model->AddComponent<AnimationListenner>();
    listenner->HitEffectLeft();
    EXPECT_TRUE(left->IsPlaying());
    EXPECT_FALSE(right->IsPlaying());
}

TEST_F(ListennerTest, AHitWithNoWallOrNoRacerDoesNothing) {
    SceneNode* loose = SceneNode::Create("Model");  // no parent at all
    AnimationListenner* listenner = loose->AddComponent<AnimationListenner>();
    listenner->HitEffectRight();
    // The second case has a racer, but its curentWall was never set.
    SceneNode* rivalNode = SceneNode::Create("Rival");
    rivalNode->AddComponent<Bot>();
    SceneNode::Create("Model", rivalNode)->AddComponent<AnimationListenner>()->HitEffectRight();
    EXPECT_FALSE(right->IsPlaying());
}

TEST_F(ListennerTest, APunchClipsEventsReachTheWall) {
    SceneNode* racerNode = SceneNode::Create("Racer");
    racerNode->AddComponent<MainCharacter>()->curentWall = wall;
    SceneNode* model = SceneNode::Create("Model", racerNode);
    model->AddComponent<AnimationListenner>();
    Animation* animation = model->AddComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Punch";
    clip->length = 0.5f;
    AnimationEvent hit;
    hit.time = 0.1f;
    hit.method = "HitEffectRight";
    hit.component = "AnimationListenner";
    clip->events.push_back(hit);
    animation->AddClip(clip);
    animation->Play("Punch");
    // Twelve frames make 0.2 s: past the event at 0.1 s, yet well before the clip ends at 0.5 s.
    for (int i = 0; i < 12; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(right->IsPlaying());
}

}  // namespace
}  // namespace mf
