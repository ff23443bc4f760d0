/*
 * Draws a rival's parts, turns them into power values and moves the rival each frame. ShowBots()
 * leads through SetCharacterParts() and WearParts() to SetPowers(), and has to come before
 * OnRaceStarted(), because the run takes its walk speed from the powers found there. After that
 * the contact handlers work through shared values: `state` decides whether Update() moves the
 * rival and whether a lane pulls it, bridgePosition is that lane's x, and SetAnimationState() sets
 * the speeds that Movement() multiplies by the frame time. The static calls reach the rivals
 * through Instances, which Awake() and OnDestroy() keep.
 */
#include "race/Bot.h"

#include <algorithm>
#include <string_view>

#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "game/Powers.h"
#include "game/Singleton.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/SkinnedRenderer.h"
#include "platform/physics/CharacterMover.h"
#include "platform/resources/Resources.h"
#include "race/RacerEffects.h"
#include "race/Wall.h"

namespace mf {

namespace {

constexpr int PART_CHOICES = 4;  // part numbers 0 to 3

// Material slots of the rival's body.
enum Slot { BODY = 0, HAND = 1, ARM = 2, LEG = 3, FACE = 4 };

// Gives null both for an index outside the list and for an empty entry, so callers need only one
// test.
template <class T>
T* Entry(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)].get() : nullptr;
}

void ShowEntry(const std::vector<Ref<SceneNode>>& list, int index) {
    if (SceneNode* piece = Entry(list, index)) piece->SetActive(true);
}

void SetSlot(std::vector<std::shared_ptr<Material>>& list, int slot, const std::string& path) {
    if (slot >= int(list.size())) return;  // a body with fewer slots has none to change
    list[std::size_t(slot)] = Resources::Material(path);
}

// A missing part counts as 0, which is below NO_SPEED_ABOVE, so NoSpeedPart() accepts an empty
// place in a list.
float SpeedOf(const PartProperties* p) {
    return p ? p->partSpeed : 0.0f;
}

// KEEP leaves a speed as the caller set it. "Walk" and "Hang" depend on this: Bridge() and
// EnterMonkeyBars() set walkSpeed before they ask for the animation.
enum class Speed { KEEP, ZERO, VALUE };

// What an animation state sets: the speeds from a power value (or 0, or left), the rate from
// whether the rival owns a part of that power, and the controller's flags.
struct AnimationRow {
    std::string_view name;
    Speed walk;
    // Read only when `walk` is VALUE, so such a row must not leave it null; the same holds for
    // `fly` and flyFrom.
    float Bot::*walkFrom;
    Speed fly;
    float Bot::*flyFrom;
    bool Bot::*rateFrom;  // null: the rate stays
    bool clearsMoves;     // "Run": the other ways of moving off
    bool clearsRun;       // "Idle": "Run" off
    bool jumps;
};

// "Run" switches these off before it sets its own flag. A new way of moving has to be added here
// too, or its flag stays on once the rival runs again.
constexpr std::string_view MOVE_FLAGS[] = {"Swim", "Climb", "Fly",  "Punch",
                                           "Walk", "Hang",  "Jump", "Sit"};

// The "Climb" row worked through: the walk stops and climbVal goes into flySpeed, so with climbVal
// 5.7 the rival rises 5.7 units a second and moves nowhere sideways until "Run" sets flySpeed back
// to 0.
const AnimationRow ANIMATION_TABLE[] = {
    {"Run", Speed::VALUE, &Bot::speedVal, Speed::ZERO, nullptr, &Bot::speed, true, false, false},
    {"Swim", Speed::VALUE, &Bot::swimVal, Speed::KEEP, nullptr, &Bot::swim, false, false, false},
    {"Climb", Speed::ZERO, nullptr, Speed::VALUE, &Bot::climbVal, &Bot::climb, false, false, false},
    {"Fly", Speed::VALUE, &Bot::flyVal, Speed::KEEP, nullptr, &Bot::fly, false, false, false},
    {"Punch", Speed::ZERO, nullptr, Speed::KEEP, nullptr, &Bot::strong, false, false, false},
    {"Jump", Speed::VALUE, &Bot::flyVal, Speed::KEEP, nullptr, nullptr, false, false, true},
    {"Idle", Speed::ZERO, nullptr, Speed::KEEP, nullptr, nullptr, false, true, false},
    {"Cry", Speed::ZERO, nullptr, Speed::KEEP, nullptr, nullptr, false, false, false},
    {"Celebrate", Speed::ZERO, nullptr, Speed::KEEP, nullptr, nullptr, false, false, false},
    {"Walk", Speed::KEEP, nullptr, Speed::KEEP, nullptr, nullptr, false, false, false},
    {"Hang", Speed::KEEP, nullptr, Speed::KEEP, nullptr, nullptr, false, false, false},
    {"Sit", Speed::KEEP, nullptr, Speed::KEEP, nullptr, nullptr, false, false, false},
};

// A copy of the list, so a call that changes it (a rival destroyed) leaves the loop whole.
std::vector<Ref<Bot>> Rivals() {
    return Bot::Instances;
}

}  // namespace

// controller_, animator_ and finished_ are not listed: the first two are looked up in Awake(), the
// last is set by Finished() during the race.
void Bot::Describe(FieldList& f) {
    f.Field("bridgePosition", &Bot::bridgePosition)
        .Field("state", &Bot::state)
        .Field("walkSpeed", &Bot::walkSpeed)
        .Field("flySpeed", &Bot::flySpeed)
        .Field("gravity", &Bot::gravity)
        .Field("dead", &Bot::dead)
        .Field("moveDirection", &Bot::moveDirection)
        .Field("windEffect", &Bot::windEffect)
        .Field("cloudsEffect", &Bot::cloudsEffect)
        .Field("headItems", &Bot::headItems)
        .Field("bodyItems", &Bot::bodyItems)
        .Field("handsItemsR", &Bot::handsItemsR)
        .Field("handsItemsL", &Bot::handsItemsL)
        .Field("legsItemsR", &Bot::legsItemsR)
        .Field("legsItemsL", &Bot::legsItemsL)
        .Field("propertiesHead", &Bot::propertiesHead)
        .Field("propertiesBody", &Bot::propertiesBody)
        .Field("propertiesHand", &Bot::propertiesHand)
        .Field("propertiesLeg", &Bot::propertiesLeg)
        .Field("speedVal", &Bot::speedVal)
        .Field("swimVal", &Bot::swimVal)
        .Field("climbVal", &Bot::climbVal)
        .Field("flyVal", &Bot::flyVal)
        .Field("strongVal", &Bot::strongVal)
        .Field("scienceVal", &Bot::scienceVal)
        .Field("mesh", &Bot::mesh)
        .Field("inGameCharacter", &Bot::inGameCharacter)
        .Field("meshes", &Bot::meshes)
        .Field("curentWall", &Bot::curentWall)
        .Field("speed", &Bot::speed)
        .Field("swim", &Bot::swim)
        .Field("climb", &Bot::climb)
        .Field("fly", &Bot::fly)
        .Field("strong", &Bot::strong)
        .Field("science", &Bot::science)
        .Field("powersSet", &Bot::powersSet);
}

void Bot::Awake() {
    Instances.push_back(this);
    controller_ = Node().GetComponent<CharacterMover>();
    animator_ = Node().GetComponentInChildren<Animator>(true);
    // The body stays hidden until ShowCharacter() switches it on.
    if (SceneNode* m = mesh.get()) m->SetActive(false);
}

void Bot::OnDestroy() {
    // Empty entries are swept out together with this rival's own.
    std::erase_if(Instances, [this](const Ref<Bot>& b) { return !b || b.get() == this; });
}

void Bot::ShowBots() {
    for (const Ref<Bot>& b : Rivals())
        if (Bot* bot = b.get()) bot->ShowCharacter();
}

void Bot::OnRaceStarted() {
    for (const Ref<Bot>& b : Rivals())
        if (Bot* bot = b.get()) bot->RaceStarted();
}

void Bot::BotsLose() {
    BotsLose(nullptr);
}

// With null as the winner no rival is spared, which is what the call without an argument relies
// on.
void Bot::BotsLose(Bot* winner) {
    for (const Ref<Bot>& b : Rivals())
        if (Bot* bot = b.get(); bot && bot != winner) bot->GameOver();
}

// The rivals remain in Instances, since OnDestroy() is what takes them out.
void Bot::DisableBots() {
    for (const Ref<Bot>& b : Rivals())
        if (Bot* bot = b.get()) bot->Node().SetActive(false);
}

void Bot::ShowCharacter() {
    if (SceneNode* m = mesh.get()) m->SetActive(true);
    SetCharacterParts();
    SetAnimationState("Idle");
}

void Bot::RaceStarted() {
    if (dead) return;  // a rival that lost stays where it stopped
    // Copies speedVal into walkSpeed at this moment; a power changed later has no effect before
    // the next "Run".
    SetAnimationState("Run");
    state = "race";
    PlayWindEffect();
}

std::array<int, 4> Bot::DrawParts(int level) {
    std::array<int, 4> parts{};
    for (int& p : parts) p = Random::RangeInclusive(0, PART_CHOICES - 1);
    if (level == 1) {
        // One part only: the hands or the head.
        const int keep = Random::RangeInclusive(0, 1) == 1 ? 2 : 0;
        // The kept slot may itself have drawn 0, so a rival on level 1 can end up with four zeros.
        for (int slot = 0; slot < 4; ++slot)
            if (slot != keep) parts[std::size_t(slot)] = 0;
        return parts;
    }
    // Levels 4 to 6 reset twice, levels from 10 on not at all. The slot is drawn anew each time
    // and may repeat: on level 5, drawing slot 2 twice turns {3, 1, 2, 1} into {3, 1, 0, 1}, and
    // only one part is lost.
    const int resets = level <= 3 ? 3 : level <= 6 ? 2 : level <= 9 ? 1 : 0;
    for (int i = 0; i < resets; ++i) parts[std::size_t(Random::RangeInclusive(0, 3))] = 0;
    return parts;
}

PartProperties* Bot::PropertiesOf(const std::vector<Ref<SceneNode>>& list, int index) {
    SceneNode* part = Entry(list, index);
    return part ? part->GetComponentInChildren<PartProperties>(true) : nullptr;
}

int Bot::NoSpeedPart(const std::vector<Ref<SceneNode>>& list, int drawn) {
    if (SpeedOf(PropertiesOf(list, drawn)) <= NO_SPEED_ABOVE) return drawn;
    // Drawing again until a part qualifies picks evenly among those that do; drawing from them
    // at once does the same and ends when none does.
    std::vector<int> allowed;
    int slowest = 0;
    for (int i = 0; i < PART_CHOICES; ++i) {
        const float s = SpeedOf(PropertiesOf(list, i));
        if (s <= NO_SPEED_ABOVE) allowed.push_back(i);
        // The comparison is strict, so among equally slow parts the lowest number stays.
        if (s < SpeedOf(PropertiesOf(list, slowest))) slowest = i;
    }
    // Reached only when all four parts exist and each adds more than 1.0, as a missing one would
    // have been allowed. With 1.5, 1.2, 2.0 and 1.2 the result is part 1.
    if (allowed.empty()) return slowest;
    return allowed[std::size_t(Random::Range(0, int(allowed.size())))];
}

// The more power, the fewer waits, with the fraction cut off: at 5.7 a third of the range is used
// up, leaving 0.667 * 20 = 13.3, so 13 + 13 = 26 waits. The result stays within 13 to 33 only for
// powers that SetPowers() has clamped.
int Bot::ActionWaits(float powerValue) {
    return 13 +
           static_cast<int>(((powerValue - MIN_SPEED) / -(MAX_SPEED - MIN_SPEED) + 1.0f) * 20.0f);
}

void Bot::SetCharacterParts() {
    const Singleton* game = Singleton::Instance.get();
    // Without a game object the parts are drawn as on level 1.
    const int level = game ? game->currentLevel : 1;
    std::array<int, 4> parts = DrawParts(level);
    PartsPick* pick = PartsPick::Instance.get();
    // The no-speed rule looks at the parts in the PartsPick lists, not at the rival's own pieces,
    // so it is skipped when there is no PartsPick.
    if (pick && std::find(pick->noSpeedLevels.begin(), pick->noSpeedLevels.end(), level) !=
                    pick->noSpeedLevels.end()) {
        parts[0] = NoSpeedPart(pick->heads, parts[0]);
        parts[1] = NoSpeedPart(pick->bodies, parts[1]);
        parts[2] = NoSpeedPart(pick->hands, parts[2]);
        parts[3] = NoSpeedPart(pick->legs, parts[3]);
    }
    WearParts(parts);
}

// One number picks the piece in the rival's own lists, the material name and the part in the
// PartsPick lists, so all of these must keep the same order. Pieces are only switched on and flags
// only set to true here; the method counts on a rival that wears nothing yet.
void Bot::WearParts(const std::array<int, 4>& parts) {
    const int h = parts[0], b = parts[1], a = parts[2], l = parts[3];
    ShowEntry(headItems, h);
    ShowEntry(bodyItems, b);
    ShowEntry(handsItemsL, a);
    ShowEntry(handsItemsR, a);
    ShowEntry(legsItemsR, l);
    ShowEntry(legsItemsL, l);

    if (SkinnedRenderer* body = inGameCharacter.get()) {
        // The slots are changed in a copy, which SetMaterials() then hands back as a whole. Part
        // number 0 leaves its slot's material as it is.
        std::vector<std::shared_ptr<Material>> list = body->materials;
        if (h != 0) SetSlot(list, FACE, "Materials/Character/Face" + std::to_string(h));
        if (b != 0) SetSlot(list, BODY, "Materials/Character/Body" + std::to_string(b));
        if (a != 0) {
            SetSlot(list, ARM, "Materials/Character/Arm" + std::to_string(a));
            // Hands 2 put the transparent material on the hand slot and hands 3 bring one of their
            // own; hands 1 change the arm alone.
            if (a == 2)
                SetSlot(list, HAND, "Materials/Transparent");
            else if (a == 3)
                SetSlot(list, HAND, "Materials/Character/Hand3");
        }
        if (l != 0) {
            SetSlot(list, LEG, "Materials/Character/Leg" + std::to_string(l));
            if (l == 2 && !meshes.empty() && meshes[0]) body->sharedMesh = meshes[0];
        }
        body->SetMaterials(std::move(list));
    }

    PartsPick* pick = PartsPick::Instance.get();
    if (!pick) {
        SetPowers();  // no part lists: the base values
        return;
    }
    const std::vector<Ref<SceneNode>>* lists[] = {&pick->heads, &pick->bodies, &pick->hands,
                                                  &pick->legs};
    // The index of the power word found in a part's name picks the flag, so this order has to
    // follow Powers::powerNames. An index of 5 or more has no flag here and is passed over.
    bool* flags[] = {&speed, &swim, &climb, &fly, &strong};
    for (int slot = 0; slot < 4; ++slot) {
        const SceneNode* part = Entry(*lists[slot], parts[std::size_t(slot)]);
        if (!part) continue;
        const int power = FirstWordIn(part->Name(), Powers::powerNames);
        if (power >= 0 && power < 5) *flags[power] = true;
    }
    // These four records must be in place before SetPowers(), which adds up their values.
    propertiesHead = PropertiesOf(pick->heads, h);
    propertiesBody = PropertiesOf(pick->bodies, b);
    propertiesHand = PropertiesOf(pick->hands, a);
    propertiesLeg = PropertiesOf(pick->legs, l);
    SetPowers();
}

// The part values are added onto the powers already there, so a second pass would count them
// twice; powersSet lets only the first one through.
void Bot::SetPowers() {
    if (powersSet) return;
    powersSet = true;
    for (const Ref<PartProperties>& r :
         {propertiesHead, propertiesBody, propertiesHand, propertiesLeg}) {
        const PartProperties* p = r.get();
        if (!p) continue;
        speedVal += p->partSpeed;
        swimVal += p->partSwim;
        climbVal += p->partClimb;
        flyVal += p->partFly;
        strongVal += p->partStrong;
        scienceVal += p->partScience;
    }
    // Walking has a lower ceiling than the other powers: parts adding 2.0 bring 5.7 to 7.7, which
    // becomes 7.2 for speed but 7.6 for swimming.
    speedVal = std::clamp(speedVal, MIN_SPEED, MAX_WALK_SPEED);
    for (float* v : {&swimVal, &climbVal, &flyVal, &strongVal, &scienceVal})
        *v = std::clamp(*v, MIN_SPEED, MAX_SPEED);
}

void Bot::Update() {
    if (const Singleton* game = Singleton::Instance.get(); game && game->gamePaused) return;
    if (dead) return;
    // "pick", "punch" and "hack" hold the rival in place here, whatever walkSpeed still says.
    if (state != "gate" && state != "walk" && state != "race") return;
    Movement(Time::deltaTime);
}

void Bot::Movement(float dt) {
    const glm::vec3 facing = Node().Forward();
    moveDirection = {facing.x, gravity, facing.z};
    // A lane state without a lane holds the rival's line rather than pulling it far aside.
    const float pull = state.find("race") != std::string::npos || !HasLaneTarget()
                           ? 0.0f
                           : bridgePosition - Node().Position().x;
    // The pull is the remaining distance itself, so the rival slides quickly at first and then
    // settles: at walkSpeed 5.7, being 2 units off gives 11.4 units a second sideways, 0.5 off
    // only 2.85. Gravity is scaled by walkSpeed as well, so a rival with walkSpeed 0 does not
    // sink; flySpeed acts on its own.
    const glm::vec3 step{(facing.x + pull) * walkSpeed * dt, (gravity * walkSpeed + flySpeed) * dt,
                         facing.z * walkSpeed * dt};
    if (CharacterMover* mover = controller_.get())
        mover->Move(step);
    else
        Node().Translate(step);
}

// A name outside the table changes nothing. The speeds are set before the animator is looked at,
// so a rival without one still moves.
void Bot::SetAnimationState(const std::string& name) {
    const AnimationRow* row = nullptr;
    for (const AnimationRow& r : ANIMATION_TABLE)
        if (r.name == name) row = &r;
    if (!row) return;
    if (row->walk == Speed::ZERO) walkSpeed = 0.0f;
    if (row->walk == Speed::VALUE) walkSpeed = this->*row->walkFrom;
    if (row->fly == Speed::ZERO) flySpeed = 0.0f;
    if (row->fly == Speed::VALUE) flySpeed = this->*row->flyFrom;
    if (Animator* animator = animator_.get()) {
        if (row->rateFrom)
            animator->SetFloat("Speed", this->*row->rateFrom ? ANIM_FAST : ANIM_SLOW);
        if (row->clearsMoves)
            for (std::string_view flag : MOVE_FLAGS) animator->SetBool(flag, false);
        if (row->clearsRun) animator->SetBool("Run", false);
        animator->SetBool(row->name, true);
    }
    // The row leaves flySpeed alone; JumpEnd() supplies the lift and ends the jump by calling this
    // method again with "Run".
    if (row->jumps) StartTask(JumpEnd());
}

void Bot::PlayWindEffect() {
    // The timer that hides the wind is started only if ShowWind() returns true.
    if (RacerEffects::ShowWind(windEffect.get())) StartTask(DisableWindEffect());
}

FrameTask Bot::DisableWindEffect() {
    co_await Wait(RacerEffects::WIND_TIME);
    RacerEffects::HideWind(windEffect.get());
}

void Bot::CloudsEffects(bool start) {
    RacerEffects::SetClouds(cloudsEffect.get(), start);
}

}  // namespace mf
