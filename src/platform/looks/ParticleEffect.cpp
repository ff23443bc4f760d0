/*
 * Runs an effect's life on the CPU. Enabling registers it with the particle simulation, whose
 * frame step then calls Simulate. Simulate first ages and moves the living particles, then
 * advances the play clock and sends bursts and steady particles out through Emit and Spawn. Play,
 * Stop and Clear only change flags, clocks or the particle list, so their effect on emission shows
 * at the next Simulate. `playing_` keeps the clock running, while `emitting_` says that new
 * particles may still leave.
 */
#include "platform/looks/ParticleEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace mf {
namespace {

// Each effect draws from its own sequence, so that effects never shift the game's random
// draws; seeds follow creation order, so runs repeat.
std::uint32_t NextSeed() {
    static std::uint32_t counter = 0;
    // Unsigned arithmetic wraps, and the multiplier is odd, so each counter value gives a
    // different 32-bit seed.
    return ++counter * 2654435761u + 12345u;
}

// An effect whose cycle is shorter than this would emit its burst every frame.
constexpr float MIN_LOOP_DURATION = 0.05f;
// After a stall, at most this many cycles' bursts go out at once.
constexpr int MAX_BURST_CYCLES = 4;

}  // namespace

ParticleEffect::ParticleEffect() : random_(NextSeed()) {}

void ParticleEffect::Describe(FieldList& f) {
    f.Field("duration", &ParticleEffect::duration)
        .Field("loop", &ParticleEffect::loop)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("startDelay", &ParticleEffect::startDelay)
        .Field("emissionRate", &ParticleEffect::emissionRate)
        .Field("burst", &ParticleEffect::burst)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Field("lifetime", &ParticleEffect::lifetime)
        .Field("startSpeed", &ParticleEffect::startSpeed)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("endSize", &ParticleEffect::endSize)
        .Field("startColor", &ParticleEffect::startColor)
        .Field("endColor", &ParticleEffect::endColor)
        .Field("direction", &ParticleEffect::direction)
        .Field("spread", &ParticleEffect::spread)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("worldSpace", &ParticleEffect::worldSpace)
        .Method("Play", &ParticleEffect::PlayMethod)
        .Method("Stop", &ParticleEffect::StopMethod)
        .Method("Clear", &ParticleEffect::ClearMethod);
}

void ParticleEffect::OnEnable() {
    // An effect that is already registered is not added twice. Without an engine or a simulation
    // it stays unregistered, and nothing here steps it.
    if (!system_) {
        Engine* engine = Engine::CurrentOrNull();
        if (ParticleSimulation* s = engine ? engine->GetSystem<ParticleSimulation>() : nullptr)
            s->Add(*this);
    }
    // Only this effect starts here; effects further down have their own OnEnable and their own
    // `playOnAwake`.
    if (playOnAwake) Play(false);
}

void ParticleEffect::OnDisable() {
    Stop(false);
    Clear(false);
    // Remove resets `system_` to null, which is what lets the next OnEnable register the effect
    // again.
    if (system_) system_->Remove(*this);
}

template <class F>
void ParticleEffect::ForTree(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleEffect* e : Node().GetComponentsInChildren<ParticleEffect>(true)) f(*e);
}

void ParticleEffect::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleEffect& e) {
        // Both flags are needed: a one-shot whose emission is over still has `playing_` set while
        // its particles fly, and it must be able to restart.
        if (e.playing_ && e.emitting_) return;
        e.playing_ = true;
        e.emitting_ = true;
        e.time_ = 0.0f;
        e.emitCarry_ = 0.0f;
        // With -1 here, cycle 0 counts as new, so the first burst goes out once the start delay
        // has passed.
        e.cycle_ = -1;
    });
}

void ParticleEffect::Stop(bool withChildren) {
    ForTree(withChildren, [](ParticleEffect& e) {
        e.playing_ = false;
        e.emitting_ = false;
    });
}

void ParticleEffect::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleEffect& e) { e.particles_.clear(); });
}

bool ParticleEffect::IsEmitting() const {
    return playing_ && emitting_;
}

float ParticleEffect::Random01() {
    return float(random_() - random_.min()) / float(random_.max() - random_.min());
}

void ParticleEffect::Spawn() {
    const SceneNode& node = Node();
    // A direction of nearly zero length cannot be normalized, so it falls back to straight up.
    glm::vec3 dir = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
    if (worldSpace) dir = node.TransformDirection(dir);
    // A direction in the cone: cos θ uniform between cos(spread) and 1, any turn around it.
    const float cosMax = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    // Uniform in the cosine spreads directions evenly over the cone's solid angle; a uniform angle
    // would crowd them around the axis. With spread 60, `cosMax` is 0.5, and a draw of 0.5 gives
    // 0.75, about 41 degrees off the axis.
    const float cosTheta = 1.0f - Random01() * (1.0f - cosMax);
    // Rounding can push the difference slightly below zero, which would make the root NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = 2.0f * glm::pi<float>() * Random01();
    // The helper must not be parallel to `dir`, or the cross product is zero and has no direction.
    // A nearly vertical `dir` therefore uses the x axis.
    const glm::vec3 helper = std::abs(dir.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, dir));
    const glm::vec3 v = glm::cross(dir, u);
    const glm::vec3 out = dir * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
    Particle p;
    p.position = worldSpace ? node.Position() : glm::vec3(0.0f);
    p.velocity = out * startSpeed;
    // Simulate divides age by lifetime, so it must stay above zero.
    p.lifetime = std::max(lifetime, 0.001f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

int ParticleEffect::Emit(int count) {
    // The limit may have been lowered below the number alive, hence the floor at zero. With a
    // limit of 200 and 195 alive, a request for 10 emits 5; the rest is dropped, not owed.
    const int room = std::max(0, maxParticles - int(particles_.size()));
    const int n = std::clamp(count, 0, room);
    for (int i = 0; i < n; ++i) Spawn();
    return n;
}

void ParticleEffect::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    const glm::vec3 fall(0.0f, -9.81f * gravity, 0.0f);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the fall of this step already moves the particle in
        // it.
        p.velocity += fall * dt;
        p.position += p.velocity * dt;
        const float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Size and colour are computed afresh from the effect's current fields, so changing those
        // also changes particles already in the air.
        p.size = startSize + (endSize - startSize) * f;
        p.color = startColor + (endColor - startColor) * f;
    }
    // Dead particles go before emission, so their room under `maxParticles` is free in the same
    // step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // The particles above are stepped even when stopped, which lets those in the air live out
    // their time.
    if (!playing_) return;

    // Both times count from the end of the start delay and are negative during it. With a delay of
    // 0.5, a step of 0.2 from 0.4 runs from -0.1 to 0.1.
    const float before = time_ - startDelay;
    time_ += dt;
    const float now = time_ - startDelay;
    if (emitting_ && now >= 0.0f) {
        const float cycleLength =
            loop ? std::max(duration, MIN_LOOP_DURATION) : std::max(duration, 0.0f);
        // Bursts at the start of each cycle reached.
        const int cycle = loop ? int(std::floor(now / cycleLength)) : 0;
        // With a one-second loop, `now` at 2.3 is cycle 2; if cycle 0 was the last one served, two
        // bursts go out. Bursts beyond the cap are dropped, because `cycle_` jumps straight to the
        // current cycle.
        if (cycle > cycle_) {
            const int cycles = std::min(cycle - cycle_, MAX_BURST_CYCLES);
            for (int i = 0; i < cycles; ++i) Emit(burst);
            cycle_ = cycle;
        }
        // Steady emission over the part of this step inside the emission window.
        const float windowEnd = loop ? now : std::min(now, cycleLength);
        // Time before the delay ended or after a one-shot's end is cut off. With duration 1, a
        // step from 0.9 to 1.1 counts as 0.1 seconds.
        const float span = std::max(0.0f, windowEnd - std::max(before, 0.0f));
        // The fraction carries over between frames; otherwise 10 particles per second at 60
        // frames, about 0.17 each frame, would always truncate to none.
        emitCarry_ += emissionRate * span;
        const int whole = int(emitCarry_);
        emitCarry_ -= float(whole);
        Emit(whole);
        if (!loop && now >= cycleLength) emitting_ = false;
    }
    // A finished effect stops counting as playing once its last particle is gone.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace mf
