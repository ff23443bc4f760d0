/*
 * Creates two audio players in turn and checks that the first stays the instance while the second
 * loses its node, then that destroying the first empties the instance. Engine steps between the
 * actions carry out the destruction.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/AudioEffects.h"
#include "game/GameComponents.h"
#include "platform/core/Engine.h"

namespace mf {
namespace {

TEST(AudioEffects, ASecondPlayerGivesWayToTheFirstAndTheInstanceGoesWithIt) {
    RegisterGameComponents();
    Engine engine;
    auto make = [&engine](const char* name) {
        auto node = std::make_unique<SceneNode>(name);
        AudioEffects* a = node->AddComponent<AudioEffects>();
        engine.AttachRoot(std::move(node));
        return a;
    };
    AudioEffects* first = make("Audio");
    EXPECT_TRUE(first->fallEnabled);
    AudioEffects* second = make("Audio (later scene)");
    // A Ref turns false once its node is gone, where a plain pointer would dangle.
    const Ref<SceneNode> secondNode(&second->Node());
    engine.Step(0.02f);
    EXPECT_FALSE(secondNode) << "its node is destroyed";
    EXPECT_EQ(AudioEffects::Instance.get(), first);
    engine.Destroy(&first->Node());
    engine.Step(0.02f);
    EXPECT_FALSE(AudioEffects::Instance);
}

}  // namespace
}  // namespace mf
