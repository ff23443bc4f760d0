/*
 * Turns contact with the volumes of the track and the home base into changes of the racer's
 * behaviour, by looking for known words in a volume's name and calling the handler listed for the
 * first word found. Handlers set the text `state`, the lane target and the animation directly,
 * while work that takes time runs as frame tasks that wait in short steps. Those tasks read shared
 * flags again after waiting: leaving a place clears `canBuild` or `onPlace`, which ends a build or
 * an offer at its next check. `finished_` and `lost_` settle the race, and whichever is set first
 * blocks the other.
 */
#include "race/MainCharacter.h"

#include <string>

#include "base/PeopleController.h"
#include "base/PlayerBase.h"
#include "game/Powers.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Motion.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Camera.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "race/Arrows.h"
#include "race/BaseLevel.h"
#include "race/Bot.h"
#include "race/Hacking.h"
#include "race/RacerEffects.h"
#include "race/Wall.h"
#include "screens/GetWindow.h"
#include "screens/HUD.h"
#include "ads/IronsourceAdvertisementSystem.h"

namespace mf {

namespace {

// Takes a pointer to the wanted field, so one null check serves the different powers. With no
// Powers object the racer gets BASE_SPEED of Powers, not the constant of the same name in
// MainCharacter.
float PowerValue(float Powers::*value) {
    const Powers* p = Powers::Instance.get();
    return p ? p->*value : Powers::BASE_SPEED;
}

int Coins() {
    const Singleton* game = Singleton::Instance.get();
    return game ? game->coins : 0;
}

// Used by volumes that must count once: with its box off, the volume gives no second contact when
// the racer touches it again.
void DisableBox(SceneNode& volume) {
    if (BoxCollider* box = volume.GetComponent<BoxCollider>()) box->SetEnabled(false);
}

// The preview kind of each BuildKind.
constexpr const char* PREVIEW_KIND[] = {"house", "attraction", "walk"};

constexpr float ACTION_WAIT = 0.1f;
constexpr float BUILD_DELAY = 0.1f;
// Ten waits of ACTION_WAIT, 10 x 0.1 s, make about one second of standing on the place before its
// window opens.
constexpr int OFFER_WAITS = 10;
constexpr float PORTAL_TIME = 0.5f;
constexpr float BRICK_SHRINK_TIME = 0.25f;
// Longer than the brick's 0.25 s shrinking, because destroying the volume also ends the particle
// effect below it.
constexpr float BRICK_DESTROY_DELAY = 3.0f;
const glm::vec3 OFFER_REST{0.0f, -0.5f, 1.0f};

}  // namespace

// The contact words in the order they are tested, each with what entering it does. A name is
// taken by the first word it contains, so "ClaimDiamonds" comes before "Diamond", and an offer
// for pool pets is named "GetPetsWater" ("GetPetsPool" would be caught by "Pool").
struct MainCharacter::ContactKind {
    std::string_view word;
    void (MainCharacter::*enter)(SceneNode& volume);
};

// The order of the rows is behaviour, not style: "GetPetsWater" has to stay ahead of "GetPets",
// which it contains. The size 25 is repeated in the header and in ContactWords(). A row too many
// does not compile, but a row too few does, and leaves an entry with a null handler.
const std::array<MainCharacter::ContactKind, 25>& MainCharacter::ContactTable() {
    static const std::array<ContactKind, 25> TABLE = {{
        {"Bridge", &MainCharacter::EnterBridge},
        {"MonkeyBars", &MainCharacter::EnterMonkeyBars},
        {"Hurdle", &MainCharacter::EnterHurdle},
        {"Climb", &MainCharacter::EnterClimb},
        {"Pool", &MainCharacter::EnterPool},
        {"Wall", &MainCharacter::EnterWall},
        {"Finish", &MainCharacter::EnterFinish},
        {"Move", &MainCharacter::EnterMove},
        {"ResetM", &MainCharacter::EnterResetM},
        {"Gate", &MainCharacter::EnterGate},
        {"HackingSpot", &MainCharacter::EnterHackingSpot},
        {"Chair", &MainCharacter::EnterChair},
        {"ClaimDiamonds", &MainCharacter::EnterClaimDiamonds},
        {"ClaimBricks", &MainCharacter::EnterClaimBricks},
        {"Diamond", &MainCharacter::EnterDiamond},
        {"BaseStart", &MainCharacter::EnterBaseStart},
        {"WalkPlace", &MainCharacter::EnterWalkPlace},
        {"AtPlace", &MainCharacter::EnterAtPlace},
        {"BuildPlace", &MainCharacter::EnterBuildPlace},
        {"GetBricks", &MainCharacter::EnterGetBricks},
        {"GetPetsWater", &MainCharacter::EnterGetPetsWater},
        {"GetPets", &MainCharacter::EnterGetPets},
        {"GetCar", &MainCharacter::EnterGetCar},
        {"BotPos", &MainCharacter::EnterBotPos},
        {"Portal", &MainCharacter::EnterPortal},
    }};
    return TABLE;
}

// Copied from the table once, on the first call, so that a word's index here is also the index of
// its handler there.
const std::array<std::string_view, 25>& MainCharacter::ContactWords() {
    static const std::array<std::string_view, 25> WORDS = [] {
        std::array<std::string_view, 25> words{};
        for (std::size_t i = 0; i < words.size(); ++i) words[i] = ContactTable()[i].word;
        return words;
    }();
    return WORDS;
}

void MainCharacter::OnContactEnter(Collider& other) {
    // An entry during a pause is dropped, not kept for later. Exits are handled even while paused,
    // so `canBuild` and `onPlace` are still cleared.
    if (const Singleton* game = Singleton::Instance.get(); game && game->gamePaused) return;
    SceneNode& volume = other.Node();
    // The result is the word's position in the table, and a negative one means that no word is
    // contained. For "BridgeStart" it is 0, which selects EnterBridge; that handler then looks for
    // "Start" or "End" itself.
    const int kind = FirstWordIn(volume.Name(), ContactWords());
    if (kind < 0) return;
    (this->*ContactTable()[std::size_t(kind)].enter)(volume);
}

void MainCharacter::OnContactExit(Collider& other) {
    const std::string& name = other.Node().Name();
    PlayerBase* base = PlayerBase::Instance.get();
    if (Contains(name, "BuildPlace")) {
        // Clearing the flag does not stop the build task here. The task sees it when it wakes, at
        // most about 0.1 s later, and returns before placing another brick.
        canBuild = false;
        if (base) base->ShowPreview(IndexUpward(name, int(base->houses.size())), "house");
    } else if (Contains(name, "WalkPlace")) {
        canBuild = false;
        if (base) base->ShowPreview(IndexDownward(name, int(base->sidewalkPlaces.size())), "walk");
    }
    if (Contains(name, "AtPlace")) {
        canBuild = false;
        if (base) base->ShowPreview(IndexDownward(name, int(base->atPlaces.size())), "attraction");
    } else if (FirstWordIn(name, {"GetBricks", "GetPetsPool", "GetPets", "GetCar"}) >= 0) {
        // Tells a waiting OfferSequence to give up. The offer's animation is then stopped wherever
        // it was, so its object is put back to the rest position by hand.
        onPlace = false;
        if (SceneNode* shown = animObject.get()) {
            if (Animation* a = shown->GetComponent<Animation>()) a->Stop();
            shown->SetLocalPosition(OFFER_REST);
        }
    }
}

// Sidewalks and attractions: the largest number first, so a name ending in 12 is place 12.
int MainCharacter::IndexDownward(std::string_view name, int count) {
    // With `count` 15, "WalkPlace12" is tested against 14 and 13, then matches 12 before 2 or 1
    // can be tried. A `count` of 0 skips the loop and gives 0, so callers cannot tell "no match"
    // from place 0.
    for (int i = count - 1; i >= 0; --i)
        if (Contains(name, std::to_string(i))) return i;
    return 0;
}

int MainCharacter::IndexUpward(std::string_view name, int count) {
    // With `count` 4, "BuildPlace3" fails on 0, 1 and 2 and gives 3. The lowest number contained
    // wins, so the result depends on testing in rising order.
    for (int i = 0; i < count; ++i)
        if (Contains(name, std::to_string(i))) return i;
    return 0;
}

void MainCharacter::BackToRace() {
    state = "race";
    // NO_LANE (-2000) lies below NO_LANE_BELOW (-1000), so HasLaneTarget() turns false and the
    // next start volume is accepted again.
    bridgePosition = NO_LANE;
}

void MainCharacter::WindOff() {
    RacerEffects::HideWind(windEffect.get());
}

// The end of a bridge or of monkey bars.
static void EndOfLaneSection(MainCharacter& racer) {
    racer.SetAnimationState("Run");
    racer.state = "race";
    racer.bridgePosition = MainCharacter::NO_LANE;
    racer.PlayWindEffect();
    racer.CloudsEffects(false);
}

void MainCharacter::EnterBridge(SceneNode& v) {
    const std::string& name = v.Name();
    if (Contains(name, "Start")) {
        // A racer already bound to a lane ignores another start volume, except in the state
        // "gate": a gate only leads up to an obstacle, so the obstacle's own lane may replace the
        // gate's.
        if (HasLaneTarget() && !Contains(state, "gate")) return;
        bridgePosition = v.Position().x;
        Bridge();
        WindOff();
    } else if (Contains(name, "End")) {
        EndOfLaneSection(*this);
    }
}

void MainCharacter::Bridge() {
    walkSpeed = PowerValue(&Powers::flyVal);
    // Only a racer whose speed power is above 6.5 flies, and then `state` is left as it was; at
    // exactly 6.5 it walks across. `walkSpeed` comes from `flyVal` in both cases.
    if (PowerValue(&Powers::speedVal) > 6.5f) {
        SetAnimationState("Fly");
        CloudsEffects(true);
    } else {
        state = "walk";
        SetAnimationState("Walk");
    }
}

void MainCharacter::EnterMonkeyBars(SceneNode& v) {
    const std::string& name = v.Name();
    if (Contains(name, "Start")) {
        if (HasLaneTarget() && !Contains(state, "gate")) return;
        bridgePosition = v.Position().x;
        state = "walk";
        // The pace along the bars comes from the climbing power, and the same lane rule as for a
        // bridge decides whether the start counts.
        walkSpeed = PowerValue(&Powers::climbVal);
        SetAnimationState("Hang");
        WindOff();
    } else if (Contains(name, "End")) {
        EndOfLaneSection(*this);
    }
}

void MainCharacter::EnterHurdle(SceneNode& v) {
    const std::string& name = v.Name();
    if (Contains(name, "Start")) {
        if (HasLaneTarget() && !Contains(state, "gate")) return;
        bridgePosition = v.Position().x;
        state = "walk";
        SetAnimationState("Jump");
    } else if (Contains(name, "End")) {
        SetAnimationState("Run");
        // Clears the lane taken at the start volume. Without this the racer would stay bound to
        // the hurdle's x and refuse the next lane.
        BackToRace();
    }
}

void MainCharacter::EnterClimb(SceneNode& v) {
    const std::string& name = v.Name();
    if (Contains(name, "Start")) {
        // Climbing changes only the animation and the effects. `state` and the lane target stay as
        // they are, so there is nothing to give back at the end volume.
        SetAnimationState("Climb");
        WindOff();
        CloudsEffects(true);
    } else if (Contains(name, "End")) {
        CloudsEffects(false);
        SetAnimationState("Run");
        PlayWindEffect();
    }
}

void MainCharacter::EnterPool(SceneNode& v) {
    const std::string& name = v.Name();
    if (Contains(name, "Start")) {
        SetAnimationState("Swim");
        WindOff();
    } else if (Contains(name, "End")) {
        SetAnimationState("Run");
        PlayWindEffect();
    }
}

void MainCharacter::EnterWall(SceneNode& v) {
    curentWall = v.GetComponentInChildren<Wall>(true);
    StartTask(Punch(&v));
    WindOff();
}

void MainCharacter::EnterFinish(SceneNode&) {
    Finished();
    Bot::BotsLose();
    WindOff();
}

void MainCharacter::EnterMove(SceneNode& v) {
    // Unlike a bridge, this never replaces a lane target already held, not even one set by a gate.
    if (HasLaneTarget()) return;
    state = "walk";
    bridgePosition = v.Position().x;
}

void MainCharacter::EnterResetM(SceneNode&) {
    state = "race";
}

void MainCharacter::EnterGate(SceneNode& v) {
    const std::string& name = v.Name();
    if (Contains(name, "Start")) {
        if (HasLaneTarget()) return;
        state = "gate";
        bridgePosition = v.Position().x;
    } else if ((Contains(name, "Reset") || Contains(name, "End")) && !Contains(state, "walk")) {
        BackToRace();
    }
}

void MainCharacter::EnterHackingSpot(SceneNode& v) {
    const std::string& name = v.Name();
    if (Contains(name, "Start")) {
        if (HasLaneTarget()) return;
        Hacking* spot = v.GetComponentInParent<Hacking>();
        if (!spot) return;  // a start volume outside any spot leads nowhere
        // FirstWordIn gives the index in the list, which here equals the digit: a name with "1"
        // prefers place 1. Without a digit the result is negative and is raised to 0.
        const int preferred = std::max(FirstWordIn(name, {"0", "1", "2"}), 0);
        const int p = spot->GetAvailablePlace(preferred);
        // A negative place means that none is available, and the racer is then led to the spot's
        // side object instead.
        SceneNode* lane = p >= 0 ? spot->places[std::size_t(p)].get() : spot->sideObject.get();
        state = "gate";
        // Without a side lane the racer keeps its own line.
        bridgePosition = lane ? lane->Position().x : Node().Position().x;
    } else if ((Contains(name, "Reset") || Contains(name, "End")) && !Contains(state, "walk")) {
        BackToRace();
    }
}

void MainCharacter::EnterChair(SceneNode& v) {
    SetAnimationState("Sit");
    DisableBox(v);
    // The chair volume sits two levels below the hacking spot, so moving it in the hierarchy
    // changes which node Hack() receives. With no grandparent the racer sits down but no hack
    // starts.
    SceneNode* place = v.Parent();
    SceneNode* spot = place ? place->Parent() : nullptr;
    if (spot) StartTask(Hack(spot));
}

void MainCharacter::EnterClaimDiamonds(SceneNode& v) {
    PeopleController* person = v.GetComponentInParent<PeopleController>();
    if (!person) return;
    // The person's timer is renewed before the reward is handed on. The diamonds go to the HUD as
    // an offer to show, and no currency is changed here.
    person->SetNewTime();
    if (HUD* hud = HUD::Instance.get()) hud->ShowDiamondReward(person->rewardCount);
}

void MainCharacter::EnterClaimBricks(SceneNode& v) {
    PeopleController* person = v.GetComponentInParent<PeopleController>();
    if (!person) return;
    person->SetNewTime();
    // Bricks, unlike diamonds, are added at once through BrickGrant. It runs with `reward` true,
    // so it does not start a build sequence.
    OnExtraBricksClaimed(person->rewardCount);
}

void MainCharacter::EnterDiamond(SceneNode& v) {
    // Switched off first because the node lives on for 3 seconds while its brick shrinks and its
    // effect plays. Touching it again in that time must not add another coin.
    DisableBox(v);
    if (MeshRenderer* brick = v.GetComponentInChildren<MeshRenderer>(true))
        StartTask(Motion::ScaleTo(&brick->Node(), glm::vec3(0.0f), BRICK_SHRINK_TIME));
    if (ParticleEffect* effect = v.GetComponentInChildren<ParticleEffect>(true)) effect->Play();
    StartTask(Motion::DestroyAfter(&v, BRICK_DESTROY_DELAY));
    if (Singleton* game = Singleton::Instance.get())
        game->coins = Singleton::CurrencyInRange(game->coins + 1);
    if (HUD* hud = HUD::Instance.get()) hud->UpdateCoins();
}

void MainCharacter::EnterBaseStart(SceneNode& v) {
    once = true;
    DisableBox(v);
    state = "base";
    if (PlayerBase* base = PlayerBase::Instance.get()) base->EnableCollisions();
    if (HUD* hud = HUD::Instance.get()) hud->ShowBaseTutorial();
    Bot::DisableBots();
    if (Arrows* arrows = Arrows::Instance.get()) arrows->Node().SetActive(true);
}

void MainCharacter::EnterWalkPlace(SceneNode& v) {
    EnterBuildKind(v, SIDEWALK);
}
void MainCharacter::EnterAtPlace(SceneNode& v) {
    EnterBuildKind(v, ATTRACTION);
}
void MainCharacter::EnterBuildPlace(SceneNode& v) {
    EnterBuildKind(v, HOUSE);
}

void MainCharacter::EnterBuildKind(SceneNode& v, int kind) {
    PlayerBase* base = PlayerBase::Instance.get();
    // Without a brick to place, the visit changes nothing: the preview stays and the current
    // portal is not replaced.
    if (!base || Coins() < 1) return;
    UpdatePortal(v);
    // Has to be set before the sequence starts, because BuildSequence returns at its first check
    // when the flag is still false from the last place left.
    canBuild = true;
    const std::string& name = v.Name();
    const int index = kind == HOUSE      ? IndexUpward(name, int(base->houses.size()))
                      : kind == SIDEWALK ? IndexDownward(name, int(base->sidewalkPlaces.size()))
                                         : IndexDownward(name, int(base->atPlaces.size()));
    // `kind` indexes PREVIEW_KIND directly, so that array must keep the order of the BuildKind
    // enum: HOUSE 0, ATTRACTION 1, SIDEWALK 2.
    base->HidePreview(index, PREVIEW_KIND[kind]);
    StartBuildSequence(kind, index);
}

void MainCharacter::UpdatePortal(SceneNode& place) {
    // A place without a marker, or with a marker that names no portal, leaves the portal of an
    // earlier place in force.
    if (BaseLevel* marker = place.GetComponent<BaseLevel>(); marker && marker->portal)
        currentPortal = marker->portal;
}

// One build sequence at a time: a new place stops the one of the place left before, which
// would otherwise place its next brick into that place.
void MainCharacter::StartBuildSequence(int kind, int index) {
    // BrickGrant also comes here, for the current house, and so replaces a sequence already
    // running at another place. `canBuild` is not set here, so such a start ends at once if the
    // racer stands on no build place.
    StopTask(buildTask_);
    buildTask_ = StartTask(BuildSequence(kind, index, BUILD_DELAY));
}

FrameTask MainCharacter::BuildSequence(int kind, int index, float delay) {
    for (;;) {
        if (Coins() <= 0 || !canBuild) co_return;
        // Looked up again on each turn, since the base may have gone while the task was waiting.
        PlayerBase* base = PlayerBase::Instance.get();
        if (!base) co_return;
        // While the base accepts no brick the turn is skipped, not the sequence: the loop tries
        // again after the delay.
        if (base->canAddBrick) {
            if (kind == HOUSE)
                base->Build(index);
            else if (kind == ATTRACTION)
                base->BuildAttraction(index);
            else
                base->BuildWalk(index);
            if (HUD* hud = HUD::Instance.get()) hud->UpdateCoins();
        }
        // Ends right after the last brick, without one more wait.
        if (Coins() <= 0) co_return;
        co_await Wait(delay);
    }
}

void MainCharacter::EnterGetBricks(SceneNode& v) {
    EnterOffer(v, "GetBricks");
}
void MainCharacter::EnterGetPetsWater(SceneNode& v) {
    // The mode handed to the HUD differs from the contact word on purpose of the table's order:
    // the volume says "GetPetsWater", the window is asked for as "GetPetsPool".
    EnterOffer(v, "GetPetsPool");
}
void MainCharacter::EnterGetPets(SceneNode& v) {
    EnterOffer(v, "GetPets");
}

void MainCharacter::EnterGetCar(SceneNode& v) {
    if (const PlayerBase* base = PlayerBase::Instance.get()) {
        // The lowest car number found in the name is taken, and with none the earlier choice
        // stays. It is stored before the offer starts, so it is already set when the window opens.
        for (int j = 0; j < int(base->cars.size()); ++j) {
            if (!Contains(v.Name(), std::to_string(j))) continue;
            GetWindow::currentCar = j;
            break;
        }
    }
    EnterOffer(v, "GetCar");
}

// One offer sequence at a time: one left and entered again within 0.1 s would still find
// `onPlace` set and open its window a second time.
void MainCharacter::EnterOffer(SceneNode& v, std::string mode) {
    StopTask(offerTask_);
    offerTask_ = StartTask(OfferSequence(std::move(mode)));
    Animation* shown = v.GetComponentInChildren<Animation>(true);
    // Remembered so that OnContactExit can stop this animation. An offer without one stores null,
    // and the exit then skips that step.
    animObject = shown ? &shown->Node() : nullptr;
    if (shown) shown->Play();
}

FrameTask MainCharacter::OfferSequence(std::string mode) {
    onPlace = true;
    for (int i = 0; i < OFFER_WAITS; ++i) {
        co_await Wait(ACTION_WAIT);
        // Checked after each wait, so leaving at 0.35 s ends the task at about 0.4 s and no window
        // opens.
        if (!onPlace) co_return;
    }
    if (HUD* hud = HUD::Instance.get()) hud->ShowGetUI(mode);
}

void MainCharacter::EnterBotPos(SceneNode& v) {
    SceneNode* parent = v.Parent();
    // A bot position belongs to the wall that is its direct parent; under any other parent the
    // contact has no effect.
    if (Wall* wall = parent ? parent->GetComponent<Wall>() : nullptr) wall->MakeUnavailable();
}

void MainCharacter::EnterPortal(SceneNode&) {
    if (HUD* hud = HUD::Instance.get()) hud->OnDoneButtonPressed();
    StartTask(PortalShrink());
    if (PlayerBase* base = PlayerBase::Instance.get()) base->SetPortalArrowVisibility(false);
}

// Shrinks the racer into its current portal; with none it shrinks where it stands.
FrameTask MainCharacter::PortalShrink() {
    Ref<SceneNode> self = &Node();
    if (SceneNode* portal = currentPortal.get())
        StartTask(Motion::MoveTo(self, portal->Position(), PORTAL_TIME));
    // The move was started as a task of its own and is not awaited, so moving and shrinking share
    // the same half second.
    co_await Motion::ScaleTo(self, glm::vec3(0.0f), PORTAL_TIME);
}

FrameTask MainCharacter::Punch(Ref<SceneNode> wall) {
    // Touching another wall volume during a punch must not start a second sequence, which would
    // set "race" again at its own time.
    if (Contains(state, "punch")) co_return;
    bridgePosition = NO_LANE;
    state = "punch";
    SetAnimationState("Punch");
    // The strength power decides the length: 12 waits, for example, hold the racer for about 1.2
    // s.
    const int waits = Powers::ActionWaits(PowerValue(&Powers::strongVal));
    for (int i = 0; i < waits; ++i) co_await Wait(ACTION_WAIT);
    // GameOver() may run during any of these waits. Going on would replace its "Cry" animation
    // with "Run" and set the racer going again.
    if (lost_) co_return;  // the racer lost meanwhile: it stays as the loss left it
    if (SceneNode* w = wall.get(); w && w->ActiveInHierarchy()) {
        if (Wall* broken = w->GetComponent<Wall>()) broken->PlayEffectDestroyed();
        co_await Wait(ACTION_WAIT);
        if (lost_) co_return;
    }
    state = "race";
    SetAnimationState("Run");
    if (SceneNode* w = wall.get()) w->SetActive(false);
}

FrameTask MainCharacter::Hack(Ref<SceneNode> hackingSpot) {
    if (Contains(state, "hack")) co_return;
    bridgePosition = NO_LANE;
    state = "hack";
    const int waits = Powers::ActionWaits(PowerValue(&Powers::scienceVal));
    for (int i = 0; i < waits; ++i) co_await Wait(ACTION_WAIT);
    // The same rule as in Punch: after a loss, neither the spot's effects nor the return to "race"
    // may follow.
    if (lost_) co_return;
    if (SceneNode* spot = hackingSpot.get()) {
        if (ParticleEffect* effect = spot->GetComponentInChildren<ParticleEffect>(true)) {
            effect->Play();
            if (Animation* a = effect->Node().GetComponentInParent<Animation>()) a->Play();
        }
        if (Animation* own = spot->GetComponent<Animation>()) own->Play();
    }
    state = "race";
    SetAnimationState("Run");
}

FrameTask MainCharacter::JumpEnd() {
    // The speed steps through 10 for 0.1 s, 8 for 0.25 s and -8 for 0.2 s, then rests at 0, about
    // 0.55 s in all. A loss during the first two waits sets it to 0 at the next wake.
    flySpeed = 10.0f;
    co_await Wait(0.1f);
    if (lost_) {
        flySpeed = 0.0f;  // a racer that lost does not float off
        co_return;
    }
    SetAnimationState("Run");
    flySpeed = 8.0f;
    co_await Wait(0.25f);
    flySpeed = lost_ ? 0.0f : -8.0f;
    if (lost_) co_return;
    co_await Wait(0.2f);
    flySpeed = 0.0f;
}

void MainCharacter::Finished() {
    // The finish can be entered more than once, and the base, the brick display and the ad must
    // start a single time. A racer that has lost gets none of them.
    if (finished_ || lost_) return;
    finished_ = true;
    state = "disableControls";
    if (Camera* c = cam.get())
        if (Animation* a = c->Node().GetComponent<Animation>()) a->Play("CamBase");
    if (PlayerBase* base = PlayerBase::Instance.get()) {
        base->Node().SetActive(true);
        base->ShowBase();
    }
    if (HUD* hud = HUD::Instance.get()) hud->HideProgress();
    SetAnimationState("Base");
    if (Arrows* arrows = Arrows::Instance.get()) arrows->Node().SetActive(false);
    ShowPickedBricks();
    // On level 1 no interstitial is requested; from level 2 on it is, provided there is an ad
    // manager.
    if (Singleton* game = Singleton::Instance.get(); game && game->currentLevel > 1)
        if (IronsourceAdvertisementSystem* ads = game->adManager.get()) ads->ShowInterstitial();
}

// A rival finished first. A racer that has finished already has won and stays so.
void MainCharacter::GameOver() {
    if (finished_ || lost_) return;
    lost_ = true;
    walkSpeed = 0.0f;
    if (HUD* hud = HUD::Instance.get()) hud->GameOver();
    SetAnimationState("Cry");
    if (SceneNode* turned = rotObject.get()) {
        // The turned object leaves the racer, and the camera is hung below its "TfObject" before
        // the animation starts, so the camera is carried along. If no such node is found, the
        // camera keeps its parent.
        turned->SetParent(nullptr, true);
        if (Camera* c = cam.get())
            if (SceneNode* holder = turned->FindInChildrenWithWord("TfObject", true))
                c->Node().SetParent(holder, true);
        if (Animation* a = turned->GetComponent<Animation>()) a->Play();
    }
    if (Camera* c = cam.get())
        if (Animation* a = c->Node().GetComponent<Animation>()) a->Play("CamFinish");
}

void MainCharacter::ShowPortal() {
    SceneNode* portal = currentPortal.get();
    // There may be no portal yet, since build places supply it only when they are entered with a
    // brick in hand.
    if (!portal) return;
    portal->SetActive(true);
    if (ParticleEffect* effect = portal->GetComponentInChildren<ParticleEffect>(true))
        effect->Play();
}

void MainCharacter::HidePortal() {
    if (SceneNode* portal = currentPortal.get()) portal->SetActive(false);
}

SceneNode* MainCharacter::GetCurrentPortal() const {
    return currentPortal.get();
}

}  // namespace mf
