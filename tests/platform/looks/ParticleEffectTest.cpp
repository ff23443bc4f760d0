/*
 * Runs a particle effect on an engine stepped by hand and checks when it plays, how many particles
 * live and how they look. The fixture builds one node with one effect, stops it and sets round
 * numbers; a test then changes settings, calls Play and advances time with Frames before it reads
 * the particles.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/ParticleSimulation.h"

namespace mf {
namespace {

class ParticleEffectTest : public ::testing::Test {
protected:
    ParticleEffectTest() {
        // Added to a live node it played at once (playOnAwake); these tests start it themselves.
        fx->Stop();
        fx->playOnAwake = false;
        fx->emissionRate = 20.0f;
        fx->lifetime = 0.5f;
        fx->loop = true;
        fx->duration = 1.0f;
        node->SetPosition({1, 2, 3});
    }
    // With the default dt an emission rate of 20 gives 20 × 0.05 = 1 particle a frame, which keeps
    // the expected counts whole.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }

    Engine engine;
    SceneNode* node = SceneNode::Create("Wind");
    ParticleEffect* fx = node->AddComponent<ParticleEffect>();
};

TEST_F(ParticleEffectTest, EmitsWhilePlayingAtItsRate) {
    Frames(10);
    EXPECT_FALSE(fx->IsAlive());
    fx->Play();
    EXPECT_TRUE(fx->IsPlaying());
    Frames(8);  // 0.4 s at 20 per second, none old enough to die yet
    EXPECT_EQ(fx->Particles().size(), 8u);
    for (const Particle& p : fx->Particles()) {
        EXPECT_LT(p.age, p.lifetime);
        EXPECT_GE(p.position.y, 2.0f) << "particles leave upwards from the node";
    }
    Frames(20);
    // Steady state: rate × lifetime.
    EXPECT_NEAR(double(fx->Particles().size()), 10.0, 1.0);
}

TEST_F(ParticleEffectTest, StopEndsEmissionAndTheAirEmpties) {
    fx->Play();
    Frames(10);
    fx->Stop();
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_FALSE(fx->IsEmitting());
    EXPECT_TRUE(fx->IsAlive());
    Frames(11);  // longer than a lifetime
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleEffectTest, ClearRemovesTheParticlesAtOnce) {
    fx->Play();
    Frames(5);
    fx->Clear();
    EXPECT_FALSE(fx->IsAlive());
    EXPECT_TRUE(fx->IsPlaying());
}

TEST_F(ParticleEffectTest, AOneShotBurstEndsByItself) {
    fx->loop = false;
    // Without a rate the burst is the only source, so the count is exactly 12. The 20 frames below
    // last 1 s, past the 0.2 s of play plus the 0.5 s the particles live.
    fx->emissionRate = 0.0f;
    fx->burst = 12;
    fx->duration = 0.2f;
    fx->Play();
    engine.Step(0.05f);
    EXPECT_EQ(fx->Particles().size(), 12u);
    Frames(20);
    EXPECT_FALSE(fx->IsAlive());
    EXPECT_FALSE(fx->IsPlaying());
    // Played again once it is over, it bursts again.
    fx->Play();
    engine.Step(0.05f);
    EXPECT_EQ(fx->Particles().size(), 12u);
}

TEST_F(ParticleEffectTest, PlayWhileEmittingChangesNothing) {
    fx->Play();
    Frames(5);
    const float t = fx->PlayTime();
    fx->Play();
    EXPECT_EQ(fx->PlayTime(), t);
}

TEST_F(ParticleEffectTest, HidingStopsAndClearsAndShowingPlaysOnAwake) {
    fx->Play();
    Frames(5);
    node->SetActive(false);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_FALSE(fx->IsAlive());
    fx->playOnAwake = true;
    node->SetActive(true);
    EXPECT_TRUE(fx->IsPlaying());
}

TEST_F(ParticleEffectTest, PlayReachesTheEffectsOfChildrenUnlessToldNot) {
    auto* child = SceneNode::Create("Sparks", node)->AddComponent<ParticleEffect>();
    child->Stop();
    fx->Play(false);
    EXPECT_FALSE(child->IsPlaying());
    // Play on an effect that is still emitting changes nothing, so it is stopped before the call
    // that should reach the child.
    fx->Stop();
    fx->Play();
    EXPECT_TRUE(child->IsPlaying());
    fx->Stop();
    EXPECT_FALSE(child->IsPlaying());
}

TEST_F(ParticleEffectTest, ParticlesFadeGrowAndFall) {
    fx->startSize = 0.1f;
    fx->endSize = 0.3f;
    fx->startColor = {1, 1, 1, 1};
    fx->endColor = {1, 1, 1, 0};
    fx->gravity = 1.0f;
    fx->startSpeed = 0.0f;
    fx->emissionRate = 0.0f;
    fx->burst = 1;
    fx->lifetime = 1.0f;
    fx->Play();
    // The first step emits the particle at age 0; ten more make it 0.5 s old, half its life: size
    // 0.1 + 0.5 × 0.2 = 0.2, alpha 0.5. The 0.55 s in all stay inside the 1 s duration, so looping
    // adds no second burst.
    engine.Step(0.05f);
    Frames(10, 0.05f);  // half a second old
    ASSERT_EQ(fx->Particles().size(), 1u);
    const Particle& p = fx->Particles()[0];
    EXPECT_NEAR(p.size, 0.2f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_LT(p.position.y, 2.0f);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
}

TEST_F(ParticleEffectTest, NeverExceedsItsLimit) {
    fx->maxParticles = 5;
    fx->emissionRate = 1000.0f;
    fx->Play();
    Frames(5);
    EXPECT_EQ(fx->Particles().size(), 5u);
}

TEST_F(ParticleEffectTest, LeavesTheGamesRandomDrawsAlone) {
    Random::Seed(7);
    const int expected = Random::Range(0, 1000000);
    // The same seed again: if the effect drew from Random, the next draw would no longer be the
    // first of the sequence.
    Random::Seed(7);
    fx->spread = 180.0f;
    fx->Play();
    Frames(10);
    EXPECT_EQ(Random::Range(0, 1000000), expected);
}

TEST_F(ParticleEffectTest, OnlyActiveEffectsAreSimulated) {
    auto* sim = engine.GetSystem<ParticleSimulation>();
    ASSERT_TRUE(sim);
    // The fixture has stopped the effect, yet it counts: what matters is the active node, not
    // playing. Destroying the hidden node must not take it off twice.
    const std::size_t before = sim->Count();
    node->SetActive(false);
    EXPECT_EQ(sim->Count(), before - 1);
    engine.Destroy(node);
    engine.Step(0.05f);
    EXPECT_EQ(sim->Count(), before - 1);
}

}  // namespace
}  // namespace mf
