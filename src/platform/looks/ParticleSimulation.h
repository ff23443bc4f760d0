#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"

#include <vector>

namespace mf {

class Engine;
class ParticleEffect;

// Steps every enabled particle effect on an active node once a frame, in the animation step
// (added after the animation system, so particles leave from animated positions).
class ParticleSimulation final : public EngineSystem {
public:
    static void Install(Engine& engine);
    void AnimationStep(float dt) override;
    std::size_t Count() const;

private:
    friend class ParticleEffect;
    void Add(ParticleEffect& e);
    void Remove(ParticleEffect& e);

    std::vector<Ref<ParticleEffect>> members_;
    bool dirty_ = false;
};

}  // namespace mf
