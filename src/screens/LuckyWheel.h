#pragma once

#include <array>

#include "platform/core/Component.h"

namespace mf {

class Button;

// The lucky-wheel window of the HUD. Still a stub: it hides itself when it starts; the spins
// (by video or diamonds), the wheel and the store part it wins are missing.
class LuckyWheel : public Component {
    MF_COMPONENT(LuckyWheel)
public:
    static constexpr int STORE_PARTS = 6;

    Ref<Button> spinButton;
    Ref<Button> spinDiamondButton;
    Ref<Button> closeButton;
    // One per store part: played when that part is won.
    std::array<Ref<SceneNode>, STORE_PARTS> winAnimations;

    static void Describe(FieldList& f);
    void Start() override;
};

}  // namespace mf
