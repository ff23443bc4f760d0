/*
 * Tracks which part lies under the preview frame and shows on the HUD the powers the racer would
 * have with it. Contacts keep propertiesOver up to date, and a part that is alone there becomes
 * previewProperty, from which SetProperties computes the sums. The SetCurrentProperty overloads
 * choose the part directly and centre the strip on it, one for a given part and one for a strip
 * switch. canCollide is shared by all of this: while it is false, contacts still change the
 * previewed part but leave the HUD and the racer's target alone.
 */
#include "assembly/PreviewFrame.h"

#include <algorithm>
#include <array>

#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "race/MainCharacter.h"
#include "screens/HUD.h"

namespace mf {

namespace {

constexpr float VISIBLE_ALPHA = 0.1f;

PartProperties* RecordOf(Collider& other) {
    return other.Node().GetComponent<PartProperties>();
}

// The position in this array is the index passed to the HUD: 0 speed, 1 swim, 2 climb, 3 fly, 4
// strong, 5 science. Reordering it would put values on the wrong display.
std::array<float, 6> ValuesOf(const PartProperties& p) {
    return {p.partSpeed, p.partSwim, p.partClimb, p.partFly, p.partStrong, p.partScience};
}

}  // namespace

void PreviewFrame::Describe(FieldList& f) {
    f.Field("previewProperty", &PreviewFrame::previewProperty)
        .Field("commonStartProperty", &PreviewFrame::commonStartProperty)
        .Field("epicStartProperty", &PreviewFrame::epicStartProperty)
        .Field("canCollideP", &PreviewFrame::canCollideP);
    f.Method("ReInit", &PreviewFrame::ReInit)
        .Method("SetProperties", &PreviewFrame::SetProperties)
        .Method("ShowFrame", &PreviewFrame::ShowFrame)
        .Method("HideFrame", &PreviewFrame::HideFrame);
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

// The parts remembered for the two strips are kept, and the HUD is not updated here.
void PreviewFrame::ReInit() {
    previewProperty = nullptr;
    canCollide = true;
    canCollideP = true;
    propertiesOver.clear();
}

void PreviewFrame::OnContactEnter(Collider& other) {
    PartProperties* p = RecordOf(other);
    if (!p) return;
    // SetCurrentProperty may have listed the part before its contact arrives. A second entry would
    // survive the single erase in OnContactExit and keep the size above 1, blocking later
    // previews.
    if (std::find(propertiesOver.begin(), propertiesOver.end(), Ref<PartProperties>(p)) ==
        propertiesOver.end())
        propertiesOver.emplace_back(p);
}

void PreviewFrame::OnContactExit(Collider& other) {
    PartProperties* p = RecordOf(other);
    if (!p) return;
    // previewProperty is left as it is, so the last part stays previewed until another one takes
    // over.
    auto at = std::find(propertiesOver.begin(), propertiesOver.end(), Ref<PartProperties>(p));
    if (at != propertiesOver.end()) propertiesOver.erase(at);
}

void PreviewFrame::OnContactStay(Collider& other) {
    PartProperties* p = RecordOf(other);
    if (!p) return;
    // A part becomes the previewed one only while it is alone under the frame.
    if (previewProperty.get() == p || propertiesOver.size() > 1) return;
    // The target is negated because the strip moves, not the frame: a part with target 3 is
    // centred when the strip is at x = -3.
    if (canCollideP && canCollide) {
        if (MainCharacter* racer = MainCharacter::Instance.get())
            racer->targetPosition = -p->target;
    }
    previewProperty = p;
    if (canCollide) SetProperties();
}

void PreviewFrame::SetProperties() {
    const PartProperties* preview = previewProperty.get();
    if (!preview) return;
    // Example: a previewed head with speed 2, a worn body with 1 and worn legs with 3 give 6; the
    // worn head is left out.
    std::array<float, 6> sums = ValuesOf(*preview);
    if (const PartsPick* parts = PartsPick::Instance.get()) {
        // The worn parts of the other three slots; the previewed part stands for its own slot.
        const std::string& name = preview->Node().Name();
        const struct {
            std::string_view slotWord;
            const Ref<PartProperties>& worn;
        } SLOTS[] = {{"Head", parts->propertiesHead},
                     {"Body", parts->propertiesBody},
                     {"Hand", parts->propertiesHand},
                     {"Leg", parts->propertiesLeg}};
        for (const auto& slot : SLOTS) {
            const PartProperties* worn = slot.worn.get();
            if (!worn || Contains(name, slot.slotWord)) continue;
            const std::array<float, 6> values = ValuesOf(*worn);
            for (std::size_t k = 0; k < sums.size(); ++k) sums[k] += values[k];
        }
    }
    HUD* hud = HUD::Instance.get();
    if (!hud) return;
    for (std::size_t k = 0; k < sums.size(); ++k) hud->CallUpdatePreviewProperties(int(k), sums[k]);
}

void PreviewFrame::ShowFrame() {
    // canCollide doubles as the shown state, so a repeated call does not restart the clip.
    // SetProperties then catches up with a part that changed while the frame was hidden.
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
    // With alpha above the limit the frame goes out through its clip; at 0.05, say, it is made
    // fully transparent at once.
    if (sprite && sprite->color.a > VISIBLE_ALPHA) {
        if (a) a->Play("HideFrame");
    } else if (sprite) {
        sprite->color = {1.0f, 1.0f, 1.0f, 0.0f};
    }
}

// Moves whichever strip is the current scrollObject and gives the racer the same x as its target,
// so that both agree on where the strip rests.
void PreviewFrame::CentreStripOn(const PartProperties& prop) {
    PartsPick* parts = PartsPick::Instance.get();
    SceneNode* strip = parts ? parts->scrollObject.get() : nullptr;
    if (!strip) return;
    const glm::vec3 s = strip->Position();
    strip->SetPosition({-prop.target, s.y, s.z});
    if (MainCharacter* racer = MainCharacter::Instance.get())
        racer->targetPosition = strip->Position().x;
}

void PreviewFrame::SetCurrentProperty(PartProperties* prop) {
    propertiesOver.clear();
    // Nothing to preview: the strip stays where it is.
    if (!prop) {
        previewProperty = nullptr;
        return;
    }
    // Listed by hand, without waiting for a contact, so the part counts as the one under the
    // frame.
    propertiesOver.emplace_back(prop);
    previewProperty = prop;
    SetProperties();
    CentreStripOn(*prop);
}

// Expects scrollObject to be the new strip already, as ShowStrip arranges, because centring moves
// that one. The part previewed so far is stored for the strip being left, which must happen before
// previewProperty is overwritten. Any mode other than "epic" counts as common.
void PreviewFrame::SetCurrentProperty(const std::string& mode) {
    Ref<PartProperties> start;
    if (mode == "epic") {
        start = epicStartProperty;
        commonStartProperty = previewProperty;
    } else {
        start = commonStartProperty;
        epicStartProperty = previewProperty;
    }
    // Done before the check for a worn part, so the strip is centred on its place even when it is
    // not previewed.
    if (const PartProperties* s = start.get()) CentreStripOn(*s);
    propertiesOver.clear();
    // A remembered part that is worn now sits on the character holder: nothing to preview.
    if (PartProperties* s = start.get()) {
        const SceneNode* partNode = s->Node().Parent();
        const SceneNode* holder = partNode ? partNode->Parent() : nullptr;
        if (holder && Contains(holder->Name(), "MoveObject"))
            start = nullptr;
        else
            propertiesOver.push_back(start);
    }
    previewProperty = start;
    // Returns at once when no part is left to preview, and the HUD keeps its last values.
    SetProperties();
}

// Replaces the remembered part of the current mode's strip, and only if it is oldProp; the other
// strip's memory is untouched.
void PreviewFrame::TryChangePartProperty(PartProperties* oldProp, PartProperties* newProp) {
    if (PartsPick::mode == "common") {
        if (commonStartProperty.get() == oldProp) commonStartProperty = newProp;
    } else if (epicStartProperty.get() == oldProp) {
        epicStartProperty = newProp;
    }
}

}  // namespace mf
