// Missing: the preview frame's contacts and preview values, the end detectors' wrap-around,
// the racer's powers from the worn parts, the flying power icons, strip switching, new-part
// symbols and the try part. What is here are the small pieces the set-up and the exchanges
// call: the frame's instance, hiding, centring and its remembered parts, and the detectors'
// registration.

#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "assembly/PreviewFrame.h"
#include "assembly/SideCheck.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/SpriteRenderer.h"
#include "race/MainCharacter.h"
#include "screens/HUD.h"

namespace mf {

// --- PartsPick: powers and power icons --------------------------------------------------------

void PartsPick::SetPowers() {}

void PartsPick::UpdatePartPower(int) {}

void PartsPick::MovePowerIcon(SceneNode*, bool) {}

// --- PartsPick: strips, new-part symbols, try part, game start ------------------------------

void PartsPick::ShowCommon() {}

void PartsPick::ShowEpic() {}

void PartsPick::ShowNewSymbol(int) {}

void PartsPick::ShowNewSymbol(int, bool) {}

void PartsPick::HideNewSymbol(SceneNode*) {}

void PartsPick::ShowTryPart(int) {}

// Missing: the worn parts attached to the holder, its and the camera's start clips, the
// preview frame hidden and the powers fixed; only the hand-over to the countdown is here.
void PartsPick::OnGameStarted() {
    StartTask(WaitForPickedAnimationFinish());
}

FrameTask PartsPick::WaitForPickedAnimationFinish() {
    co_await Wait(PICKED_ANIMATION_TIME);
    co_await Wait(PICKED_ANIMATION_END);
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->ShowCharacter();
    if (HUD* hud = HUD::Instance.get()) hud->OnCharacterPicked();
}

// --- SideCheck ------------------------------------------------------------------------------

void SideCheck::Awake() {
    const std::string& name = Node().Name();
    if (name.find("commonR") != std::string::npos) {
        commonR = this;
        side = "R";
    } else if (name.find("commonL") != std::string::npos) {
        commonL = this;
        side = "L";
    } else if (name.find("epicR") != std::string::npos) {
        epicR = this;
        side = "R";
    } else if (name.find("epicL") != std::string::npos) {
        epicL = this;
        side = "L";
    }
}

void SideCheck::OnContactEnter(Collider&) {}

void SideCheck::OnEpic() {}

void SideCheck::OnCommon() {}

void SideCheck::DisableSides() {
    disableSides = true;
    for (SideCheck* s : {epicL.get(), epicR.get(), commonL.get(), commonR.get()})
        if (s) s->Node().SetActive(false);
    epicL = nullptr;
    epicR = nullptr;
    commonL = nullptr;
    commonR = nullptr;
}

void SideCheck::EnableSides() {
    disableSides = false;
}

// --- PreviewFrame ---------------------------------------------------------------------------

void PreviewFrame::Describe(FieldList& f) {
    f.Field("previewProperty", &PreviewFrame::previewProperty)
        .Field("commonStartProperty", &PreviewFrame::commonStartProperty)
        .Field("epicStartProperty", &PreviewFrame::epicStartProperty)
        .Field("canCollideP", &PreviewFrame::canCollideP);
}

void PreviewFrame::Awake() {
    Instance = this;
}

void PreviewFrame::Start() {
    renderer = Node().GetComponent<SpriteRenderer>();
    animation = Node().GetComponent<Animation>();
    const Singleton* game = Singleton::Instance.get();
    currentMode = game && game->packetsUnlocked[3] ? "head" : "common";
}

void PreviewFrame::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void PreviewFrame::OnContactEnter(Collider&) {}

void PreviewFrame::OnContactStay(Collider&) {}

void PreviewFrame::OnContactExit(Collider&) {}

void PreviewFrame::ReInit() {
    previewProperty = nullptr;
    canCollide = true;
    canCollideP = true;
    propertiesOver.clear();
}

void PreviewFrame::SetProperties() {}

void PreviewFrame::ShowFrame() {
    if (canCollide) return;
    if (Animation* a = animation.get()) a->Play();
    canCollide = true;
    SetProperties();
}

void PreviewFrame::HideFrame() {
    if (!canCollide) return;
    Animation* a = animation.get();
    if (a) a->Stop();
    canCollide = false;
    SpriteRenderer* sprite = renderer.get();
    if (sprite && sprite->color.a > 0.1f) {
        if (a) a->Play("HideFrame");
    } else if (sprite) {
        sprite->color = {1.0f, 1.0f, 1.0f, 0.0f};
    }
}

void PreviewFrame::SetCurrentProperty(PartProperties* prop) {
    propertiesOver.clear();
    // Nothing to preview: the strip stays where it is.
    if (!prop) {
        previewProperty = nullptr;
        return;
    }
    propertiesOver.push_back(prop);
    previewProperty = prop;
    SetProperties();
    PartsPick* parts = PartsPick::Instance.get();
    if (SceneNode* strip = parts ? parts->scrollObject.get() : nullptr) {
        glm::vec3 p = strip->Position();
        p.x = -prop->target;
        strip->SetPosition(p);
        if (MainCharacter* racer = MainCharacter::Instance.get()) racer->targetPosition = p.x;
    }
}

void PreviewFrame::SetCurrentProperty(const std::string& mode) {
    PartProperties* start = nullptr;
    if (mode == "epic") {
        start = epicStartProperty.get();
        commonStartProperty = previewProperty;
    } else {
        start = commonStartProperty.get();
        epicStartProperty = previewProperty;
    }
    propertiesOver.clear();
    // No part remembered for that strip: it stays where it is and nothing is previewed.
    if (!start) {
        previewProperty = nullptr;
        return;
    }
    PartsPick* parts = PartsPick::Instance.get();
    if (SceneNode* strip = parts ? parts->scrollObject.get() : nullptr) {
        glm::vec3 p = strip->Position();
        p.x = -start->target;
        strip->SetPosition(p);
        if (MainCharacter* racer = MainCharacter::Instance.get()) racer->targetPosition = p.x;
    }
    const SceneNode* part = start->Node().Parent();
    const SceneNode* holder = part ? part->Parent() : nullptr;
    if (holder && holder->Name().find("MoveObject") != std::string::npos)
        start = nullptr;  // worn on the character
    else
        propertiesOver.push_back(start);
    previewProperty = start;
    SetProperties();
}

void PreviewFrame::TryChangePartProperty(PartProperties* oldProp, PartProperties* newProp) {
    if (PartsPick::mode == "common") {
        if (commonStartProperty.get() == oldProp) commonStartProperty = newProp;
    } else if (epicStartProperty.get() == oldProp) {
        epicStartProperty = newProp;
    }
}

}  // namespace mf
