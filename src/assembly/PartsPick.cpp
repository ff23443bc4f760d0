#include "assembly/PartsPick.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "race/MainCharacter.h"
#include "screens/HUD.h"

// Missing: the assembly screen (strips, exchanges, set-up, the worn parts moved
// onto the holder and the powers fixed at the game start).

namespace mf {

void PartsPick::Describe(FieldList& f) {
    f.Field("moveObject", &PartsPick::moveObject)
        .Field("scrollObject", &PartsPick::scrollObject)
        .Field("previewFrame", &PartsPick::previewFrame)
        .Field("heads", &PartsPick::heads)
        .Field("bodies", &PartsPick::bodies)
        .Field("hands", &PartsPick::hands)
        .Field("legs", &PartsPick::legs)
        .Field("noSpeedLevels", &PartsPick::noSpeedLevels);
}

void PartsPick::Awake() {
    Instance = this;
    mode = "common";
}

void PartsPick::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// Missing: laying out the common and the epic strip.
void PartsPick::Init() {}

// Missing: the common strip, its detectors and the drag bounds.
void PartsPick::ShowCommon() {}

// Missing: the epic strip, its detectors and the drag bounds.
void PartsPick::ShowEpic() {}

// Missing: the worn parts attached to the holder, its and the camera's start clips, the
// preview frame hidden and the powers fixed; only the hand-over to the countdown is here.
void PartsPick::OnGameStarted() {
    StartTask(WaitForPickedAnimationFinish());
}

// Missing: choosing the best available parts and putting them on (they come with the
// exchanges); what follows a choice is here: the play button and the rarity buttons are given
// back and the pick tutorial goes.
void PartsPick::AutoEquip() {
    if (HUD* hud = HUD::Instance.get()) {
        hud->SetPlayButtonInteractivity(true, true);
        hud->HidePickTutorial();
    }
}

FrameTask PartsPick::WaitForPickedAnimationFinish() {
    co_await Wait(PICKED_ANIMATION_TIME);
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->ShowCharacter();
    if (HUD* hud = HUD::Instance.get()) hud->OnCharacterPicked();
}

}  // namespace mf
