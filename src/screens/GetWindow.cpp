/*
 * Binds an offer window's buttons and turns each press into a call on the HUD or the racer, picked
 * by comparing `mode` with fixed strings. Start wires the buttons before it hides the window, so
 * the window has to be active once before its buttons do anything. The get and close handlers read
 * `mode` at each press, while the second button's handler is chosen once, in Start.
 */
#include "screens/GetWindow.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "race/MainCharacter.h"
#include "screens/HUD.h"

namespace mf {

void GetWindow::Describe(FieldList& f) {
    f.Field("getButton", &GetWindow::getButton)
        .Field("closeButton", &GetWindow::closeButton)
        .Field("rewardAmountText", &GetWindow::rewardAmountText)
        .Field("rewardAmount", &GetWindow::rewardAmount)
        .Field("mode", &GetWindow::mode)
        .Field("getDiamondButton", &GetWindow::getDiamondButton);
}

void GetWindow::Start() {
    Ref<GetWindow> self(this);
    if (Button* b = getButton.get()) b->onClick.AddListener([self] { self->OnGetPressed(); }, this);
    if (Button* b = closeButton.get())
        b->onClick.AddListener([self] { self->OnClosePressed(); }, this);
    if (Button* b = getDiamondButton.get()) {
        // The warning's second button equips the best parts; on any other window it pays.
        if (mode == "Warning")
            b->onClick.AddListener(
                [] {
                    if (HUD* hud = HUD::Instance.get()) hud->OnAutoEquipButtonPressed();
                },
                this);
        else
            b->onClick.AddListener([self] { self->OnDiamondsPressed(); }, this);
    }
    Node().SetActive(false);
}

// A mode that matches none of the strings falls through to the car offer, so a new mode needs its
// own branch. Without a HUD the press does nothing.
void GetWindow::OnGetPressed() {
    HUD* hud = HUD::Instance.get();
    if (!hud) return;
    if (mode == "Bricks")
        hud->OnGetBricksPressed();
    else if (mode == "Bricks25")
        hud->OnGetBricks25Pressed();
    else if (mode == "City") {
        hud->OnUnlockBasePressed();
        // Only this branch hides the window here.
        Node().SetActive(false);
    } else if (mode == "DiamondsReward")
        hud->OnGetDiamondPressed();
    else if (mode == "BricksReward")
        hud->OnGetBricksRewardPressed();
    else if (mode == "Warning")
        hud->OnTapToPlayPressed();
    else
        hud->OnGetCarPressed(currentCar);
}

void GetWindow::OnDiamondsPressed() {
    if (HUD* hud = HUD::Instance.get()) hud->OnGetCarDiamondsPressed(currentCar);
}

void GetWindow::SetRewardAmount(int val) {
    // Stored even when there is no label to show it.
    rewardAmount = val;
    if (Text* t = rewardAmountText.get()) t->text = std::to_string(val);
}

void GetWindow::OnClosePressed() {
    // Without a racer the window still closes.
    if (MainCharacter* racer = MainCharacter::Instance.get()) {
        if (mode == "Warning")
            racer->state = "pick";  // the strip takes the player's input again
        else
            racer->BaseMove();
    }
    Node().SetActive(false);
}

}  // namespace mf
