// The lucky wheel's offers and its paid spin, as far as this branch has the wheel: the video
// offer runs as every rewarded offer does, the diamond offer pays, and the paid spin locks the
// wheel's buttons for the level. The wheel control that turns and the prize are not here.

#include "screens/HUD.h"

#include "assembly/PartsPick.h"
#include "game/Singleton.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/LuckyWheel.h"

namespace mf {

void HUD::OnGetSpinPressed() {
    RunRewardedOffer({"GetSpin", "rv:attempt:get_spin", "rv:show:get_spin", "rv:failure:get_spin"},
                     "");
}

void HUD::OnGetSpinDiamondsPressed() {
    if (!PayDiamonds()) return;
    if (Singleton* game = Singleton::Instance.get()) game->SaveGame();
    UpdateCoins();
    SpinLuckyWheel();
}

void HUD::SpinLuckyWheel() {
    if (LuckyWheel* wheel = luckyWheel ? luckyWheel->GetComponent<LuckyWheel>() : nullptr) {
        if (Button* b = wheel->spinButton.get()) b->interactable = false;
        if (Button* b = wheel->spinDiamondButton.get()) b->interactable = false;
        if (Button* b = wheel->closeButton.get()) b->Node().SetActive(false);
    }
    if (Text* t = Label("DiamondsText"))
        if (SceneNode* counter = t->Node().Parent()) counter->SetActive(false);
    if (PartsPick* parts = PartsPick::Instance.get())
        if (SceneNode* ready = parts->spinReady.get()) ready->SetActive(false);
}

}  // namespace mf
