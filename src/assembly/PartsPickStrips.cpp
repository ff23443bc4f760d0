#include "assembly/PartsPick.h"

#include <limits>

#include "assembly/PartProperties.h"
#include "assembly/PreviewFrame.h"
#include "assembly/SideCheck.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Camera.h"
#include "platform/looks/SpriteRenderer.h"
#include "race/MainCharacter.h"
#include "screens/HUD.h"

// The calls of the other screens once the assembly is set up: the rarity buttons' strip
// switch, the new-part symbols of an opened packet, the lucky wheel's try part and the game
// start that hands the character over to the countdown.

namespace mf {

namespace {

constexpr float VISIBLE_ALPHA = 0.1f;
constexpr float UNBOUNDED = std::numeric_limits<float>::max();

void SetActive(SceneNode* node, bool active) {
    if (node) node->SetActive(active);
}

void SetDetectorActive(const Ref<SideCheck>& detector, bool active) {
    if (SideCheck* d = detector.get()) d->Node().SetActive(active);
}

void PlayDefault(SceneNode* node) {
    if (!node) return;
    if (Animation* a = node->GetComponent<Animation>()) a->Play();
}

// The new-part symbol of a part: the first active animated node under it named so.
Animation* NewSymbolOf(const SceneNode& part) {
    return part.FindInChildrenWithWord<Animation>("NewIndicator", false);
}

void ShowNewSymbolOf(const SceneNode& part) {
    Animation* symbol = NewSymbolOf(part);
    if (!symbol) return;
    if (SpriteRenderer* sprite = symbol->Node().GetComponent<SpriteRenderer>())
        sprite->color = {1.0f, 1.0f, 1.0f, 1.0f};
}

// Shows one strip and its detectors, hides the other strip and its detectors, previews the
// part last previewed on the strip shown and sets the drag range.
void ShowStrip(PartsPick& parts, bool epic) {
    const Ref<SceneNode>& shownStrip = epic ? parts.scrollObjectEpic : parts.scrollObjectCommon;
    // A press for the strip already shown changes nothing: previewing again would make the
    // other strip remember this strip's part.
    if (PartsPick::mode == (epic ? "epic" : "common") && parts.scrollObject == shownStrip) return;
    parts.scrollObject = shownStrip;
    const Ref<SideCheck>& shownL = epic ? SideCheck::epicL : SideCheck::commonL;
    const Ref<SideCheck>& shownR = epic ? SideCheck::epicR : SideCheck::commonR;
    const Ref<SideCheck>& hiddenL = epic ? SideCheck::commonL : SideCheck::epicL;
    const Ref<SideCheck>& hiddenR = epic ? SideCheck::commonR : SideCheck::epicR;
    if (!SideCheck::disableSides) {
        SetDetectorActive(hiddenL, false);
        SetDetectorActive(hiddenR, false);
    }
    SetActive((epic ? parts.scrollObjectCommon : parts.scrollObjectEpic).get(), false);
    SetActive(shownStrip.get(), true);
    if (PreviewFrame* frame = PreviewFrame::Instance.get())
        frame->SetCurrentProperty(std::string(epic ? "epic" : "common"));
    MainCharacter* racer = MainCharacter::Instance.get();
    if (SideCheck::disableSides) {
        // The strip can be dragged between centring its rightmost and its leftmost part.
        if (racer) {
            racer->moveMin = -(epic ? SideCheck::epicMax : SideCheck::commonMax);
            racer->moveMax = -(epic ? SideCheck::epicMin : SideCheck::commonMin);
        }
        return;
    }
    SetDetectorActive(shownL, true);
    SetDetectorActive(shownR, true);
    // No bound: the strip wraps around.
    if (racer) {
        racer->moveMin = -UNBOUNDED;
        racer->moveMax = UNBOUNDED;
    }
}

}  // namespace

void PartsPick::ShowCommon() {
    ShowStrip(*this, false);
}

void PartsPick::ShowEpic() {
    ShowStrip(*this, true);
}

void PartsPick::ShowNewSymbol(int packIndex) {
    const Singleton* game = Singleton::Instance.get();
    const bool moveToFirst = game && game->currentLevel > 1;
    bool first = true;
    for (PartProperties* record : Node().GetComponentsInChildren<PartProperties>(false)) {
        if (record->packet != packIndex) continue;
        if (first && moveToFirst) MoveToPart(record);
        first = false;
        if (const SceneNode* part = record->Node().Parent()) ShowNewSymbolOf(*part);
    }
}

void PartsPick::ShowNewSymbol(int shopIndex, bool shop) {
    if (!shop) {
        ShowNewSymbol(shopIndex);
        return;
    }
    for (const Ref<SceneNode>& node : shopParts) {
        const SceneNode* tryPart = node.get();
        if (!tryPart) continue;
        const PartProperties* record = tryPart->GetComponentInChildren<PartProperties>(true);
        if (record && record->storePartIndex == shopIndex) ShowNewSymbolOf(*tryPart);
    }
}

void PartsPick::HideNewSymbol(SceneNode* obj) {
    if (!obj) return;
    Animation* symbol = NewSymbolOf(*obj);
    if (!symbol) return;
    const SpriteRenderer* sprite = symbol->Node().GetComponent<SpriteRenderer>();
    // A symbol that is already transparent is left as it is.
    if (sprite && sprite->color.a > VISIBLE_ALPHA) symbol->Play();
}

void PartsPick::ShowTryPart(int storeIndex) {
    if (storeIndex < 0 || storeIndex >= int(shopParts.size())) return;
    SceneNode* tryPart = shopParts[storeIndex].get();
    if (!tryPart) return;
    tryPart->SetActive(true);
    PartProperties* record = tryPart->GetComponentInChildren<PartProperties>(true);
    SceneNode* special = specialPart.get();
    if (special) {
        if (const PartProperties* s = special->GetComponentInChildren<PartProperties>(true);
            s && record)
            record->target = s->target;
        special->SetActive(false);
        const glm::vec3 at = tryPart->Position();
        tryPart->SetPosition({special->Position().x, at.y, at.z});
    }
    if (PreviewFrame* frame = PreviewFrame::Instance.get(); frame && record)
        frame->SetCurrentProperty(record);
    const std::string& name = tryPart->Name();
    std::vector<Ref<SceneNode>>& list = Contains(name, "Hand")   ? hands
                                        : Contains(name, "Leg")  ? legs
                                        : Contains(name, "Body") ? bodies
                                                                                 : heads;
    for (Ref<SceneNode>& entry : list) {
        if (!entry || entry->Name() != name) continue;
        entry = tryPart;
        return;
    }
}

void PartsPick::OnGameStarted() {
    transforming = true;
    if (SceneNode* holder = moveObject.get()) {
        const std::vector<Ref<SceneNode>>* lists[] = {&heads, &bodies, &hands, &legs};
        for (int slot = 0; slot < 4; ++slot) {
            const std::vector<Ref<SceneNode>>& list = *lists[slot];
            const int picked = pickedParts[slot];
            if (picked < 0 || picked >= int(list.size())) continue;
            if (SceneNode* worn = list[picked].get()) worn->SetParent(holder, true);
        }
        PlayDefault(holder);
    }
    // The worn parts are on the holder now; the strips go with the frame, so that neither
    // the parts left on them nor their power icons stand in the camera's way to the racer.
    SetActive(scrollObjectCommon.get(), false);
    SetActive(scrollObjectEpic.get(), false);
    if (Camera* camera = Camera::Main())
        if (Animation* clips = camera->Node().GetComponent<Animation>())
            clips->Play("CamGameStart");
    SetActive(previewFrame.get(), false);
    StartTask(WaitForPickedAnimationFinish());
    SetPowers();
}

FrameTask PartsPick::WaitForPickedAnimationFinish() {
    co_await Wait(PICKED_ANIMATION_TIME);
    co_await Wait(PICKED_ANIMATION_END);
    PlayDefault(moveObject.get());
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->ShowCharacter();
    if (HUD* hud = HUD::Instance.get()) hud->OnCharacterPicked();
    co_await Wait(ASSEMBLY_OFF_DELAY);
    Node().SetActive(false);
}

}  // namespace mf
