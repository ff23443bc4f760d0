/*
 * Changes a rival's state, lane target, animation and effects as it touches the track's named
 * volumes. OnContactEnter chooses a handler from the volume's name; handlers for sections with two
 * ends then look for Start or End in that same name. Punch and Hack run on as tasks over many
 * frames, so they test dead again after waiting, because the race may be lost meanwhile.
 * EnterFinish ends the race for the other racers, and GameOver is how a loss reaches this rival.
 */
#include "race/Bot.h"

#include <string>

#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "race/Hacking.h"
#include "race/MainCharacter.h"
#include "race/RacerEffects.h"
#include "race/Wall.h"

namespace mf {

namespace {

constexpr float ACTION_WAIT = 0.1f;

}  // namespace

// The rival's contact words in the order they are tested, each with what entering it does;
// the first word a name contains decides, and names with none of them are ignored.
struct Bot::ContactKind {
    std::string_view word;
    void (Bot::*enter)(SceneNode& volume);
};

const std::array<Bot::ContactKind, 12>& Bot::ContactTable() {
    // Row order matters when a name holds two of the words: "BridgeWall" would be handled as a
    // bridge. The size 12 is repeated in the header, and a missing row would leave an entry with a
    // null handler.
    static const std::array<ContactKind, 12> TABLE = {{
        {"Bridge", &Bot::EnterBridge},
        {"MonkeyBars", &Bot::EnterMonkeyBars},
        {"Hurdle", &Bot::EnterHurdle},
        {"Climb", &Bot::EnterClimb},
        {"Pool", &Bot::EnterPool},
        {"Wall", &Bot::EnterWall},
        {"Finish", &Bot::EnterFinish},
        {"Move", &Bot::EnterMove},
        {"ResetM", &Bot::EnterResetM},
        {"HackingSpot", &Bot::EnterHackingSpot},
        {"Chair", &Bot::EnterChair},
        {"BotPos", &Bot::EnterBotPos},
    }};
    return TABLE;
}

// A rival that has lost takes no contacts: one touching the finish in the step the winner
// did must not make the winner lose.
void Bot::OnContactEnter(Collider& other) {
    // A contact arriving during a pause is dropped, not kept for later.
    if (const Singleton* game = Singleton::Instance.get(); game && game->gamePaused) return;
    if (dead) return;
    SceneNode& volume = other.Node();
    const std::string& name = volume.Name();
    for (const ContactKind& kind : ContactTable()) {
        if (!Contains(name, kind.word)) continue;
        (this->*kind.enter)(volume);
        return;
    }
}

// NO_LANE lies below NO_LANE_BELOW, so HasLaneTarget turns false and the next section's start
// volume is accepted again.
void Bot::BackToRace() {
    state = "race";
    bridgePosition = NO_LANE;
}

void Bot::WindOff() {
    RacerEffects::HideWind(windEffect.get());
}

void Bot::EndOfLaneSection() {
    SetAnimationState("Run");
    BackToRace();
    PlayWindEffect();
    CloudsEffects(false);
}

void Bot::EnterBridge(SceneNode& v) {
    const std::string& name = v.Name();
    if (Contains(name, "Start")) {
        // A lane already taken, even a gate lane, keeps the rival from being pulled over to
        // another bridge.
        if (HasLaneTarget()) return;
        bridgePosition = v.Position().x;
        Bridge();
        WindOff();
    } else if (Contains(name, "End")) {
        EndOfLaneSection();
    }
}

// A rival with a fly part flies over keeping its line; one without walks onto the bridge.
void Bot::Bridge() {
    // Both ways over take walkSpeed from flyVal, so the fly power counts for a walking rival too;
    // the fly flag decides just the state, animation and clouds.
    walkSpeed = flyVal;
    if (fly) {
        SetAnimationState("Fly");
        CloudsEffects(true);
    } else {
        state = "walk";
        SetAnimationState("Walk");
    }
}

void Bot::EnterMonkeyBars(SceneNode& v) {
    const std::string& name = v.Name();
    if (Contains(name, "Start")) {
        // A gate lane may be replaced here, since it was meant for a wall or hacking spot; a lane
        // from another section is kept.
        if (HasLaneTarget() && !Contains(state, "gate")) return;
        bridgePosition = v.Position().x;
        state = "walk";
        walkSpeed = climbVal;
        SetAnimationState("Hang");
        WindOff();
    } else if (Contains(name, "End")) {
        EndOfLaneSection();
    }
}

// Sets neither walkSpeed nor the wind, so its end has no wind to bring back and does not go
// through EndOfLaneSection.
void Bot::EnterHurdle(SceneNode& v) {
    const std::string& name = v.Name();
    if (Contains(name, "Start")) {
        if (HasLaneTarget() && !Contains(state, "gate")) return;
        bridgePosition = v.Position().x;
        state = "walk";
        SetAnimationState("Jump");
    } else if (Contains(name, "End")) {
        SetAnimationState("Run");
        BackToRace();
    }
}

// Climbing leaves state and lane target as they are, so its end has no need of BackToRace.
// EnterPool works the same way.
void Bot::EnterClimb(SceneNode& v) {
    const std::string& name = v.Name();
    if (Contains(name, "Start")) {
        SetAnimationState("Climb");
        WindOff();
        CloudsEffects(true);
    } else if (Contains(name, "End")) {
        CloudsEffects(false);
        SetAnimationState("Run");
        PlayWindEffect();
    }
}

void Bot::EnterPool(SceneNode& v) {
    const std::string& name = v.Name();
    if (Contains(name, "Start")) {
        SetAnimationState("Swim");
        WindOff();
    } else if (Contains(name, "End")) {
        SetAnimationState("Run");
        PlayWindEffect();
    }
}

void Bot::EnterWall(SceneNode& v) {
    curentWall = v.GetComponentInChildren<Wall>(true);
    StartTask(Punch(&v));
    WindOff();
}

void Bot::EnterFinish(SceneNode&) {
    // Must come before BotsLose: it sets finished_, which makes GameOver return early for the
    // winner.
    Finished();
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->GameOver();
    BotsLose(this);
    WindOff();
}

void Bot::EnterMove(SceneNode& v) {
    if (HasLaneTarget()) return;
    state = "walk";
    bridgePosition = v.Position().x;
}

void Bot::EnterResetM(SceneNode&) {
    state = "race";
}

void Bot::EnterHackingSpot(SceneNode& v) {
    const std::string& name = v.Name();
    if (Contains(name, "Start")) {
        if (HasLaneTarget()) return;
        Hacking* spot = v.GetComponentInParent<Hacking>();
        if (!spot) return;  // a start volume outside any spot leads nowhere
        // A negative result, meaning no usable digit in the name, becomes a preference for place
        // 0.
        const int preferred = std::max(FirstWordIn(name, {"0", "1", "2"}), 0);
        const int p = spot->GetAvailablePlace(preferred);
        SceneNode* lane = p >= 0 ? spot->places[std::size_t(p)].get() : spot->sideObject.get();
        state = "gate";
        // Without a side lane the rival keeps its own line.
        bridgePosition = lane ? lane->Position().x : Node().Position().x;
    } else if ((Contains(name, "Reset") || Contains(name, "End")) && !Contains(state, "walk")) {
        // A rival that has meanwhile gone into a walk lane keeps it, because clearing the target
        // here would pull it out of that section.
        BackToRace();
    }
}

void Bot::EnterChair(SceneNode& v) {
    SetAnimationState("Sit");
    // Switched off so that this chair volume gives no further contacts.
    if (BoxCollider* box = v.GetComponent<BoxCollider>()) box->SetEnabled(false);
    SceneNode* place = v.Parent();
    // The hacking spot is two levels above the volume: volume, place, spot.
    if (SceneNode* spot = place ? place->Parent() : nullptr) StartTask(Hack(spot));
}

// The rival takes a lane of the wall's row for itself.
void Bot::EnterBotPos(SceneNode& v) {
    SceneNode* parent = v.Parent();
    Wall* wall = parent ? parent->GetComponent<Wall>() : nullptr;
    if (!wall) return;
    state = "gate";
    bridgePosition = wall->GetAvailablePlace();
}

// Takes a Ref and fetches the node afresh after each wait, as the wall may be gone by then. The
// state test stops a second wall contact from starting a second punch.
FrameTask Bot::Punch(Ref<SceneNode> wall) {
    if (Contains(state, "punch")) co_return;
    bridgePosition = NO_LANE;
    state = "punch";
    SetAnimationState("Punch");
    const int waits = ActionWaits(strongVal);
    for (int i = 0; i < waits; ++i) co_await Wait(ACTION_WAIT);
    if (dead) co_return;  // the rival lost meanwhile: it stays as the loss left it
    // Another racer may have broken the wall during the waits; then the effect and its extra wait
    // are skipped and the rival runs on at once.
    if (SceneNode* w = wall.get(); w && w->ActiveInHierarchy()) {
        if (Wall* broken = w->GetComponent<Wall>()) broken->PlayEffectDestroyed();
        co_await Wait(ACTION_WAIT);
        if (dead) co_return;
    }
    state = "race";
    SetAnimationState("Run");
    if (SceneNode* w = wall.get()) w->SetActive(false);
}

// Built like Punch, but timed by scienceVal. The effect, the animation above it and the spot's own
// animation are each optional.
FrameTask Bot::Hack(Ref<SceneNode> hackingSpot) {
    if (Contains(state, "hack")) co_return;
    bridgePosition = NO_LANE;
    state = "hack";
    const int waits = ActionWaits(scienceVal);
    for (int i = 0; i < waits; ++i) co_await Wait(ACTION_WAIT);
    if (dead) co_return;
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

// Drives flySpeed through a hop of 0.55 seconds: 10 for 0.1 s, 8 for 0.25 s, -8 for 0.2 s, then 0.
// Each early exit sets 0 as well, and the last wait needs no test because 0 follows either way.
FrameTask Bot::JumpEnd() {
    flySpeed = 10.0f;
    co_await Wait(0.1f);
    if (dead) {
        flySpeed = 0.0f;  // a rival that lost does not float off
        co_return;
    }
    SetAnimationState("Run");
    flySpeed = 8.0f;
    co_await Wait(0.25f);
    flySpeed = dead ? 0.0f : -8.0f;
    if (dead) co_return;
    co_await Wait(0.2f);
    flySpeed = 0.0f;
}

void Bot::Finished() {
    finished_ = true;
    SetAnimationState("Celebrate");
}

// A rival that won stays the winner.
void Bot::GameOver() {
    if (finished_) return;
    walkSpeed = 0.0f;
    state = "dead";
    // Ends a running Punch or Hack at its next test and makes OnContactEnter ignore later
    // contacts.
    dead = true;
    SetAnimationState("Cry");
}

}  // namespace mf
