/*
 * Lays bricks on houses, attractions and sidewalks through one routine, LayBrick, which reads what
 * differs between them from a table of member pointers. Each brick laid spends a coin, advances
 * the saved progress, flies a part into place and starts a wait that decides what the racer may do
 * next. LayBrick leaves `houseFinished` and `currentHouse` for that wait, which answers through
 * `claimState`, `canAddBrick` and the racer's state. The motions at the end run as separate tasks,
 * so laying a brick never blocks on them.
 */
#include "base/PlayerBase.h"

#include <algorithm>

#include "base/PeopleController.h"
#include "base/Pin.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Motion.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/services/ServiceHub.h"
#include "race/AliveObject.h"
#include "race/Arrows.h"
#include "race/Joystick.h"
#include "race/MainCharacter.h"
#include "screens/GetWindow.h"
#include "screens/HUD.h"

namespace mf {

// What the three build operations do differently: their lists, their label, whether they keep
// the materials and a pin, and the tutorial step their completion raises on the first level.
struct PlayerBase::BuildKind {
    // Pointers to members rather than to objects: the table is built once and is applied to
    // whichever game and base are current when a brick is laid.
    SaveList<std::int32_t> Singleton::*progress;
    std::vector<int> PlayerBase::*need;
    std::vector<std::vector<Ref<SceneNode>>> PlayerBase::*parts;
    std::vector<std::vector<MaterialList>> PlayerBase::*mats;  // null: the parts keep theirs
    std::vector<Ref<TextLabel3D>> PlayerBase::*labels;
    std::vector<bool> PlayerBase::*completed;
    std::vector<Ref<SceneNode>> PlayerBase::*buildings;
    int tutorialIndex;          // the building whose completion moves the tutorial on level 1
    const char* tutorialPhase;  // null for none
    const char* mode;           // the end-of-brick mode
};

// The enumerator's value picks the row, so the rows must keep the order house, attraction,
// sidewalk of Kind. The house row's -1 matches no building, as LayBrick refuses negative indices.
const PlayerBase::BuildKind& PlayerBase::KindOf(Kind kind) {
    static const BuildKind KINDS[] = {
        {&Singleton::baseUpgradeProgress, &PlayerBase::BASE_UPGRADE_NEED, &PlayerBase::houseParts,
         &PlayerBase::houseMats, &PlayerBase::buildPlaces, &PlayerBase::housesCompleted,
         &PlayerBase::houses, -1, nullptr, "house"},
        {&Singleton::attractionProgress, &PlayerBase::ATTRACTION_NEED, &PlayerBase::attractionParts,
         &PlayerBase::attMats, &PlayerBase::atPlaces, &PlayerBase::atCompleted,
         &PlayerBase::attractions, TUTORIAL_ATTRACTION, "garden", "attraction"},
        {&Singleton::sidewalkProgress, &PlayerBase::SIDEWALK_NEED, &PlayerBase::sidewalkParts,
         nullptr, &PlayerBase::sidewalkPlaces, &PlayerBase::sidewalkCompleted,
         &PlayerBase::sidewalks, TUTORIAL_SIDEWALK, "walk", "walk"},
    };
    return KINDS[kind];
}

void PlayerBase::Build(int houseIndex) {
    LayBrick(HOUSE, houseIndex);
}

void PlayerBase::BuildAttraction(int attIndex) {
    LayBrick(ATTRACTION, attIndex);
}

void PlayerBase::BuildWalk(int walkIndex) {
    LayBrick(SIDEWALK, walkIndex);
}

// Lays one brick, or does nothing at all when the index, the progress or the coins do not allow
// it. All refusals come before the first change, so a refused call leaves coins, progress and save
// untouched.
void PlayerBase::LayBrick(Kind kind, int index) {
    Singleton* game = Singleton::Instance.get();
    if (!game) return;
    const BuildKind& k = KindOf(kind);
    auto& progressList = game->*k.progress;
    const auto& parts = this->*k.parts;
    const auto& needs = this->*k.need;
    auto& completed = this->*k.completed;
    // An index read from a volume's name reaches only buildings the base counted.
    if (index < 0 || index >= int(parts.size()) || index >= int(needs.size()) ||
        index >= progressList.Count() || index >= int(completed.size()))
        return;
    const int need = needs[std::size_t(index)];
    // A negative saved count is read as 0, so the first brick laid still brings it to 1.
    const int before = std::max(0, int(progressList[index]));
    if (before >= need || completed[std::size_t(index)] || game->coins <= 0) return;

    // The coin goes first because the count left also picks the carried brick: from 5 coins, 4
    // remain and brick 4, the top one of five, flies off. The clamp below covers a racer with
    // fewer brick nodes than coins.
    game->coins -= 1;
    const int p = before + 1;
    progressList.Set(index, p);
    if (kind == HOUSE) currentHouse = index;

    MainCharacter* racer = MainCharacter::Instance.get();
    SceneNode* brick = nullptr;
    if (racer && !racer->collectibleBricks.empty()) {
        const int last = int(racer->collectibleBricks.size()) - 1;
        brick = racer->collectibleBricks[std::size_t(std::clamp(game->coins, 0, last))].get();
    }
    // Progress counts from 1 and parts from 0, so brick 3 shows part 2. The part list's length is
    // not tested here: a building's need must not exceed its number of parts.
    SceneNode* part = parts[std::size_t(index)][std::size_t(p - 1)].get();
    if (part) {
        // Without a brick node the part gets no flight and simply appears at its resting place.
        if (brick) MoveBrick(brick, part);
        if (k.mats) {
            const auto& mats = this->*k.mats;
            MeshRenderer* look = part->GetComponent<MeshRenderer>();
            if (look && std::size_t(index) < mats.size() &&
                std::size_t(p - 1) < mats[std::size_t(index)].size())
                look->SetMaterials(mats[std::size_t(index)][std::size_t(p - 1)]);
        }
    }

    // Set for all three kinds, not just houses, and read by WaitForBricksToEndScale after its
    // delay. Clearing `claimState` drops the previous brick's answer until the new one is known.
    houseFinished = p == need;
    claimState.clear();
    TextLabel3D* label = std::size_t(index) < (this->*k.labels).size()
                             ? (this->*k.labels)[std::size_t(index)].get()
                             : nullptr;
    Pin* pin = kind == HOUSE && std::size_t(index) < pins.size() ? pins[std::size_t(index)].get()
                                                                 : nullptr;
    if (houseFinished) {
        completed[std::size_t(index)] = true;
        // The label's grandparent is the place the racer stands on; hiding it ends building there.
        if (label)
            if (SceneNode* holder = label->Node().Parent())
                if (SceneNode* place = holder->Parent()) place->SetActive(false);
        const auto& buildings = this->*k.buildings;
        SceneNode* building =
            std::size_t(index) < buildings.size() ? buildings[std::size_t(index)].get() : nullptr;
        TryMakeAlive(building, kind == ATTRACTION);
        if (pin) pin->Node().SetActive(false);
        if (kind == HOUSE) HouseCompleted(index);
        if (kind == ATTRACTION) AttractionCompleted(index);
        if (k.tutorialPhase && index == k.tutorialIndex && game->currentLevel == 1)
            BaseTutorial(k.tutorialPhase);
    }
    // Shown only after MoveBrick has shrunk it to nothing at the brick's position, so it does not
    // flash at full size where it will end up.
    if (part) part->SetActive(true);

    // A wait still running is replaced, so a single end-of-brick decision is pending and it
    // belongs to the latest brick.
    StopTask(endTask_);
    endTask_ = StartTask(WaitForBricksToEndScale(1.0f, k.mode));

    // With 3 of 8 bricks the label reads "3/8" and the pin gets 0.375; the casts to float keep the
    // division from giving 0.
    if (label) label->text = std::to_string(p) + "/" + std::to_string(need);
    if (pin) pin->SetPercent(float(p) / float(need));
    // One save at the end covers both the spent coin and the new progress.
    game->SaveGame();
}

// Swaps the brick for the part in flight: both travel the same path, the brick shrinking while the
// part grows and turns. The part's resting position, scale and rotation must be read before it is
// moved onto the brick, as they are the targets of the motions.
void PlayerBase::MoveBrick(SceneNode* brick, SceneNode* part) {
    if (!brick || !part) return;
    brick->SetActive(true);
    const glm::vec3 position = part->Position();
    const glm::vec3 scale = part->LocalScale();
    const glm::quat rotation = part->Rotation();
    part->SetPosition(brick->Position());
    part->SetLocalScale(glm::vec3(0.0f));
    part->SetRotation(brick->Rotation());
    StartTask(TransformObjectToPositionUp(brick, position, BRICK_RISE_TIME));
    StartTask(TransformObjectToPositionUp(part, position, BRICK_RISE_TIME));
    StartTask(ScaleObject(PART_GROW_TIME, part, scale));
    StartTask(ScaleObject(BRICK_SHRINK_TIME, brick, glm::vec3(0.0f)));
    StartTask(ChangeObjectRotation(part, rotation, PART_TURN_TIME));
    StartTask(DeactivateAfterTime(brick, BRICK_HIDE_AFTER));
}

// Decides what follows a brick once its flight has had time to end. `mode` is taken by value
// because the task goes on after the caller's string is gone.
FrameTask PlayerBase::WaitForBricksToEndScale(float delay, std::string mode) {
    canAddBrick = false;
    co_await Wait(delay * BRICK_LOCK_TIME);
    // Looked up after the wait, not before it, since any of them may have gone in the meantime.
    Singleton* game = Singleton::Instance.get();
    MainCharacter* racer = MainCharacter::Instance.get();
    HUD* hud = HUD::Instance.get();
    const int coins = game ? game->coins : 0;
    // A finished building: the joystick is hidden, and `claimState` becomes "continue" if bricks
    // are left and CanUpgrade() holds, otherwise "finish" with the portal shown.
    if (houseFinished) {
        if (Joystick* stick = Joystick::Instance.get()) stick->Node().SetActive(false);
        if (coins > 0 && CanUpgrade()) {
            claimState = "continue";
        } else {
            claimState = "finish";
            if (racer) racer->ShowPortal();
        }
        if (mode == "house") {
            // The racer is held with an empty state while a reward window is up; without a reward
            // the state goes to "base" a few lines below.
            if (racer) racer->state = "";
            Pin* pin = currentHouse >= 0 && currentHouse < int(pins.size())
                           ? pins[std::size_t(currentHouse)].get()
                           : nullptr;
            if (pin && pin->HasReward() && hud) {
                hud->TryUnlockPart(pin->rewardIndex);
            } else {
                // Nothing to unlock, so no window whose claim would let the racer go on: go on
                // as that claim does.
                EnableAddbrick();
                if (racer) racer->state = "base";
                TryShowUpgradeUI();
            }
        } else {
            // Attractions and sidewalks unlock no part, so bricks are allowed again at once.
            canAddBrick = true;
        }
        co_return;
    }
    // The building is unfinished but bricks are left: only the lock is lifted. Past this point the
    // racer cannot go on building, so the lock stays and the portal is shown.
    if (coins > 0 && CanUpgrade()) {
        canAddBrick = true;
        co_return;
    }
    if (game && game->currentLevel == 1) {
        if (hud) hud->ShowDoneTutorial();
        BaseTutorial("done");
    } else if (mode == "house" && currentHouse >= 0 && currentHouse < int(housesCompleted.size()) &&
               !housesCompleted[std::size_t(currentHouse)]) {
        const int need = BASE_UPGRADE_NEED[std::size_t(currentHouse)];
        const int progress = game ? int(game->baseUpgradeProgress[currentHouse]) : 0;
        // True when fewer than RV_OFFER_MISSING bricks are missing; with exactly that many missing
        // there is no offer.
        if (progress > need - RV_OFFER_MISSING) {
            if (hud)
                if (GetWindow* offer = hud->getBricks25.get()) offer->Node().SetActive(true);
            if (racer) racer->BaseIdle();
        }
    }
    if (racer) racer->ShowPortal();
}

void PlayerBase::EnableAddbrick() {
    canAddBrick = true;
}

FrameTask PlayerBase::WaitThen(float time) {
    co_await Wait(time);
}

void PlayerBase::PackOpened() {
    StartTask(WaitThen(PACK_OPENED_WAIT));
}

// Brings a finished building to life. The AliveObject is looked for among shown nodes only, while
// the person and its effect are looked for among hidden ones too. A person's arrow is hidden by
// the person's index, not by the attraction's.
void PlayerBase::TryMakeAlive(SceneNode* obj, bool onAttCompleted) {
    if (!obj) return;
    AliveObject* alive = obj->GetComponentInChildren<AliveObject>(false);
    if (!alive) return;
    alive->MakeAlive();
    if (!onAttCompleted) return;
    PeopleController* person = obj->GetComponentInChildren<PeopleController>(true);
    if (!person) return;
    SceneNode& node = person->Node();
    if (Animation* a = node.GetComponent<Animation>()) a->Play();
    if (ParticleEffect* effect = node.GetComponentInChildren<ParticleEffect>(true)) {
        effect->Node().SetActive(true);
        effect->Play();
    }
    if (Arrows* arrows = Arrows::Instance.get()) arrows->CallHideArrow(person->GetPersonIndex());
}

// Reports the house's position in `houseIndices`, not its own index: with {4, 7, 2}, house 7 is
// sent as "house:1". A house not in the list sends nothing.
void PlayerBase::HouseCompleted(int index) {
    const auto at = std::find(houseIndices.begin(), houseIndices.end(), index);
    if (at == houseIndices.end()) return;
    ServiceHub::Current().Analytics().NewDesignEvent("building_completed:house:" +
                                                     std::to_string(at - houseIndices.begin()));
}

void PlayerBase::AttractionCompleted(int index) {
    ServiceHub::Current().Analytics().NewDesignEvent("building_completed:attraction:" +
                                                     std::to_string(index));
}

// --- timed motions --------------------------------------------------------------------------

FrameTask PlayerBase::TransformObjectToPositionUp(Ref<SceneNode> node, glm::vec3 target,
                                                  float time) {
    // Rises to a point above the target, then drops onto it in half the time, so the whole flight
    // takes 1.5 × `time`.
    co_await Motion::MoveTo(node, target + glm::vec3(0.0f, RISE_HEIGHT, 0.0f), time);
    co_await Motion::MoveTo(node, target, time * 0.5f);
}

FrameTask PlayerBase::ScaleObject(float time, Ref<SceneNode> node, glm::vec3 finalScale) {
    co_await Motion::ScaleTo(node, finalScale, time);
}

// The engine's turn blends component-wise and normalises, so the turn never skews the part.
FrameTask PlayerBase::ChangeObjectRotation(Ref<SceneNode> node, glm::quat newRot, float time) {
    co_await Motion::TurnTo(node, newRot, time);
}

FrameTask PlayerBase::DeactivateAfterTime(Ref<SceneNode> node, float time) {
    co_await Motion::HideAfter(node, time);
}

}  // namespace mf
