#pragma once

#include <string>

#include "platform/core/Component.h"

namespace mf {

class Collider;

// An end detector of a strip. Outside the first level a part that runs into the right end is
// put one step left of the leftmost part and one that runs into the left end one step right of
// the rightmost, so the strip wraps around without end. The node's name says which of the
// four it is ("commonR", "commonL", "epicR", "epicL"). The statics belong to the run, not to
// a level: the game manager resets them when it opens a level, and the assembly set-up
// rewrites the bounds before it lays a strip out.
class SideCheck : public Component {
    MF_COMPONENT(SideCheck)
public:
    static constexpr float STEP = 2.3f;

    static inline Ref<SideCheck> commonR;
    static inline Ref<SideCheck> commonL;
    static inline Ref<SideCheck> epicR;
    static inline Ref<SideCheck> epicL;
    // The detectors are switched off and forgotten (the first level).
    static inline bool disableSides = false;
    // Local x of the rightmost and leftmost part of each strip.
    static inline float commonMax = 0.0f;
    static inline float commonMin = 0.0f;
    static inline float epicMax = 0.0f;
    static inline float epicMin = 0.0f;
    // The distance between neighbouring parts on a strip.
    static inline float step = STEP;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnContactEnter(Collider& other) override;

    // Shows the detectors of one strip and hides those of the other, unless switched off.
    void OnEpic();
    void OnCommon();
    static void DisableSides();
    static void EnableSides();
    // Back to the start-up values: no detectors, switched on, bounds 0.
    static void ResetStatics();

    const std::string& Side() const { return side; }

private:
    std::string side;  // "R" or "L"
};

}  // namespace mf
