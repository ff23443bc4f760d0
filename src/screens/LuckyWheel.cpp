#include "screens/LuckyWheel.h"

#include "game/Singleton.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "race/MainCharacter.h"
#include "screens/HUD.h"
#include "screens/SampleProjectSpinManager.h"

namespace mf {
namespace {

void Hide(const Ref<Button>& button) {
    if (Button* b = button.get()) b->Node().SetActive(false);
}

}  // namespace

void LuckyWheel::Describe(FieldList& f) {
    f.Field("spinButton", &LuckyWheel::spinButton)
        .Field("spinDiamondButton", &LuckyWheel::spinDiamondButton)
        .Field("closeButton", &LuckyWheel::closeButton)
        .Field("winAnimations", &LuckyWheel::winAnimations)
        .Method("OnCloseButtonPressed", &LuckyWheel::OnCloseButtonPressed);
}

void LuckyWheel::Start() {
    // The HUD of this level scene outlives the window's buttons, so they hold no reference.
    if (Button* b = spinButton.get())
        b->onClick.AddListener([] {
            if (HUD* hud = HUD::Instance.get()) hud->OnGetSpinPressed();
        });
    if (Button* b = spinDiamondButton.get()) {
        b->onClick.AddListener([] {
            if (HUD* hud = HUD::Instance.get()) hud->OnGetSpinDiamondsPressed();
        });
        const Singleton* game = Singleton::Instance.get();
        b->interactable = game && game->diamonds > DIAMONDS_NEEDED_ABOVE;
    }
    if (Button* b = closeButton.get())
        b->onClick.AddListener([this] { OnCloseButtonPressed(); }, this);
    // Rigged now, while the window is shown for its set-up: its controller's own start comes
    // only when the wheel is first opened.
    if (SampleProjectSpinManager* wheel = Controller()) wheel->SetUp();
    Hide(spinButton);
    Hide(spinDiamondButton);
    Hide(closeButton);
    Node().SetActive(false);
}

SampleProjectSpinManager* LuckyWheel::Controller() const {
    return Node().GetComponentInChildren<SampleProjectSpinManager>(true);
}

void LuckyWheel::OnCloseButtonPressed() {
    Node().SetActive(false);
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->PickState();
    if (HUD* hud = HUD::Instance.get()) {
        hud->ShowDiamondCounter(false);
        hud->ShowPartSlider();
    }
}

}  // namespace mf
