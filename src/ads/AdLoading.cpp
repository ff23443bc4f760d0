/*
 * Runs the waiting window of a rewarded offer: a countdown holds the try-again button back, then a
 * press either hands the offer back to the HUD or shows the "not ready" panel. ShowAdLoading
 * resets the panels, button and icon, starts the countdown and stores the offer's name in `state`;
 * both button handlers pass that name to the HUD, so it must be set before either is pressed.
 * Inspector references are tested before use, so a scene may leave some unset.
 */
#include "ads/AdLoading.h"

#include "platform/anim/Animation.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/services/ServiceHub.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/HUD.h"

namespace mf {
namespace {

void Show(const Ref<SceneNode>& node, bool shown) {
    if (SceneNode* n = node.get()) n->SetActive(shown);
}

}  // namespace

void AdLoading::Describe(FieldList& f) {
    f.Field("LoadingAd", &AdLoading::LoadingAd)
        .Field("NotReady", &AdLoading::NotReady)
        .Field("showAdButton", &AdLoading::showAdButton)
        .Field("closeButton", &AdLoading::closeButton)
        .Field("showAdText", &AdLoading::showAdText)
        .Field("loadingIcon", &AdLoading::loadingIcon)
        .Field("state", &AdLoading::state)
        .Method("OnShowAdPressed", &AdLoading::OnShowAdPressed)
        .Method("OnCloseAdLoadingPressed", &AdLoading::OnCloseAdLoadingPressed);
}

void AdLoading::Awake() {
    Instance = this;
    Show(LoadingAd, true);
    Show(NotReady, true);
    if (Button* b = showAdButton.get()) b->onClick.AddListener([this] { OnShowAdPressed(); }, this);
    if (Button* b = closeButton.get())
        b->onClick.AddListener([this] { OnCloseAdLoadingPressed(); }, this);
    Node().SetActive(false);
}

void AdLoading::OnDestroy() {
    // Another window may have taken `Instance` since; clearing it unconditionally would drop that
    // one.
    if (Instance.get() == this) Instance = nullptr;
}

std::string AdLoading::Caption(int seconds) {
    return seconds > 0 ? "TRY AGAIN (" + std::to_string(seconds) + "s)" : "TRY AGAIN";
}

void AdLoading::ShowAdLoading(std::string adState) {
    // The offers show the window first; a window still hidden could run no countdown.
    Node().SetActive(true);
    Show(LoadingAd, true);
    Show(NotReady, false);
    if (Button* b = showAdButton.get()) b->interactable = false;
    if (Image* icon = loadingIcon.get()) icon->color = WAITING_COLOR;
    if (Animation* a = Node().GetComponent<Animation>()) a->Play();
    // Two countdowns at once would free the button early and write each other's captions.
    StopTask(countdown_);
    countdown_ = StartTask(AdLoadingWindow());
    state = std::move(adState);
}

// With the constants as set, the button is freed 0.2 + 5 × 1.0 = 5.2 seconds after the start.
FrameTask AdLoading::AdLoadingWindow() {
    co_await Wait(COUNTDOWN_DELAY);
    for (int i = COUNTDOWN_FROM; i >= 1; --i) {
        if (Text* t = showAdText.get()) t->text = Caption(i);
        co_await Wait(COUNTDOWN_STEP);
    }
    if (Text* t = showAdText.get()) t->text = Caption(0);
    if (Button* b = showAdButton.get()) b->interactable = true;
    // Same colour as while waiting but with alpha 0, so the icon fades out of sight without being
    // deactivated.
    if (Image* icon = loadingIcon.get()) icon->color = READY_COLOR;
}

void AdLoading::OnShowAdPressed() {
    if (!ServiceHub::Current().Ads().IsRewardedVideoAvailable()) {
        // The window stays open and `state` is kept, so closing it still reports the right offer
        // as failed.
        Show(LoadingAd, false);
        Show(NotReady, true);
        return;
    }
    // Hidden first: the offer that runs again then owns the screen (and the window, should it
    // want it back).
    Node().SetActive(false);
    if (HUD* hud = HUD::Instance.get()) hud->CallRwButton(state);
}

void AdLoading::OnCloseAdLoadingPressed() {
    if (HUD* hud = HUD::Instance.get()) hud->RwFailed(state);
    Node().SetActive(false);
}

}  // namespace mf
