#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

// Diamonds that pop up on the screen and fly to the diamond counter when a person of the base
// gives some; the counter shows the new total when they land.
class DiamondAnimation : public Component {
    MF_COMPONENT(DiamondAnimation)
public:
    static constexpr float GROW_TIME = 0.2f;
    static constexpr float HOLD_TIME = 0.25f;
    static constexpr float FLY_TIME = 0.5f;

    std::vector<Ref<SceneNode>> diamonds;  // the diamond images, hidden while idle
    Ref<SceneNode> finalPosition;          // where they land: the diamond counter

    static inline Ref<DiamondAnimation> Instance;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnDestroy() override;

    // Flies `count` diamonds (as many as there are nodes at most; the amount itself was
    // already credited in full).
    void CallPlay(int count);
    FrameTask Play(int count);

private:
    // Each flight owns the diamonds it shows; a new one first puts the last one's back.
    void PutBack();
    std::vector<Ref<SceneNode>> flying_;
    std::vector<glm::vec3> starts_;
};

}  // namespace mf
