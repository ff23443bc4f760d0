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

// Missing: the offers of the other modes (bricks, the building's bricks, the city upgrade, the
// free rewards, the car); their get button does nothing yet.
void GetWindow::OnGetPressed() {
    if (mode != "Warning") return;
    if (HUD* hud = HUD::Instance.get()) hud->OnTapToPlayPressed();
}

// Missing: the car bought with diamonds (it comes with the offers).
void GetWindow::OnDiamondsPressed() {}

void GetWindow::OnClosePressed() {
    if (MainCharacter* racer = MainCharacter::Instance.get()) {
        if (mode == "Warning")
            racer->state = "pick";  // the strip takes the player's input again
        else
            racer->BaseMove();
    }
    Node().SetActive(false);
}

}  // namespace mf
