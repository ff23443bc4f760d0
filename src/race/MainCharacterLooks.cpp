/*
 * Dresses the racer in the picked parts and turns animation states into speeds and animator flags.
 * ShowCharacter runs the whole path: mesh on, parts and materials, then the "Idle" state.
 * SetAnimationState looks its name up in a table and reads the power values at that moment, so a
 * power changed later counts from the next state set. The wind is hidden again by a timed task,
 * while the clouds stay until they are switched off.
 */
#include "race/MainCharacter.h"

#include <string>

#include "assembly/PartsPick.h"
#include "game/Powers.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/SkinnedRenderer.h"
#include "platform/resources/Resources.h"
#include "race/RacerEffects.h"

namespace mf {

namespace {

// Entry `index` of a list of pieces, or null when the list holds none there.
template <class T>
T* Entry(const std::vector<Ref<T>>& list, int index) {
    // The sign is tested before the cast, since -1 as a size_t would be a huge index.
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)].get() : nullptr;
}

// Only turns a piece on; pieces shown earlier for another index stay as they were.
void ShowEntry(const std::vector<Ref<SceneNode>>& list, int index) {
    if (SceneNode* piece = Entry(list, index)) piece->SetActive(true);
}

// Material slots of the racer's body.
enum Slot { BODY = 0, HAND = 1, ARM = 2, LEG = 3, FACE = 4 };

// Changes the caller's list only; the body shows it once SetMaterials is called.
void SetSlot(std::vector<std::shared_ptr<Material>>& list, int slot, const std::string& path) {
    if (slot >= int(list.size())) return;  // a body with fewer slots has none to change
    list[std::size_t(slot)] = Resources::Material(path);
}

// The test is strict: a power of exactly 6.5 still gives ANIM_SLOW.
constexpr float FAST_ABOVE = 6.5f;

// The member pointer beside a kind is read for POWER alone, so rows with KEEP or ZERO leave it
// null.
enum class Speed { KEEP, ZERO, POWER };

// What an animation state sets: the racer's speeds from a power value (or 0, or left as they
// are), the rate of the animation from a power value, and the controller's flags.
struct AnimationRow {
    std::string_view name;
    Speed walk;
    float Powers::*walkFrom;
    Speed fly;
    float Powers::*flyFrom;
    float Powers::*rateFrom;  // null: the rate stays
    std::string_view flag;    // set true
    bool clearsMoves;         // "Run": the other ways of moving off
    bool clearsRun;           // "Idle": "Run" off
};

// "Run" is left out because its own row sets it right after these are cleared.
constexpr std::string_view MOVE_FLAGS[] = {"Swim", "Climb", "Fly",  "Punch",
                                           "Walk", "Hang",  "Jump", "Sit"};

// KEEP lets a speed carry over from the state before. "Climb" sets walkSpeed to 0 and flySpeed to
// climbVal; a "Swim" after it leaves that flySpeed, and "Run" brings it back to 0.
const AnimationRow ANIMATION_TABLE[] = {
    {"Run", Speed::POWER, &Powers::speedVal, Speed::ZERO, nullptr, &Powers::speedVal, "Run", true,
     false},
    {"Swim", Speed::POWER, &Powers::swimVal, Speed::KEEP, nullptr, &Powers::swimVal, "Swim", false,
     false},
    {"Climb", Speed::ZERO, nullptr, Speed::POWER, &Powers::climbVal, &Powers::climbVal, "Climb",
     false, false},
    {"Fly", Speed::POWER, &Powers::flyVal, Speed::KEEP, nullptr, &Powers::flyVal, "Fly", false,
     false},
    {"Punch", Speed::ZERO, nullptr, Speed::KEEP, nullptr, &Powers::strongVal, "Punch", false,
     false},
    {"Walk", Speed::POWER, &Powers::flyVal, Speed::KEEP, nullptr, nullptr, "Walk", false, false},
    {"Jump", Speed::POWER, &Powers::flyVal, Speed::KEEP, nullptr, nullptr, "Jump", false, false},
    {"Idle", Speed::ZERO, nullptr, Speed::KEEP, nullptr, nullptr, "Idle", false, true},
    {"Cry", Speed::ZERO, nullptr, Speed::KEEP, nullptr, nullptr, "Cry", false, false},
    {"Celebrate", Speed::ZERO, nullptr, Speed::KEEP, nullptr, nullptr, "Celebrate", false, false},
    {"Hang", Speed::KEEP, nullptr, Speed::KEEP, nullptr, nullptr, "Hang", false, false},
    {"Sit", Speed::KEEP, nullptr, Speed::KEEP, nullptr, nullptr, "Sit", false, false},
    {"Base", Speed::KEEP, nullptr, Speed::KEEP, nullptr, nullptr, "Base", false, false},
};

// Without a Powers instance every power reads as BASE_SPEED. The member must not be null when
// there is one.
float Value(float Powers::*member) {
    const Powers* p = Powers::Instance.get();
    return p ? p->*member : Powers::BASE_SPEED;
}

float SpeedOf(Speed kind, float Powers::*from, float current) {
    switch (kind) {
        case Speed::KEEP:
            return current;
        case Speed::ZERO:
            return 0.0f;
        case Speed::POWER:
            return Value(from);
    }
    // Reached only by a value outside the three kinds, which then acts as KEEP.
    return current;
}

}  // namespace

void MainCharacter::ShowCharacter() {
    if (SceneNode* m = mesh.get()) m->SetActive(true);
    SetCharacterParts();
    SetAnimationState("Idle");
    state = "countdown";
}

// Pick 0 still shows entry 0 of its lists but leaves the body's material, and for legs the mesh,
// as they are.
void MainCharacter::SetCharacterParts() {
    const auto& worn = PartsPick::pickedParts;
    const int h = worn[0], b = worn[1], a = worn[2], l = worn[3];
    ShowEntry(headItems, h);
    ShowEntry(bodyItems, b);
    ShowEntry(handsItemsL, a);
    ShowEntry(handsItemsR, a);
    ShowEntry(legsItemsR, l);
    ShowEntry(legsItemsL, l);

    SkinnedRenderer* body = inGameCharacter.get();
    if (!body) return;
    // A copy, so all slots are changed first and handed over in one call at the end.
    std::vector<std::shared_ptr<Material>> list = body->materials;
    // Head 5 wears the default face.
    if (h != 0 && h != 5) SetSlot(list, FACE, "Materials/Character/Face" + std::to_string(h));
    if (b != 0) SetSlot(list, BODY, "Materials/Character/Body" + std::to_string(b));
    if (a != 0) {
        SetSlot(list, ARM, "Materials/Character/Arm" + std::to_string(a));
        // Arms 1 change only the ARM slot, arms 2 also make the hand transparent, and arms 3 load
        // Arm3 and Hand3.
        if (a == 2)
            SetSlot(list, HAND, "Materials/Transparent");
        else if (a >= 3)
            SetSlot(list, HAND, "Materials/Character/Hand" + std::to_string(a));
    }
    if (l != 0) {
        SetSlot(list, LEG, "Materials/Character/Leg" + std::to_string(l));
        // Legs 1 are sport legs, with a body mesh of their own.
        const std::size_t which = l == 1 ? 1 : 0;
        if (which < meshes.size() && meshes[which]) body->sharedMesh = meshes[which];
    }
    body->SetMaterials(std::move(list));
}

void MainCharacter::SetAnimationState(const std::string& name) {
    // Stored before the lookup, so a name with no row is still recorded while speeds and flags
    // stay.
    animState = name;
    const AnimationRow* row = nullptr;
    for (const AnimationRow& r : ANIMATION_TABLE)
        if (r.name == name) row = &r;
    if (!row) return;
    walkSpeed = SpeedOf(row->walk, row->walkFrom, walkSpeed);
    flySpeed = SpeedOf(row->fly, row->flyFrom, flySpeed);
    // The speeds above are set even when there is no animator.
    if (Animator* animator = animator_.get()) {
        if (row->rateFrom)
            animator->SetFloat("Speed", Value(row->rateFrom) > FAST_ABOVE ? ANIM_FAST : ANIM_SLOW);
        // Clearing comes before the row's own flag is set, so that flag is true at the end.
        if (row->clearsMoves)
            for (std::string_view flag : MOVE_FLAGS) animator->SetBool(flag, false);
        if (row->clearsRun) animator->SetBool("Run", false);
        animator->SetBool(row->flag, true);
    }
    if (name == "Jump") StartTask(JumpEnd());
}

void MainCharacter::PlayWindEffect() {
    if (RacerEffects::ShowWind(windEffect.get())) StartTask(HideWindLater());
}

FrameTask MainCharacter::HideWindLater() {
    co_await Wait(RacerEffects::WIND_TIME);
    // The wind is fetched again after the wait instead of holding a raw pointer across it.
    RacerEffects::HideWind(windEffect.get());
}

void MainCharacter::CloudsEffects(bool start) {
    RacerEffects::SetClouds(cloudsEffect.get(), start);
}

}  // namespace mf
