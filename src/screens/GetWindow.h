#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace mf {

class Button;
class Text;

// An offer window of the HUD (bricks, a car, a city upgrade, a reward, the start warning),
// told apart by `mode`. Still a stub: it hides itself when it starts; its buttons' handlers
// (the rewarded and diamond offers) are missing.
class GetWindow : public Component {
    MF_COMPONENT(GetWindow)
public:
    static inline std::int32_t currentCar = 0;  // set by the racer before the car window opens

    Ref<Button> getButton;
    Ref<Button> closeButton;
    Ref<Text> rewardAmountText;
    std::int32_t rewardAmount = 0;
    std::string mode = "Bricks";
    Ref<Button> getDiamondButton;  // optional

    static void Describe(FieldList& f);
    void Start() override;
};

}  // namespace mf
