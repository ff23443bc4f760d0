#pragma once

#include <array>

#include "platform/ui/SpinWheel.h"

namespace mf {

class Powers;

// The lucky wheel's controller on the engine's spin wheel: item i is store part i. At its
// set-up it rigs the weights for the level (Rig), a paid spin turns the wheel
// (OnSpinButtonClick) and the stop notice hands the result to the HUD (OnFinishedSpin).
class SampleProjectSpinManager : public SpinWheel {
    MF_COMPONENT(SampleProjectSpinManager)
public:
    static constexpr int STORE_PARTS = 6;
    // No store part is the wheel's target.
    static constexpr int NO_TARGET = -1;

    static void Describe(FieldList& f);

    // The wheel's own set-up, then the rigging; once per level (the window runs it as it is
    // built, before it hides itself, so the ownership and the powers are the level start's).
    void SetUp() override;
    void OnFinishedSpin() override;
    // Spins unless the wheel is turning or slowing down.
    void OnSpinButtonClick();

    // The store part the wheel must land on for a level that needs `powers`, given which
    // store parts are owned; NO_TARGET when none. May draw one whole number 0 or 1 (when the
    // level needs science and strong and neither part 1 nor part 4 is owned).
    static int RigTarget(const std::array<bool, STORE_PARTS>& owned, const Powers& powers);
    // Sets the items' weights: only the target counts, or without one every owned part drops
    // out. Weights that all come to 0 give every part not owned an even chance (every part
    // when all are owned).
    void Rig(const std::array<bool, STORE_PARTS>& owned, const Powers* powers);

private:
    bool setUp_ = false;
};

}  // namespace mf
