#include "screens/Reward.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Button.h"
#include "screens/HUD.h"

// Missing: the reward bar (its fill, percent, packet unlock and the level opening it decides).

namespace mf {

void Reward::Describe(FieldList&) {}

void Reward::ShowReward() {
    if (HUD* hud = HUD::Instance.get())
        if (Button* play = hud->RegisteredButton("TapToPlayButton")) play->Node().SetActive(true);
}

}  // namespace mf
