// The lucky wheel as the HUD runs it: its opening, the spin offers (a video or 10 diamonds),
// the paid spin and the prize.

#include "screens/HUD.h"

#include "assembly/PartsPick.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/services/ServiceHub.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "race/MainCharacter.h"
#include "screens/LuckyWheel.h"
#include "screens/SampleProjectSpinManager.h"
#include "ads/AdLoading.h"

namespace mf {
namespace {

// The wheel's opening: its window first, a moment later its buttons; the close button only
// after a further wait, so that a player taps a spin before closing.
constexpr float SHOW_BUTTONS_AFTER = 0.25f;
constexpr float SHOW_CLOSE_AFTER = 2.0f;
// The prize stays on screen this long before the wheel goes.
constexpr float HIDE_AFTER_PRIZE = 2.0f;

void Show(const Ref<Button>& button, bool shown) {
    if (Button* b = button.get()) b->Node().SetActive(shown);
}

}  // namespace

LuckyWheel* HUD::Wheel() const {
    SceneNode* window = luckyWheel.get();
    return window ? window->GetComponent<LuckyWheel>() : nullptr;
}

void HUD::ShowDiamondCounter(bool shown) {
    ShowLabelParent("DiamondsText", shown);
}

void HUD::CallShowLuckyWheel() {
    StopTask(showWheelTask_);
    showWheelTask_ = StartTask(ShowLuckyWheel());
}

FrameTask HUD::ShowLuckyWheel() {
    // Opened again after this level's spin (its try part missing, the special head stayed):
    // with the spin buttons locked for good, only the close button leads out.
    const LuckyWheel* before = Wheel();
    const SampleProjectSpinManager* spinner = before ? before->Controller() : nullptr;
    const bool spunBefore = spinner && spinner->resultIndex >= 0;
    if (SceneNode* window = luckyWheel.get()) window->SetActive(true);
    co_await Wait(SHOW_BUTTONS_AFTER);
    if (LuckyWheel* wheel = Wheel()) {
        Show(wheel->spinButton, true);
        Show(wheel->spinDiamondButton, true);
    }
    ShowDiamondCounter(true);
    if (SceneNode* slider = raritySlider.get()) slider->SetActive(false);
    co_await Wait(SHOW_CLOSE_AFTER);
    // A spin paid in the meantime locked the spin button: the wheel then closes by itself.
    LuckyWheel* wheel = Wheel();
    if (wheel && ((wheel->spinButton && wheel->spinButton->interactable) || spunBefore))
        Show(wheel->closeButton, true);
}

// The spin paid by a video runs as every rewarded offer does; the paid one by diamonds.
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
    LuckyWheel* wheel = Wheel();
    if (!wheel) return;
    SampleProjectSpinManager* spinner = wheel->Controller();
    // One spin a level: a second report of the same video (or one arriving late) spins no
    // second prize.
    if (spinner && spinner->chosenIndex >= 0) return;
    if (wheel->spinButton) wheel->spinButton->interactable = false;
    if (wheel->spinDiamondButton) wheel->spinDiamondButton->interactable = false;
    Show(wheel->closeButton, false);
    // A video reported after the window was closed still gets its spin, in sight.
    wheel->Node().SetActive(true);
    if (spinner) spinner->OnSpinButtonClick();
    ShowDiamondCounter(false);
    if (PartsPick* parts = PartsPick::Instance.get())
        if (SceneNode* ready = parts->spinReady.get()) ready->SetActive(false);
}

void HUD::OnWheelTurned(int rewardIndex) {
    LuckyWheel* wheel = Wheel();
    if (wheel && rewardIndex >= 0 && rewardIndex < LuckyWheel::STORE_PARTS)
        if (SceneNode* win = wheel->winAnimations[std::size_t(rewardIndex)].get())
            if (Animation* a = win->GetComponent<Animation>()) a->Play();
    if (PartsPick* parts = PartsPick::Instance.get()) parts->ShowTryPart(rewardIndex);
    StartTask(HideWheel());
}

FrameTask HUD::HideWheel() {
    co_await Wait(HIDE_AFTER_PRIZE);
    if (SceneNode* window = luckyWheel.get()) window->SetActive(false);
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->PickState();
    ShowDiamondCounter(false);
    ShowPartSlider();
}

}  // namespace mf
