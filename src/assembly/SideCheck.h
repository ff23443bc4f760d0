#pragma once

#include <string>

#include "platform/core/Component.h"

namespace mf {

class Collider;

// An end detector of a part strip. Four of them, one at each end of the common and the epic
// strip, register themselves by their node names; a part whose volume reaches one is moved one
// step beyond the part at the other end, so outside level 1 the strip wraps around endlessly.
// The statics are shared by the four and kept across levels; the game manager resets them
// when it opens a level, and the assembly set-up writes the bounds and switches the detectors.
class SideCheck : public Component {
    MF_COMPONENT(SideCheck)
public:
    static constexpr float STEP = 2.3f;  // the distance between neighbouring parts

    static inline Ref<SideCheck> commonR;
    static inline Ref<SideCheck> commonL;
    static inline Ref<SideCheck> epicR;
    static inline Ref<SideCheck> epicL;
    static inline bool disableSides = false;
    // Local x of the rightmost (Max) and the leftmost (Min) part of each strip.
    static inline float commonMax = 0.0f;
    static inline float commonMin = 0.0f;
    static inline float epicMax = 0.0f;
    static inline float epicMin = 0.0f;
    static inline float step = STEP;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnContactEnter(Collider& other) override;

    // Shows the detectors of one strip and hides those of the other, unless they are off.
    void OnEpic();
    void OnCommon();

    // Switches the detectors off and forgets them for the rest of the level.
    static void DisableSides();
    static void EnableSides();
    // Back to the start-up values, before a level scene replaces the detectors.
    static void ResetStatics();

    const std::string& Side() const { return side; }

private:
    std::string side;  // "R" or "L"
};

}  // namespace mf
