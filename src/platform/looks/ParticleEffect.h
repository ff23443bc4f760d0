#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <random>
#include <vector>

namespace mf {

class ParticleSimulation;

// One billboard of an effect, as the renderer draws it.
struct Particle {
    glm::vec3 position{0.0f};  // world space, or the node's space without `worldSpace`
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    glm::vec4 color{1.0f};
};

// A simple particle effect simulated on the CPU: particles leave the node in a cone around
// `direction` (local), fall with `gravity`, grow from startSize to endSize and fade from
// startColor to endColor over their lifetime. Emission runs for `duration` seconds (again and
// again with `loop`); `burst` particles leave at the start of each cycle.
//
// Play() on an effect that is still emitting changes nothing; once the emission is over it
// starts a new one (the particles in the air stay). Stop() ends emission; the particles in the air
// live on (IsAlive) unless Clear() removes them. Play, Stop and Clear act on the effects of
// the children too, unless told not to. Hiding the node stops and clears the effect; with
// `playOnAwake` showing it plays again.
class ParticleEffect : public Component {
    MF_COMPONENT(ParticleEffect)
public:
    float duration = 1.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float emissionRate = 10.0f;  // particles per second
    int burst = 0;
    int maxParticles = 200;
    float lifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.2f;
    float endSize = 0.2f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float spread = 25.0f;  // half-angle of the cone in degrees; 180 is every direction
    float gravity = 0.0f;  // multiples of 9.81 units/s² downwards
    bool worldSpace = true;

    ParticleEffect();
    static void Describe(FieldList& f);
    void OnEnable() override;
    void OnDisable() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles now (limited by maxParticles); returns how many left.
    int Emit(int count);

    // Playing: started and not stopped, until the emission is over and its particles are gone.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const;
    bool IsAlive() const { return !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds since Play.
    float PlayTime() const { return time_; }

    // Advances the effect by `dt`; the particle simulation calls it once a frame.
    void Simulate(float dt);

private:
    friend class ParticleSimulation;
    template <class F>
    void ForTree(bool withChildren, F f);
    void PlayMethod() { Play(); }
    void StopMethod() { Stop(); }
    void ClearMethod() { Clear(); }
    void Spawn();
    float Random01();

    std::vector<Particle> particles_;
    float time_ = 0.0f;       // since Play
    float emitCarry_ = 0.0f;  // fraction of a particle still owed
    int cycle_ = -1;          // the last cycle whose burst went out
    bool playing_ = false;
    bool emitting_ = false;
    std::minstd_rand random_;
    ParticleSimulation* system_ = nullptr;
    int slot_ = -1;
};

}  // namespace mf
