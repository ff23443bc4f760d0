#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace mf {

// The progress pin over a house: a mask slides up inside the pin as the house grows, and
// completing the house unlocks the store part `rewardIndex`. The pin's sprite (the first
// sprite renderer at or below the pin) is tinted grey while the house's place is closed.
class Pin : public Component {
    MF_COMPONENT(Pin)
public:
    // The mask's local height at 0 %; at 100 % it stands at 0.
    static constexpr float min = -3.7f;
    static constexpr int REWARD_COUNT = 6;  // store parts 0 … 5

    int rewardIndex = 0;
    Ref<SceneNode> mask;

    static void Describe(FieldList& f);

    // Puts the mask at (0, (1 - val) × min, 0): 0 the empty pin, 1 the full one.
    void SetPercent(float val);
    // Tints the pin's sprite.
    void SetColor(glm::vec4 color);
    // A reward index that names a store part (0 … 5); any other unlocks nothing.
    bool HasReward() const { return rewardIndex >= 0 && rewardIndex < REWARD_COUNT; }
};

}  // namespace mf
