#pragma once

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"

#include <vector>

namespace mf {

class AnimationSystem;
class Engine;

// A component that the animation system advances once a frame while it is enabled on an
// active node (Animation, Animator).
class AnimatedComponent : public Component {
public:
    // `dt` is game time, `unscaledDt` ignores the time scale.
    virtual void AnimationStep(float dt, float unscaledDt) = 0;

protected:
    // Call from OnEnable / OnDisable.
    void JoinAnimationSystem();
    void LeaveAnimationSystem();

private:
    friend class AnimationSystem;
    AnimationSystem* system_ = nullptr;
    int slot_ = -1;
};

// Samples every playing animation once a frame, after tasks and before LateUpdate, in the
// order the animated components became enabled.
class AnimationSystem final : public EngineSystem {
public:
    static void Install(Engine& engine);
    void AnimationStep(float dt) override;
    std::size_t Count() const;

private:
    friend class AnimatedComponent;
    void Add(AnimatedComponent& c);
    void Remove(AnimatedComponent& c);
    void Compact();

    std::vector<Ref<AnimatedComponent>> members_;
    bool dirty_ = false;
};

}  // namespace mf
