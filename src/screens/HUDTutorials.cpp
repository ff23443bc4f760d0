// The HUD's hints (assembly, packet, base, done button), the first level's tutorial and the
// packet phase at the start of a level.

#include "screens/HUD.h"

#include "assembly/PartsPick.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/MainCharacter.h"
#include "ads/IronsourceAdvertisementSystem.h"

namespace mf {
namespace {

// Accepts null, so callers can pass a reference that the level leaves empty.
void Show(SceneNode* node, bool shown) {
    if (node) node->SetActive(shown);
}

// A part of the first level's tutorial is on the character once it sits on the holder.
bool IsPicked(const SceneNode* part) {
    // Goes by the name of the direct parent: a part without a parent, or one nested deeper, is not
    // picked. Renaming that node would stall the tutorial at its first part.
    return part && part->Parent() && part->Parent()->Name() == "MoveObject";
}

// The first animated node under `node` (inactive ones included) whose name contains `word`.
Animation* AnimatedWith(const SceneNode* node, std::string_view word) {
    return node ? node->FindInChildrenWithWord<Animation>(word, true) : nullptr;
}

}  // namespace

void HUD::HidePickTutorial() {
    Show(pickTutorial.get(), false);
    if (PartsPick* parts = PartsPick::Instance.get())
        if (SceneNode* strip = parts->scrollObject.get())
            if (Animation* a = strip->GetComponent<Animation>()) a->Stop();
}

void HUD::HidePackTutorial() {
    Show(packTutorial.get(), false);
}

void HUD::ShowBaseTutorial() {
    Show(homeTutorial.get(), true);
    ShowButton("DoneButton", true);
    ShowLabelParent("DiamondsText", true);
}

void HUD::HideHomeTutorial() {
    Show(homeTutorial.get(), false);
}

void HUD::ShowDoneTutorial() {
    if (Button* done = RegisteredButton("DoneButton"))
        if (Animation* a = done->Node().GetComponentInChildren<Animation>(true)) a->Play();
}

// --- the first level's tutorial: the strong body and the sport legs -----------------------

void HUD::OnStrongBodyPickedStart(SceneNode* strongBody, SceneNode* sportLegs) {
    PartPickedStart(strongBody, sportLegs);
}

void HUD::OnStrongBodyPickedEnd(SceneNode* strongBody, SceneNode* sportLegs) {
    PartPickedEnd(strongBody, sportLegs);
}

void HUD::OnSportLegsPickedStart(SceneNode* strongBody, SceneNode* sportLegs) {
    // The roles swap here: the legs are the picked part and the body is the other one, while the
    // parameters keep their order.
    PartPickedStart(sportLegs, strongBody);
}

void HUD::OnSportLegsPickedEnd(SceneNode* strongBody, SceneNode* sportLegs) {
    PartPickedEnd(sportLegs, strongBody);
}

// The hint goes only when the other part is already on, that is, when this is the second pick. On
// the first pick it stays, and just the arrow of the picked part is hidden.
void HUD::PartPickedStart(SceneNode* picked, SceneNode* other) {
    if (IsPicked(other)) Show(pickTutorial.get(), false);
    if (Animation* arrow = AnimatedWith(picked, "Arrow")) arrow->Node().SetActive(false);
}

void HUD::PartPickedEnd(SceneNode*, SceneNode* other) {
    if (!IsPicked(other)) {
        // The search includes inactive nodes, so an arrow that PartPickedStart hid earlier is
        // found and can be shown again.
        if (Animation* arrow = AnimatedWith(other, "Arrow")) arrow->Node().SetActive(true);
        if (MainCharacter* racer = MainCharacter::Instance.get()) racer->ResetOnce();
        Show(pickTutorial.get(), true);
        if (pickTutorial)
            if (Animation* a = pickTutorial->GetComponent<Animation>()) a->Play();
        return;
    }
    // Reached only with the other part on the holder. It brings back the button that
    // SetPowersVisibility hides on level 1.
    ShowButton("TapToPlayButton", true);
    SetPlayButtonInteractivity(true, true);
    if (Button* play = RegisteredButton("TapToPlayButton"))
        if (Animation* hint = AnimatedWith(&play->Node(), "Tutorial")) {
            hint->Node().SetActive(true);
            hint->Play();
        }
}

// --- the packet phase ---------------------------------------------------------------------

void HUD::PackPicked() {
    ShowLabel("OpenPacketText", true);
    // Without a PartsPick only the label changes.
    if (PartsPick* parts = PartsPick::Instance.get()) {
        Show(parts->scrollObject.get(), true);
        Show(parts->moveObject.get(), true);
        Show(parts->previewFrame.get(), true);
        parts->Init();
    }
}

void HUD::HideText(const std::string& textName) {
    ShowLabel(textName, false);
}

void HUD::HideOpenPakcetText() {
    ShowLabel("OpenPacketText", false);
}

void HUD::ShowPartsPickUI() {
    ShowButton("TapToPlayButton", true);
    ShowPowerIcons(true);
    if (SceneNode* hint = pickTutorial.get()) {
        Animation* a = hint->GetComponent<Animation>();
        // Stopped before and played after the node is activated, so a hint already running begins
        // again.
        if (a) a->Stop();
        hint->SetActive(true);
        if (a) a->Play();
    }
    Singleton* game = Singleton::Instance.get();
    // Level 1 asks for no ad. On level 2 the ad gives way when ShowRateMe returns true, and that
    // call comes first, so it is made even without an ad manager. From level 3 on the ad manager
    // alone decides.
    if (game && game->currentLevel == 2) {
        if (!game->ShowRateMe() && game->adManager) game->adManager->ShowInterstitial();
    } else if (game && game->currentLevel > 2 && game->adManager) {
        game->adManager->ShowInterstitial();
    }
    Show(propertiesObj.get(), true);
    Show(raritySlider.get(), true);
    // Must stay last: on level 1 it hides the play button and the rarity slider shown above, and
    // called earlier it would leave both visible.
    SetPowersVisibility();
}

}  // namespace mf
