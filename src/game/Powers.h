#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"

namespace mf {

// The six power values of the player's character for this level, their bounds, and which
// powers the level's track calls for. One per level scene.
class Powers : public Component {
    MF_COMPONENT(Powers)
public:
    static inline Ref<Powers> Instance;  // the Powers of the current level scene

    static constexpr float BASE_SPEED = 6.05f;
    static constexpr float MAX_SPEED = 8.05f;
    static constexpr float MIN_SPEED = 5.05f;
    // The power words in power order; a part's node name contains the word of its power.
    static inline const std::array<std::string, 6> powerNames = {"Fast", "Swim",   "Climb",
                                                                 "Fly",  "Strong", "Science"};

    // Per part slot (head, body, hands, legs): the power word of the part worn there, or "".
    std::array<std::string, 4> partPowers{};
    // The powers the level's track calls for (level data). Speed always counts.
    bool usedSpeed = true;
    bool usedSwim = true;
    bool usedClimb = true;
    bool usedFly = true;
    bool usedStrong = true;
    bool usedScience = false;
    float speedVal = BASE_SPEED;
    float swimVal = BASE_SPEED;
    float climbVal = BASE_SPEED;
    float flyVal = BASE_SPEED;
    float strongVal = BASE_SPEED;
    float scienceVal = BASE_SPEED;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnDestroy() override;

    // Clamps each of the six values into [MIN_SPEED, MAX_SPEED].
    void ClampPowers();

    // How many waits of 0.1 seconds a wall punch (at `strongVal`) or a hack (at `scienceVal`)
    // lasts: 13 at the top value, 33 at the bottom one.
    static int ActionWaits(float powerValue);
};

}  // namespace mf
