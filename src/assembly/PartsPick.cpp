// The assembly controller's creation, the catalogue rules and the set-up of the two strips.

#include "assembly/PartsPick.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "assembly/PartLock.h"
#include "assembly/PartProperties.h"
#include "assembly/PreviewFrame.h"
#include "assembly/SideCheck.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Material.h"
#include "platform/looks/Renderer.h"
#include "platform/looks/SpriteRenderer.h"
#include "race/MainCharacter.h"
#include "screens/HUD.h"

namespace mf {
namespace {

constexpr glm::vec4 OPAQUE_WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// Without a game object the level reads as 0, which meets neither the level 1 tests nor the "level
// 2 and up" test below.
int LevelNumber() {
    const Singleton* game = Singleton::Instance.get();
    return game ? game->currentLevel : 0;
}

// An index out of range, or a missing game object, counts as not owned, so callers can pass a
// record's index unchecked.
bool StoreOwned(int s) {
    const Singleton* game = Singleton::Instance.get();
    return game && s >= 0 && s < Singleton::STORE_PARTS_COUNT && game->storePartsOwned[s];
}

bool PacketUnlocked(int p) {
    const Singleton* game = Singleton::Instance.get();
    return game && p >= 0 && p < Singleton::PACKETS_COUNT && game->packetsUnlocked[p];
}

// Where a record stands in a strip's order, by the slot word of its pick node.
enum class Group { HEAD, LEGS, BODY, HANDS, NONE };

// The words are tried in this order and the first match decides. A record that matches none gets
// NONE, and OrderedRecords then leaves it out of the layout.
Group GroupOf(const PartProperties& r) {
    const std::string& name = r.Node().Name();
    if (Contains(name, "Head")) return Group::HEAD;
    if (Contains(name, "Legs")) return Group::LEGS;
    if (Contains(name, "Body")) return Group::BODY;
    if (Contains(name, "Hands")) return Group::HANDS;
    return Group::NONE;
}

// The pick node is a child of the part node. Placing, hiding and darkening work on the part node,
// so the whole part follows.
SceneNode* PartNodeOf(const PartProperties& r) {
    return r.Node().Parent();
}

void PlaceAtX(SceneNode& node, float x) {
    glm::vec3 p = node.Position();
    p.x = x;
    node.SetPosition(p);
}

// The lock symbol: the sprite on the first active PartLock node under the part node.
void ShowLock(SceneNode& part) {
    if (PartLock* lock = part.GetComponentInChildren<PartLock>(false))
        if (SpriteRenderer* sprite = lock->Node().GetComponent<SpriteRenderer>())
            sprite->color = OPAQUE_WHITE;
}

void KeepFromTaps(PartProperties& r) {
    r.Node().SetLayer(Layers::IGNORE_RAYCAST);
    if (SceneNode* part = PartNodeOf(r)) part->SetLayer(Layers::IGNORE_RAYCAST);
}

// SetMaterials gets one entry for each slot the mesh already has: a mesh with three materials gets
// the same shared dark material three times.
void Darken(SceneNode& part, const std::shared_ptr<Material>& dark) {
    for (Renderer* mesh : part.GetComponentsInChildren<Renderer>(false)) {
        std::vector<std::shared_ptr<Material>> list(mesh->materials.size(), dark);
        mesh->SetMaterials(std::move(list));
    }
}

// Puts a strip back where the strips start, and the drag target with it.
void ResetStrip(SceneNode& strip, const glm::vec3& start) {
    strip.SetActive(true);
    strip.SetPosition(start);
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->targetPosition = start.x;
}

// The local x that a part of `strip` standing at world x 0 would have: the bounds' fallback
// when a strip has no part in its centre.
float CentreLocalX(const SceneNode& strip) {
    // Uses the strip's own y and z, so that only x differs. For an unscaled, unrotated strip at
    // world x 4 the result is -4.
    const glm::vec3 p = strip.Position();
    return strip.InverseTransformPoint({0.0f, p.y, p.z}).x;
}

}  // namespace

void PartsPick::Describe(FieldList& f) {
    f.Field("transforming", &PartsPick::transforming)
        .Field("powersSet", &PartsPick::powersSet)
        .Field("moveObject", &PartsPick::moveObject)
        .Field("scrollObject", &PartsPick::scrollObject)
        .Field("scrollObjectCommon", &PartsPick::scrollObjectCommon)
        .Field("scrollObjectEpic", &PartsPick::scrollObjectEpic)
        .Field("floorStart", &PartsPick::floorStart)
        .Field("bgStart", &PartsPick::bgStart)
        .Field("previewFrame", &PartsPick::previewFrame)
        .Field("spinReady", &PartsPick::spinReady)
        .Field("heads", &PartsPick::heads)
        .Field("bodies", &PartsPick::bodies)
        .Field("hands", &PartsPick::hands)
        .Field("legs", &PartsPick::legs)
        .Field("propertiesHead", &PartsPick::propertiesHead)
        .Field("propertiesBody", &PartsPick::propertiesBody)
        .Field("propertiesHand", &PartsPick::propertiesHand)
        .Field("propertiesLeg", &PartsPick::propertiesLeg)
        .Field("shopParts", &PartsPick::shopParts)
        .Field("locks", &PartsPick::locks)
        .Field("darkMaterial", &PartsPick::darkMaterial)
        .Field("powerIconZ", &PartsPick::powerIconZ)
        .Field("previousParts", &PartsPick::previousParts)
        .Field("noSpeedLevels", &PartsPick::noSpeedLevels);
}

void PartsPick::Awake() {
    Instance = this;
    // Has to be read before any layout moves the strip: both strips are reset to this one
    // position.
    if (SceneNode* strip = scrollObject.get()) scrollStart = strip->Position();
    mode = "common";
}

void PartsPick::OnDestroy() {
    // Clears the pointer only while it still names this object, so a controller that has taken
    // over in the meantime stays registered.
    if (Instance.get() == this) Instance = nullptr;
}

// --- catalogue ------------------------------------------------------------------------------

bool PartsPick::IsAvailable(const PartProperties* part) {
    // A store part depends on ownership alone and its packet is ignored. Index -1 depends on the
    // packet alone. Any other negative index is never available.
    if (!part) return false;
    if (part->storePartIndex >= 0) return StoreOwned(part->storePartIndex);
    return part->storePartIndex == -1 && PacketUnlocked(part->packet);
}

// Looser than IsAvailable for packet parts: a part whose packet number is in range is not locked
// here, even while that packet is still locked. The epic strip uses this test, the common strip
// uses IsAvailable.
bool PartsPick::IsOwnershipLocked(const PartProperties* part) {
    if (!part) return true;
    if (part->storePartIndex == -1)
        return part->packet < 0 || part->packet >= Singleton::PACKETS_COUNT;
    return !StoreOwned(part->storePartIndex);
}

// The slot numbers run head, body, hands, legs, which differs from the order of Group. The pointer
// leads to the member list itself, and any other slot gives null.
std::vector<Ref<SceneNode>>* PartsPick::SlotList(int slot) {
    switch (slot) {
        case 0:
            return &heads;
        case 1:
            return &bodies;
        case 2:
            return &hands;
        case 3:
            return &legs;
        default:
            return nullptr;
    }
}

SceneNode* PartsPick::SlotPart(int slot, int index) {
    const std::vector<Ref<SceneNode>>* list = SlotList(slot);
    if (!list || index < 0 || std::size_t(index) >= list->size()) return nullptr;
    return (*list)[std::size_t(index)].get();
}

PartProperties* PartsPick::RecordOf(const SceneNode* part) {
    // Inactive nodes are included, so the record of a hidden part is found as well.
    return part ? part->GetComponentInChildren<PartProperties>(true) : nullptr;
}

// --- set-up ---------------------------------------------------------------------------------

void PartsPick::Start() {
    StartTask(HideStartBg());
    const MainCharacter* racer = MainCharacter::Instance.get();
    const Singleton* game = Singleton::Instance.get();
    const bool packetChoice = racer && racer->state == "packPick";
    // Set-up is skipped while the racer is choosing a packet, and on level 1 while a packet is to
    // be shown. With no game object it goes ahead. EquipParts below runs in either case.
    if (!packetChoice && (!game || !game->showPacket || game->currentLevel != 1)) Init();
    // Appended to whatever levels the described field already holds, rather than replacing them.
    noSpeedLevels.insert(noSpeedLevels.end(), {2, 3, 10, 13});
    if (SceneNode* sign = spinReady.get())
        sign->SetActive(game && game->diamonds > SPIN_READY_ABOVE);
    EquipParts();
}

FrameTask PartsPick::HideStartBg() {
    co_await Wait(HIDE_START_BG_DELAY);
    // The floor is detached before the background is switched off. If it hangs under the
    // background, the inactive parent would otherwise hide it too.
    if (SceneNode* floor = floorStart.get()) {
        floor->SetActive(true);
        floor->SetParent(nullptr, true);
    }
    if (SceneNode* bg = bgStart.get()) bg->SetActive(false);
}

void PartsPick::ResetScroll() {
    SceneNode* strip = scrollObject.get();
    if (!strip) return;
    // Changes local z alone, so the strip keeps the x it has been scrolled to.
    glm::vec3 p = strip->LocalPosition();
    p.z = RESET_SCROLL_Z;
    strip->SetLocalPosition(p);
}

// Lays out the common strip, applies the level 1 changes on top of it, then refreshes the preview
// frame and lays out the epic strip. PickTutorial must follow LayOutCommon because it swaps
// positions assigned there.
void PartsPick::Init() {
    const int level = LevelNumber();
    const bool hideLocked = level == 1 || !abShowLocked;

    if (SceneNode* frame = previewFrame.get()) frame->SetActive(false);
    scrollObject = scrollObjectCommon;
    SceneNode* common = scrollObjectCommon.get();
    // LayOutCommon switches the strip on in order to collect its records, so the earlier state is
    // kept here and put back afterwards.
    const bool commonWasActive = common && common->ActiveSelf();

    if (common) LayOutCommon(hideLocked);
    if (level == 1) PickTutorial();

    if (SceneNode* frame = previewFrame.get()) frame->SetActive(true);
    if (common) common->SetActive(commonWasActive);
    // Comes after the layout, which has by then given the frame its start record.
    if (PreviewFrame* frame = PreviewFrame::Instance.get()) frame->ReInit();

    if (Singleton* game = Singleton::Instance.get()) game->newParts.reset();

    if (scrollObjectEpic) LayOutEpic();

    // The entries are summed, so one picked part in any slot is enough to enable the play button.
    const int picked = std::accumulate(pickedParts.begin(), pickedParts.end(), 0);
    if (HUD* hud = HUD::Instance.get()) hud->SetPlayButtonInteractivity(picked > 0, false);
}

// Collects the records under active nodes, so the strip must be switched on first and a part that
// is switched off is left out. On the way it sets the power icons of each part to one common world
// z.
std::vector<PartProperties*> PartsPick::OrderedRecords(SceneNode& strip) {
    std::vector<PartProperties*> collected = strip.GetComponentsInChildren<PartProperties>(false);
    for (PartProperties* r : collected) {
        SceneNode* part = PartNodeOf(*r);
        if (!part) continue;
        for (SpriteRenderer* icon :
             part->FindAllInChildrenWithWord<SpriteRenderer>("PowerIcon", true)) {
            glm::vec3 p = icon->Node().Position();
            p.z = powerIconZ;
            icon->Node().SetPosition(p);
        }
    }
    // One pass per group keeps the scene order inside each group: hands, head A, legs, head B
    // becomes head A, head B, legs, hands.
    std::vector<PartProperties*> ordered;
    for (Group g : {Group::HEAD, Group::LEGS, Group::BODY, Group::HANDS})
        for (PartProperties* r : collected)
            if (GroupOf(*r) == g) ordered.push_back(r);
    return ordered;
}

// Turns the marker positions of the active parts into strip positions and stores each marker's
// world x as the record's target. A part without a marker counts as the zero vector and keeps its
// target. `start` is written only if startRecord is among the active parts, so the caller must
// give it a default.
std::vector<glm::vec3> PartsPick::FramePositions(const std::vector<PartProperties*>& records,
                                                 const PartProperties* startRecord, int* start) {
    std::vector<glm::vec3> positions;
    int startAt = -1;
    for (PartProperties* r : records) {
        const SceneNode* part = PartNodeOf(*r);
        if (!part || !part->ActiveInHierarchy()) continue;
        glm::vec3 position{0.0f};
        if (SpriteRenderer* marker =
                r->Node().FindInChildrenWithWord<SpriteRenderer>("PreviewFrame", false)) {
            position = marker->Node().Position();
            r->target = position.x;
        }
        if (r == startRecord) startAt = int(positions.size());
        positions.push_back(position);
    }
    // Largest x first, then negated: strip positions, smallest first.
    std::vector<int> order(positions.size());
    // Indices are sorted instead of the positions so that the start record can be followed to its
    // new place. Marker x values -2, 1, 3 are ordered 3, 1, -2 and come out as -3, -1, 2; a start
    // record at x -2 moves from index 0 to index 2.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return positions[a].x > positions[b].x; });
    std::vector<glm::vec3> sorted;
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(-positions[std::size_t(order[i])]);
        if (order[i] == startAt && start) *start = int(i);
    }
    return sorted;
}

void PartsPick::LayOutCommon(bool hideLocked) {
    // The strip must exist; Init checks that before calling.
    SceneNode& strip = *scrollObjectCommon;
    // Must come first: the records are collected from active nodes, and parts are placed in world
    // x relative to nothing but the origin.
    ResetStrip(strip, scrollStart);
    const int level = LevelNumber();
    bool storePartMissing = false;
    for (int s = 0; s < Singleton::STORE_PARTS_COUNT; ++s) storePartMissing |= !StoreOwned(s);

    std::vector<PartProperties*> list;
    for (PartProperties* r : OrderedRecords(strip)) {
        const std::string& name = r->Node().Name();
        if (GroupOf(*r) == Group::HEAD && Contains(name, "Special")) {
            SceneNode* part = PartNodeOf(*r);
            specialPart = part;
            // The special head joins the strip from level 2 on, as long as at least one store part
            // is not owned. Otherwise it is switched off and stays out of the list, so it takes up
            // no place.
            if (level >= 2 && storePartMissing) {
                list.push_back(r);
            } else if (part) {
                part->SetActive(false);
            }
            continue;
        }
        list.push_back(r);
    }

    auto isCentre = [](const PartProperties& r) {
        const std::string& name = r.Node().Name();
        return GroupOf(r) == Group::HEAD && (Contains(name, "Head3") || Contains(name, "Head0"));
    };
    // The bounds start at the centre part, so that a side with no part keeps no bound of an
    // earlier layout.
    float centreX = CentreLocalX(strip);
    for (PartProperties* r : list)
        if (IsAvailable(r) && isCentre(*r)) {
            if (SceneNode* part = PartNodeOf(*r)) centreX = part->LocalPosition().x;
            break;
        }
    // Both bounds start equal. With no part on the left, commonMin stays at the centre.
    SideCheck::commonMin = centreX;
    SideCheck::commonMax = centreX;

    // Numbering starts at 1 because place 0 is the centre. Heads and legs go left, the others
    // right: with a step of 2 the first three on the left stand at -2, -4 and -6. Parts are placed
    // in world x, but the bounds are read back as local x, and the last part placed on a side sets
    // its bound.
    int left = 1, right = 1;
    auto place = [&](PartProperties& r) {
        SceneNode* part = PartNodeOf(r);
        if (!part) return;
        const Group g = GroupOf(r);
        if (g == Group::HEAD || g == Group::LEGS) {
            PlaceAtX(*part, -SideCheck::step * float(left++));
            SideCheck::commonMin = part->LocalPosition().x;
        } else {
            PlaceAtX(*part, SideCheck::step * float(right++));
            SideCheck::commonMax = part->LocalPosition().x;
        }
    };

    // The first available centre head stays where the scene has it; a second one is placed on the
    // left like other heads. Locked records are set aside so that the available parts get the
    // places nearest the centre.
    bool centreTaken = false;
    std::vector<PartProperties*> locked;
    for (PartProperties* r : list) {
        if (!IsAvailable(r)) {
            locked.push_back(r);
            continue;
        }
        if (!centreTaken && isCentre(*r)) {
            centreTaken = true;
            continue;
        }
        place(*r);
    }

    if (hideLocked) {
        for (PartProperties* r : locked)
            if (SceneNode* part = PartNodeOf(*r)) part->SetActive(false);
        SideCheck::DisableSides();
    } else {
        // The counters carry on from the available parts, so locked ones stand further out and
        // widen the bounds. They are then marked and taken out of tapping.
        SideCheck::EnableSides();
        for (PartProperties* r : locked) {
            place(*r);
            SceneNode* part = PartNodeOf(*r);
            if (!part) continue;
            if (darkMaterial) Darken(*part, darkMaterial);
            ShowLock(*part);
            KeepFromTaps(*r);
        }
    }

    SideCheck* l = SideCheck::commonL.get();
    SideCheck* rgt = SideCheck::commonR.get();
    if (l && rgt) {
        // `left` is already the next free number, so adding 1 leaves one empty place before the
        // detector. Two parts on the left make `left` 3 and put the detector four steps out.
        PlaceAtX(l->Node(), -SideCheck::step * float(left + 1));
        PlaceAtX(rgt->Node(), SideCheck::step * float(right + 1));
        // The set-up leaves the common strip shown: its detectors are on, whatever a strip
        // switch before a second set-up made of them.
        l->Node().SetActive(true);
        rgt->Node().SetActive(true);
    }

    PartProperties* startRecord = nullptr;
    for (PartProperties* r : list) {
        const SceneNode* part = PartNodeOf(*r);
        if (part && part->ActiveInHierarchy() && r->Node().Name() == "PickHead3") {
            startRecord = r;
            break;
        }
    }
    if (startRecord)
        if (PreviewFrame* frame = PreviewFrame::Instance.get())
            frame->commonStartProperty = startRecord;
    // Zero is the default for when no start record is found, as FramePositions then leaves the
    // index alone.
    currentPartPosition = 0;
    partPositions = FramePositions(list, startRecord, &currentPartPosition);

    // The positions are sorted smallest first, so the front and back elements are the drag limits.
    // An empty list has neither, hence the check.
    if (hideLocked && !partPositions.empty())
        if (MainCharacter* racer = MainCharacter::Instance.get()) {
            racer->moveMax = partPositions.back().x;
            racer->moveMin = partPositions.front().x;
        }
}

// Works like the common layout, but keeps locked parts in their normal order, marked with a lock
// and not darkened. Leaves the strip switched off at the end.
void PartsPick::LayOutEpic() {
    SceneNode& strip = *scrollObjectEpic;
    ResetStrip(strip, scrollStart);
    Singleton* game = Singleton::Instance.get();
    const std::vector<PartProperties*> list = OrderedRecords(strip);

    float centreX = CentreLocalX(strip);
    // The first head marks the centre whether it is owned or not; the placing loop below leaves
    // that same head where it is.
    for (PartProperties* r : list)
        if (GroupOf(*r) == Group::HEAD) {
            if (SceneNode* part = PartNodeOf(*r)) centreX = part->LocalPosition().x;
            break;
        }
    SideCheck::epicMin = centreX;
    SideCheck::epicMax = centreX;

    int left = 1, right = 1;
    bool firstHeadPassed = false;
    for (PartProperties* r : list) {
        SceneNode* part = PartNodeOf(*r);
        if (!part) continue;
        if (IsOwnershipLocked(r)) {
            ShowLock(*part);
            KeepFromTaps(*r);
        } else if (game && r->storePartIndex >= 0 && r->storePartIndex == game->newStorePart) {
            // Overwriting the number makes the announcement happen once. The value -2 cannot match
            // again, since the test above requires an index of at least 0.
            game->newStorePart = -2;
            if (HUD* hud = HUD::Instance.get()) hud->ShowNewEpicPart();
            if (Animation* symbol = part->FindInChildrenWithWord<Animation>("NewIndicator", false))
                if (SpriteRenderer* sprite = symbol->Node().GetComponent<SpriteRenderer>())
                    sprite->color = OPAQUE_WHITE;
        }
        const Group g = GroupOf(*r);
        if (g == Group::HEAD && !firstHeadPassed) {
            firstHeadPassed = true;
        } else if (g == Group::HEAD || g == Group::LEGS) {
            PlaceAtX(*part, -SideCheck::step * float(left++));
            SideCheck::epicMin = part->LocalPosition().x;
        } else {
            PlaceAtX(*part, SideCheck::step * float(right++));
            SideCheck::epicMax = part->LocalPosition().x;
        }
    }

    SideCheck* l = SideCheck::epicL.get();
    SideCheck* rgt = SideCheck::epicR.get();
    if (l && rgt) {
        l->Node().SetActive(false);
        rgt->Node().SetActive(false);
        // Here the detectors take the next free place with no gap: two parts on the left put it
        // three steps out, against four on the common strip.
        PlaceAtX(l->Node(), -SideCheck::step * float(left));
        PlaceAtX(rgt->Node(), SideCheck::step * float(right));
    }

    PartProperties* startRecord = nullptr;
    // There is no break, so the last active head in the list becomes the start record.
    for (PartProperties* r : list) {
        const SceneNode* part = PartNodeOf(*r);
        if (part && part->ActiveInHierarchy() && Contains(r->Node().Name(), "PickHead"))
            startRecord = r;
    }
    if (startRecord)
        if (PreviewFrame* frame = PreviewFrame::Instance.get())
            frame->epicStartProperty = startRecord;
    // No start index is asked for, so currentPartPosition is left as it was.
    partPositions = FramePositions(list, nullptr, nullptr);

    strip.SetActive(false);
}

// Switches off the common side detectors, shows the arrow on body 1 and swaps the x of head 3 and
// legs 1. If either of those two parts is missing, the swap is dropped but the earlier steps
// stand.
void PartsPick::PickTutorial() {
    SideCheck* l = SideCheck::commonL.get();
    SideCheck* r = SideCheck::commonR.get();
    if (l && r) {
        l->Node().SetActive(false);
        r->Node().SetActive(false);
    }
    if (SceneNode* body = SlotPart(1, 1))
        if (Animation* arrow = body->FindInChildrenWithWord<Animation>("Arrow", true))
            arrow->Node().SetActive(true);
    SceneNode* head = SlotPart(0, 3);
    SceneNode* sportLegs = SlotPart(3, 1);
    if (!head || !sportLegs) return;
    // Saved before the head moves; otherwise the legs would be given their own x back.
    const float headX = head->Position().x;
    PlaceAtX(*head, sportLegs->Position().x);
    PlaceAtX(*sportLegs, headX);
    PartProperties* headRecord = RecordOf(head);
    PartProperties* legsRecord = RecordOf(sportLegs);
    // The targets stored by FramePositions date from before the swap, so both are renewed, here
    // from local x. The racer's target is the negative of the legs' one: legs at local x 4 need
    // the strip at -4 to reach the centre.
    if (headRecord) headRecord->target = head->LocalPosition().x;
    if (legsRecord) {
        legsRecord->target = sportLegs->LocalPosition().x;
        if (MainCharacter* racer = MainCharacter::Instance.get())
            racer->targetPosition = -legsRecord->target;
    }
}

}  // namespace mf
