#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace mf {

class Button;
class Text;

// An offer window of the HUD (bricks, a car, a city upgrade, a reward, the start warning),
// told apart by `mode`. When it starts it binds its buttons and hides itself. The start
// warning ("Warning") is whole: its get button starts the race, its second button equips the
// best parts and starts, its close button gives the strip back. The other modes are the
// offers of the base: the get button takes the offer (a video, or free), the diamond button
// buys the current car, the close button lets the racer walk on.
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

    // The handlers of the three buttons, by `mode`.
    void OnGetPressed();
    void OnDiamondsPressed();
    void OnClosePressed();
    // The amount a reward window grants, and its label.
    void SetRewardAmount(int val);
};

}  // namespace mf
