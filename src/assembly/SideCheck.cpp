/*
 * Keeps a strip of parts endless by moving the part that touches an end detector to the opposite
 * end. Awake reads the detector's side from its node's name and registers it in a static
 * reference, through which OnEpic, OnCommon and DisableSides switch detectors on and off.
 * OnContactEnter shifts the strip's shared bounds by one step and places the part at the new outer
 * bound, so the bounds must match the laid-out strip before the first contact.
 */
#include "assembly/SideCheck.h"

#include <string_view>

#include "assembly/PartProperties.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/Collider.h"

namespace mf {

namespace {

struct Slot {
    std::string_view word;
    Ref<SideCheck>* detector;
    std::string_view side;
};

// Tested in this order; the first word the node's name contains decides.
const Slot SLOTS[] = {
    {"commonR", &SideCheck::commonR, "R"},
    {"commonL", &SideCheck::commonL, "L"},
    {"epicR", &SideCheck::epicR, "R"},
    {"epicL", &SideCheck::epicL, "L"},
};

void SetDetectorActive(const Ref<SideCheck>& detector, bool active) {
    if (SideCheck* d = detector.get()) d->Node().SetActive(active);
}

}  // namespace

void SideCheck::Describe(FieldList& f) {
    f.Method("OnEpic", &SideCheck::OnEpic).Method("OnCommon", &SideCheck::OnCommon);
}

void SideCheck::Awake() {
    const std::string& name = Node().Name();
    for (const Slot& slot : SLOTS) {
        // A name with none of the four words leaves `side` empty, and OnContactEnter then ignores
        // every contact.
        if (!Contains(name, slot.word)) continue;
        *slot.detector = this;
        side = slot.side;
        return;
    }
}

void SideCheck::OnContactEnter(Collider& other) {
    PartProperties* p = other.Node().GetComponent<PartProperties>();
    if (!p || side.empty()) return;
    SceneNode* n = p->Node().Parent();
    if (!n) return;
    const bool common = Contains(Node().Name(), "common");
    float& min = common ? commonMin : epicMin;
    float& max = common ? commonMax : epicMax;
    glm::vec3 local = n->LocalPosition();
    // Both bounds move together, so the strip keeps its width. With bounds -4.6 and 4.6 and a step
    // of 2.3, a part at the right end goes to -6.9 and the bounds become -6.9 and 2.3.
    if (side == "R") {
        min -= step;
        max -= step;
        local.x = min;
    } else {
        min += step;
        max += step;
        local.x = max;
    }
    n->SetLocalPosition(local);
    p->target = local.x;
}

void SideCheck::OnEpic() {
    if (disableSides) return;
    SetDetectorActive(epicL, true);
    SetDetectorActive(epicR, true);
    SetDetectorActive(commonL, false);
    SetDetectorActive(commonR, false);
}

void SideCheck::OnCommon() {
    if (disableSides) return;
    SetDetectorActive(commonL, true);
    SetDetectorActive(commonR, true);
    SetDetectorActive(epicL, false);
    SetDetectorActive(epicR, false);
}

void SideCheck::DisableSides() {
    disableSides = true;
    // Each node is hidden before its reference is dropped, since afterwards it can't be reached
    // from here.
    for (Ref<SideCheck>* detector : {&epicL, &epicR, &commonL, &commonR}) {
        SetDetectorActive(*detector, false);
        *detector = nullptr;
    }
}

void SideCheck::EnableSides() {
    disableSides = false;
}

void SideCheck::ResetStatics() {
    commonR = nullptr;
    commonL = nullptr;
    epicR = nullptr;
    epicL = nullptr;
    disableSides = false;
    commonMax = commonMin = epicMax = epicMin = 0.0f;
    step = STEP;
}

}  // namespace mf
