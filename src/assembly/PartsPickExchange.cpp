// Taps on the part under the preview frame, the four exchange sequences, the instant exchange,
// the equipping at level start and the automatic choice of the best parts.

#include <algorithm>
#include <numeric>
#include <string_view>

#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "assembly/PreviewFrame.h"
#include "game/Powers.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Motion.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/SpriteRenderer.h"
#include "race/MainCharacter.h"
#include "screens/HUD.h"

namespace mf {
namespace {

constexpr glm::vec4 OPAQUE_WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 TRANSPARENT_WHITE{1.0f, 1.0f, 1.0f, 0.0f};
// The incoming part of a head, body or legs exchange flies this high.
constexpr float POS_Y_PICKED = PartsPick::POS_Y_TRASFORM + PartsPick::PICKED_OFFSET;

// Gives 0 when there is no game object, so the tests for level 1 fail and the level-1 tutorial
// hooks are not called.
int LevelNumber() {
    const Singleton* game = Singleton::Instance.get();
    return game ? game->currentLevel : 0;
}

// The six values of a record in power order.
std::array<float, 6> ValuesOf(const PartProperties& p) {
    // This order is an index shared across the file: SetPropertiesOf passes it to the HUD as the
    // power number, and AutoEquip pairs it with the used flags taken from Powers. Reordering the
    // values here means reordering those flags and the HUD's numbering too.
    return {p.partSpeed, p.partSwim, p.partClimb, p.partFly, p.partStrong, p.partScience};
}

// Plays a clip on every active power-icon sprite under a part node.
void PlayOnPowerIcons(SceneNode* part, std::string_view clip) {
    // EndExchange passes the worn part through a Ref that may have emptied during the flight, so
    // null has to be accepted.
    if (!part) return;
    for (SpriteRenderer* icon : part->FindAllInChildrenWithWord<SpriteRenderer>("PowerIcon", false))
        if (Animation* a = icon->Node().GetComponent<Animation>()) a->Play(clip);
}

// The last active descendant of that exact name.
SceneNode* Arm(SceneNode* part, std::string_view name) {
    return part ? part->FindInChildrenNamed<SceneNode>(name, false, SearchEnd::LAST) : nullptr;
}

// A snapshot of a hands part's two arms, taken before anything moves. The Refs follow the nodes,
// while the stored positions keep the places the arms had at that moment.
struct Arms {
    Ref<SceneNode> right, left;
    glm::vec3 right0{0.0f}, left0{0.0f};  // world positions when taken; zero when missing
    // Callers test this before using the stored positions in a glide: a missing arm's position
    // reads as the world origin, and an arm sent there would leave the figure.
    bool Both() const { return right && left; }
};

// The arms hang under their part and travel with it, so their old places can no longer be read
// once the part has moved. Take the snapshot first.
Arms ArmsOf(SceneNode* part) {
    Arms arms;
    if (SceneNode* r = Arm(part, "Arm_Right")) {
        arms.right = r;
        arms.right0 = r->Position();
    }
    if (SceneNode* l = Arm(part, "Arm_Left")) {
        arms.left = l;
        arms.left0 = l->Position();
    }
    return arms;
}

// What a tap on a part of each slot starts, by slot number.
struct SlotTap {
    // Pointers to members, so TryMove and EndExchange can share one path for the four slots and
    // call the right sequence or hook by slot number.
    FrameTask (PartsPick::*sequence)(int);
    // Level 1's tutorial hooks for part 1 of the slot (body and legs); the other slots' taps
    // hide the pick tutorial in every level.
    void (HUD::*tutorialStart)(SceneNode*, SceneNode*);
    void (HUD::*tutorialEnd)(SceneNode*, SceneNode*);
};

// The row number is the slot number, so the rows must stay in the order head, body, hands, legs.
// The two hooks of a row are set or null together: TryMove looks at the start hook and EndExchange
// at the end hook.
const SlotTap SLOT_TAPS[PartsPick::SLOTS] = {
    {&PartsPick::MoveHead, nullptr, nullptr},
    {&PartsPick::MoveBody, &HUD::OnStrongBodyPickedStart, &HUD::OnStrongBodyPickedEnd},
    {&PartsPick::MoveHands, nullptr, nullptr},
    {&PartsPick::MoveLegs, &HUD::OnSportLegsPickedStart, &HUD::OnSportLegsPickedEnd},
};

}  // namespace

// --- taps -----------------------------------------------------------------------------------

bool PartsPick::TryMoveHead(int index) {
    return TryMove(0, index);
}

bool PartsPick::TryMoveBody(int index) {
    return TryMove(1, index);
}

bool PartsPick::TryMoveHands(int index) {
    return TryMove(2, index);
}

bool PartsPick::TryMoveLegs(int index) {
    return TryMove(3, index);
}

// The shared path of the four taps. It refuses before anything has changed, and otherwise starts
// the slot's sequence, which runs on over the following frames; true means the exchange was
// started, not that it has ended. An index outside the slot's list yields no part, hence no
// record, and is refused below.
bool PartsPick::TryMove(int slot, int index) {
    if (slot < 0 || slot >= SLOTS || transforming || index == pickedParts[std::size_t(slot)])
        return false;
    SceneNode* part = SlotPart(slot, index);
    PartProperties* record = RecordOf(part);
    PreviewFrame* frame = PreviewFrame::Instance.get();
    // Only the part centred under the frame can be taken.
    if (!record || !frame || record != frame->previewProperty.get()) return false;

    HUD* hud = HUD::Instance.get();
    const SlotTap& tap = SLOT_TAPS[slot];
    // Head and hands hide the pick tutorial in any level. Body and legs hide it outside level 1;
    // in level 1 part 1 calls the start hook with body 1 and legs 1, and another part leaves the
    // tutorial as it is.
    if (!tap.tutorialStart) {
        StartTask((this->*tap.sequence)(index));
        if (hud) hud->HidePickTutorial();
    } else {
        if (hud && LevelNumber() != 1)
            hud->HidePickTutorial();
        else if (hud && index == 1)
            (hud->*tap.tutorialStart)(SlotPart(1, 1), SlotPart(3, 1));
        StartTask((this->*tap.sequence)(index));
    }
    HideNewSymbol(part);
    if (PreviewFrame* f = PreviewFrame::Instance.get()) f->HideFrame();
    // A store index of 0 or more marks a store part, and its icons fly as epic ones.
    MovePowerIcon(part, record->storePartIndex >= 0);
    return true;
}

void PartsPick::SetPropertiesHead(PartProperties* newProperties) {
    SetPropertiesOf(propertiesHead, newProperties);
}

void PartsPick::SetPropertiesBody(PartProperties* newProperties) {
    SetPropertiesOf(propertiesBody, newProperties);
}

void PartsPick::SetPropertiesHand(PartProperties* newProperties) {
    SetPropertiesOf(propertiesHand, newProperties);
}

void PartsPick::SetPropertiesLeg(PartProperties* newProperties) {
    SetPropertiesOf(propertiesLeg, newProperties);
}

// The HUD is sent differences, not totals. With speed 1 and swim 2 worn and a new part of speed 3
// and swim 0, it receives +2 for power 0 and -2 for power 1. A null record changes nothing, and
// the slot keeps its old one.
void PartsPick::SetPropertiesOf(Ref<PartProperties>& worn, PartProperties* newProperties) {
    if (!newProperties) return;
    const std::array<float, 6> next = ValuesOf(*newProperties);
    // Stays at zeros when the slot has no record yet, so the new part's full values go out as the
    // change.
    std::array<float, 6> before{};
    if (const PartProperties* old = worn.get()) before = ValuesOf(*old);
    if (HUD* hud = HUD::Instance.get())
        for (int k = 0; k < 6; ++k) hud->CallUpdateProperties(k, next[k] - before[k]);
    // Replaced last, because the differences above need the old record.
    worn = newProperties;
}

// --- exchanges ------------------------------------------------------------------------------

FrameTask PartsPick::TransformObjectToPosition(Ref<SceneNode> node, glm::vec3 newPosition,
                                               float time) {
    // World space matters because arms glide while their parent part moves, and because the two
    // parts of an exchange hang under different parents.
    return Motion::MoveTo(std::move(node), newPosition, time, Space::WORLD);
}

// The list is taken by value so that it lives in this task across the wait. An empty list still
// waits the full time, which keeps an exchange at 1.1 s when there are no arms to move. The final
// positions are set in list order, so a parent must stand before its children, or placing it would
// drag them off their targets.
FrameTask PartsPick::Phase(std::vector<Glide> glides, float time) {
    for (const Glide& g : glides)
        if (g.node) StartTask(TransformObjectToPosition(g.node, g.target, time));
    co_await Wait(time);
    // The glides land in this frame too, but after this task: the next phase reads where
    // they put their nodes.
    for (const Glide& g : glides)
        if (SceneNode* n = g.node.get()) n->SetPosition(g.target);
}

// From here until EndExchange clears the flag, TryMove refuses further taps. The sequences call
// this after their checks for missing parts, so one that leaves early does not block the screen.
void PartsPick::BeginExchange(SceneNode& incoming) {
    transforming = true;
    if (HUD* hud = HUD::Instance.get()) hud->SetPlayButtonInteractivity(false, true);
    PlayOnPowerIcons(&incoming, "HidePowerIcon");
    // The part flies onto the figure without its card.
    if (PartProperties* record = RecordOf(&incoming)) record->ShowFrameMarker(false);
}

// Makes the exchange permanent once both parts have landed. The old part moves under the strip, so
// it scrolls with it, and the new one under the holder, so it stays on the figure. The nodes are
// tested again because frames have passed since the sequence looked them up.
void PartsPick::EndExchange(int slot, int newIndex, Ref<SceneNode> worn, Ref<SceneNode> incoming) {
    SceneNode* c = worn.get();
    SceneNode* n = incoming.get();
    PlayOnPowerIcons(c, "ShowPowerIcon");
    if (c) c->SetParent(scrollObject.get(), true);
    if (n) n->SetParent(moveObject.get(), true);
    PartProperties* cRecord = RecordOf(c);
    PartProperties* nRecord = RecordOf(n);
    // The old part now stands where the new one stood, so it takes over that scroll target;
    // MoveToPart would otherwise centre the wrong place.
    if (cRecord && nRecord) cRecord->target = nRecord->target;
    if (cRecord) cRecord->ShowFrameMarker(true);
    // Must be written before UpdatePartPower, which is given just the slot number, and before the
    // play button is decided from the picks.
    pickedParts[std::size_t(slot)] = newIndex;
    transforming = false;
    UpdatePartPower(slot);
    if (PreviewFrame* frame = PreviewFrame::Instance.get())
        frame->TryChangePartProperty(nRecord, cRecord);
    const SlotTap& tap = SLOT_TAPS[slot];
    if (tap.tutorialEnd && LevelNumber() == 1 && newIndex == 1)
        if (HUD* hud = HUD::Instance.get()) (hud->*tap.tutorialEnd)(SlotPart(1, 1), SlotPart(3, 1));
    PlayButtonAsPicksAllow(true);
}

// With picks {0, 0, 0, 1} the play button is enabled, with {0, 0, 0, 0} it is not. When `rarity`
// is false the rarity buttons are left as they are.
void PartsPick::PlayButtonAsPicksAllow(bool rarity) {
    HUD* hud = HUD::Instance.get();
    if (!hud) return;
    const bool picked =
        std::any_of(pickedParts.begin(), pickedParts.end(), [](int i) { return i != 0; });
    if (!rarity) {
        hud->SetPlayButtonInteractivity(picked, false);
        return;
    }
    hud->SetPlayButtonInteractivity(true, true);
    // The rarity buttons come back; the play button only with a part other than part 0.
    if (!picked) hud->SetPlayButtonInteractivity(false, false);
}

FrameTask PartsPick::MoveHead(int newIndex) {
    return MoveHeadOrLegs(0, newIndex, PICKED_OFFSET);
}

FrameTask PartsPick::MoveLegs(int newIndex) {
    return MoveHeadOrLegs(3, newIndex, -PICKED_OFFSET);
}

// Traced for a head (d = 1), worn at (0, -0.25, 0), new part at (5, -0.25, 0). The worn head moves
// to z 1, then rises to (0, 2, 2) while the new one rises to (5, 3, 0). They cross to (5, 2, 0)
// and (0, 3, 1), sink to -0.25, and the new head slides back to z 0. Legs do the same with d = -1,
// so they leave and arrive from the other side.
FrameTask PartsPick::MoveHeadOrLegs(int slot, int newIndex, float d) {
    Ref<SceneNode> c = SlotPart(slot, pickedParts[std::size_t(slot)]);
    Ref<SceneNode> n = SlotPart(slot, newIndex);
    if (!c || !n) co_return;
    const glm::vec3 p = c->Position();
    const glm::vec3 i = n->Position();
    BeginExchange(*n);
    // (Each phase's glides are made before its co_await: braced lists may not live across a
    // suspension.)
    std::vector<Glide> phase = {{c, {p.x, p.y, p.z + d}}};
    co_await Phase(std::move(phase), TRANSITION_SUB_TIME);
    // Phase has already put the part at p.z + d, so adding d again below lifts it at p.z + 2d. The
    // start position stands in if the node is gone.
    const glm::vec3 now = c ? c->Position() : p;
    phase = {{c, {now.x, POS_Y_TRASFORM, now.z + d}}, {n, {i.x, POS_Y_PICKED, i.z}}};
    co_await Phase(std::move(phase), TRANSITION_SUB_TIME);
    phase = {{c, {i.x, POS_Y_TRASFORM, i.z}}, {n, {p.x, POS_Y_PICKED, p.z + d}}};
    co_await Phase(std::move(phase), TRANSITION_TIME);
    phase = {{c, {i.x, POS_Y_IDLE, i.z}}, {n, {p.x, POS_Y_IDLE, p.z + d}}};
    co_await Phase(std::move(phase), TRANSITION_SUB_TIME);
    phase = {{n, {p.x, POS_Y_IDLE, p.z}}};
    co_await Phase(std::move(phase), TRANSITION_SUB_TIME);
    EndExchange(slot, newIndex, c, n);
}

// The two bodies pass at heights 2 and 3, one unit apart, with no depth offset of their own; the
// neighbouring parts clear the way instead. A missing head or legs node is harmless, as Phase
// skips empty Refs.
FrameTask PartsPick::MoveBody(int newIndex) {
    Ref<SceneNode> c = SlotPart(1, pickedParts[1]);
    Ref<SceneNode> n = SlotPart(1, newIndex);
    if (!c || !n) co_return;
    const glm::vec3 p = c->Position();
    const glm::vec3 i = n->Position();
    // The worn head, legs and arms step aside while the bodies pass.
    Ref<SceneNode> h = SlotPart(0, pickedParts[0]);
    Ref<SceneNode> l = SlotPart(3, pickedParts[3]);
    const Arms arms = ArmsOf(SlotPart(2, pickedParts[2]));
    const glm::vec3 h0 = h ? h->Position() : glm::vec3(0.0f);
    const glm::vec3 l0 = l ? l->Position() : glm::vec3(0.0f);
    BeginExchange(*n);

    std::vector<Glide> aside{{h, h0 + glm::vec3(0, 0, PICKED_OFFSET)},
                             {l, l0 + glm::vec3(0, 0, -PICKED_OFFSET)}};
    // Returns the neighbours to the exact places read before the exchange, rather than undoing the
    // offsets, so repeated exchanges add up no drift.
    std::vector<Glide> back{{h, h0}, {l, l0}};
    if (arms.Both()) {
        aside.push_back({arms.right, arms.right0 + glm::vec3(-PICKED_OFFSET, 0, 0)});
        aside.push_back({arms.left, arms.left0 + glm::vec3(PICKED_OFFSET, 0, 0)});
        back.push_back({arms.right, arms.right0});
        back.push_back({arms.left, arms.left0});
    }
    co_await Phase(aside, TRANSITION_SUB_TIME);
    std::vector<Glide> phase = {{c, {p.x, POS_Y_TRASFORM, p.z}}, {n, {i.x, POS_Y_PICKED, i.z}}};
    co_await Phase(std::move(phase), TRANSITION_SUB_TIME);
    phase = {{c, {i.x, POS_Y_TRASFORM, i.z}}, {n, {p.x, POS_Y_PICKED, p.z}}};
    co_await Phase(std::move(phase), TRANSITION_TIME);
    phase = {{c, {i.x, POS_Y_IDLE, i.z}}, {n, {p.x, POS_Y_IDLE, p.z}}};
    co_await Phase(std::move(phase), TRANSITION_SUB_TIME);
    co_await Phase(back, TRANSITION_SUB_TIME);
    EndExchange(1, newIndex, c, n);
}

// The arms spread by one unit, both parts rise to height 2, cross, and sink while the arms go to
// their new places; last, the new arms close in on the figure. Both parts fly at the same height
// here.
FrameTask PartsPick::MoveHands(int newIndex) {
    Ref<SceneNode> c = SlotPart(2, pickedParts[2]);
    Ref<SceneNode> n = SlotPart(2, newIndex);
    if (!c || !n) co_return;
    const glm::vec3 p = c->Position();
    const glm::vec3 i = n->Position();
    const Arms worn = ArmsOf(c.get());
    const Arms taken = ArmsOf(n.get());
    const PartProperties* nRecord = RecordOf(n.get());
    // Read while the new part still stands on the strip, since its marker leaves with it. The old
    // part's icon is placed here at the end.
    const glm::vec3 f = nRecord ? nRecord->GetFramePosition() : i;
    // Where the arms go: the worn hands' arms to the places of the new hands' arms on the
    // strip, the new hands' arms to the worn arms' places on the character. A hands part
    // without arms lends its place: the other's arms keep their offsets to their part.
    const glm::vec3 stripRight = taken.Both() ? taken.right0 : i + (worn.right0 - p);
    // Example for a new part without arms: worn part at x 0 with its left arm at 0.6, new part at
    // x 5, so the arm lands at 5.6.
    const glm::vec3 stripLeft = taken.Both() ? taken.left0 : i + (worn.left0 - p);
    const glm::vec3 homeRight = worn.Both() ? worn.right0 : p + (taken.right0 - i);
    const glm::vec3 homeLeft = worn.Both() ? worn.left0 : p + (taken.left0 - i);
    const glm::vec3 aside(-PICKED_OFFSET, 0, 0);
    BeginExchange(*n);

    std::vector<Glide> open;
    if (worn.Both()) open = {{worn.right, worn.right0 + aside}, {worn.left, worn.left0 - aside}};
    co_await Phase(open, TRANSITION_SUB_TIME);
    std::vector<Glide> phase = {{c, {p.x, POS_Y_TRASFORM, p.z}}, {n, {i.x, POS_Y_TRASFORM, i.z}}};
    co_await Phase(std::move(phase), TRANSITION_SUB_TIME);
    phase = {{c, {i.x, POS_Y_TRASFORM, i.z}}, {n, {p.x, POS_Y_TRASFORM, p.z}}};
    co_await Phase(std::move(phase), TRANSITION_TIME);
    // The parts come before their arms in this list, because Phase sets the final positions in
    // order and moving a part carries its arms along.
    std::vector<Glide> land{{c, {i.x, POS_Y_IDLE, i.z}}, {n, {p.x, POS_Y_IDLE, p.z}}};
    if (worn.Both()) {
        land.push_back({worn.right, stripRight});
        land.push_back({worn.left, stripLeft});
    }
    if (taken.Both()) {
        land.push_back({taken.right, homeRight + aside});
        land.push_back({taken.left, homeLeft - aside});
    }
    co_await Phase(land, TRANSITION_SUB_TIME);
    std::vector<Glide> close;
    if (taken.Both()) close = {{taken.right, homeRight}, {taken.left, homeLeft}};
    co_await Phase(close, TRANSITION_SUB_TIME);

    // The worn part's power icon goes back over its frame marker's new place.
    if (SceneNode* worn = c.get())
        if (Animation* icon = worn->GetComponentInChildren<Animation>(false))
            PartProperties::SetFramePosition(f, &icon->Node());
    EndExchange(2, newIndex, c, n);
}

void PartsPick::MoveToPart(PartProperties* partProperties) {
    if (!partProperties) return;
    // Shifting the strip by the negated target brings that place to x 0: a target of 4.5 puts the
    // strip at -4.5. The racer gets the same value as its target position.
    const float x = -partProperties->target;
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->targetPosition = x;
    if (SceneNode* strip = scrollObject.get()) {
        glm::vec3 p = strip->Position();
        if (const SceneNode* holder = moveObject.get()) p = holder->Position();
        // Height and depth come from the holder, or from the strip itself when there is no holder.
        strip->SetPosition({x, p.y, p.z});
    }
    if (PreviewFrame* frame = PreviewFrame::Instance.get())
        frame->SetCurrentProperty(partProperties);
}

// --- instant exchanges ----------------------------------------------------------------------

void PartsPick::SwapParts(SceneNode* partA, SceneNode* partB) {
    // Swapping a part with itself would reparent it to the holder and hide its card, so it is left
    // alone.
    if (!partA || !partB || partA == partB) return;
    const bool handsPart = Contains(partA->Name(), "Hand");
    Arms a, b;
    if (handsPart) {
        a = ArmsOf(partA);
        b = ArmsOf(partB);
    }
    // Both parts are moved before the arms are placed, as the arms are carried along with them.
    // The snapshots above still hold the places from before the swap.
    const glm::vec3 pa = partA->Position();
    partA->SetPosition(partB->Position());
    partB->SetPosition(pa);
    if (handsPart) {
        // Unlike in MoveHands, the sides are handled separately: an arm without a counterpart on
        // the other part keeps its offset to its own part.
        if (SceneNode* arm = b.left.get(); arm && a.left) arm->SetPosition(a.left0);
        if (SceneNode* arm = b.right.get(); arm && a.right) arm->SetPosition(a.right0);
        if (SceneNode* arm = a.left.get(); arm && b.left) arm->SetPosition(b.left0);
        if (SceneNode* arm = a.right.get(); arm && b.right) arm->SetPosition(b.right0);
    }
    // Must be read before partB is moved to the holder, or partA would end up there as well.
    SceneNode* strip = partB->Parent();
    partA->SetParent(strip, true);
    partB->SetParent(moveObject.get(), true);
    PartProperties* ra = RecordOf(partA);
    PartProperties* rb = RecordOf(partB);
    if (ra && rb) ra->target = rb->target;
    // The strip's part shows its card, the worn one none.
    if (ra) ra->ShowFrameMarker(true);
    if (rb) rb->ShowFrameMarker(false);
    for (SpriteRenderer* icon :
         partA->FindAllInChildrenWithWord<SpriteRenderer>("PowerIcon", false))
        icon->color = OPAQUE_WHITE;
    for (const auto& match :
         partB->FindAllInChildrenWithWords<SpriteRenderer>({"PowerIcon", "NewIndicator"}, false))
        match.found->color = TRANSPARENT_WHITE;
}

// --- equipping ------------------------------------------------------------------------------

void PartsPick::EquipParts() {
    // A pick outside its list, or a store part that is not owned, falls back to part 0.
    for (int slot = 0; slot < SLOTS; ++slot) {
        // A reference, so the fallback is written into the picks themselves and carries over to
        // later levels.
        int& picked = pickedParts[std::size_t(slot)];
        if (IsOwnershipLocked(RecordOf(SlotPart(slot, picked)))) picked = 0;
    }
    Ref<PartProperties>* worn[SLOTS] = {&propertiesHead, &propertiesBody, &propertiesHand,
                                        &propertiesLeg};
    for (int slot = 0; slot < SLOTS; ++slot) {
        const int picked = pickedParts[std::size_t(slot)];
        // A slot whose pick did not change keeps what it wears.
        if (picked == previousParts[std::size_t(slot)]) continue;
        // previousParts has to name what is really on the figure. At creation it is all 0,
        // matching the starting parts on the holder: with picks {2, 0, 0, 3}, head 0 is swapped
        // for head 2 and legs 0 for legs 3, while body and hands are skipped.
        SwapParts(SlotPart(slot, previousParts[std::size_t(slot)]), SlotPart(slot, picked));
        UpdatePartPower(slot);
        SetPropertiesOf(*worn[slot], RecordOf(SlotPart(slot, picked)));
    }
    PlayButtonAsPicksAllow(false);
}

// Tries every combination of available parts, at most 8 * 9 * 7 * 7 = 3528 with the slot counts of
// PartsPick, and wears the one with the highest score. The exchange is instant, without flights.
void PartsPick::AutoEquip() {
    // Saved before the picks are overwritten, because EquipParts swaps away from these parts.
    previousParts = pickedParts;
    const Powers* powers = Powers::Instance.get();
    // Without a Powers object no power counts, every score is 0 and the choice falls to part 0 in
    // all slots.
    const std::array<bool, 6> used =
        powers ? std::array<bool, 6>{powers->usedSpeed, powers->usedSwim,   powers->usedClimb,
                                     powers->usedFly,   powers->usedStrong, powers->usedScience}
               : std::array<bool, 6>{};

    // The available parts of each slot, with their values.
    struct Choice {
        int index;
        std::array<float, 6> values;
    };
    std::array<std::vector<Choice>, SLOTS> choices;
    for (int slot = 0; slot < SLOTS; ++slot) {
        const std::vector<Ref<SceneNode>>& list = *SlotList(slot);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const PartProperties* record = RecordOf(list[i].get());
            if (IsAvailable(record))
                choices[std::size_t(slot)].push_back({int(i), ValuesOf(*record)});
        }
    }
    // Part 0 throughout remains the result when no combination scores above 0, or when a slot has
    // no available part and the loops below find nothing to combine.
    std::array<int, SLOTS> best{0, 0, 0, 0};
    float bestScore = 0.0f;
    for (const Choice& h : choices[0])
        for (const Choice& b : choices[1])
            for (const Choice& a : choices[2])
                for (const Choice& l : choices[3]) {
                    float score = 0.0f;
                    // The sum of the four parts is limited per power, so surplus is worth nothing:
                    // speeds 2 + 1 + 1 + 0 count as 3, not 4, and a negative sum counts as 0
                    // instead of lowering the other powers.
                    for (std::size_t k = 0; k < 6; ++k)
                        if (used[k])
                            score += std::clamp(
                                h.values[k] + b.values[k] + a.values[k] + l.values[k], 0.0f, 3.0f);
                    // Strictly greater, so among equal scores the first one found stays, which
                    // favours lower part numbers, the head's before the body's, hands' and legs'.
                    if (score > bestScore) {
                        bestScore = score;
                        best = {h.index, b.index, a.index, l.index};
                    }
                }
    pickedParts = best;
    EquipParts();
    // EquipParts has set just the play button; this call brings the rarity buttons back as well.
    PlayButtonAsPicksAllow(true);
    if (HUD* hud = HUD::Instance.get()) hud->HidePickTutorial();
}

}  // namespace mf
