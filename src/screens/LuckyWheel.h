#pragma once

#include <array>

#include "platform/core/Component.h"

namespace mf {

class Button;
class SampleProjectSpinManager;

// The lucky-wheel window of the HUD: its spin buttons (a video or 10 diamonds), its close
// button and the win animation of each store part. The HUD shows it once as the level starts:
// it binds its buttons, lets the diamond spin be pressed only if the player has 10 diamonds
// then, has the wheel rig itself for the level, and hides itself and its buttons. The HUD
// opens it (CallShowLuckyWheel), spins it once paid (SpinLuckyWheel) and takes the prize
// (OnWheelTurned); HUDWheel.cpp.
class LuckyWheel : public Component {
    MF_COMPONENT(LuckyWheel)
public:
    static constexpr int STORE_PARTS = 6;
    // Diamonds above this at the level's start let the diamond spin be pressed.
    static constexpr int DIAMONDS_NEEDED_ABOVE = 9;

    Ref<Button> spinButton;
    Ref<Button> spinDiamondButton;
    Ref<Button> closeButton;
    // One per store part: its default animation plays when that part is won.
    std::array<Ref<SceneNode>, STORE_PARTS> winAnimations;

    static void Describe(FieldList& f);
    void Start() override;

    // The wheel's controller among the window's children (also while they are hidden).
    SampleProjectSpinManager* Controller() const;
    // The close button: the window goes without a spin and the assembly takes taps again.
    void OnCloseButtonPressed();
};

}  // namespace mf
