#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/DateTime.h"
#include "platform/core/Component.h"

namespace mf {

class SpriteRenderer;
class TextLabel3D;

// A person in the base who gives bricks or diamonds; after each claim the same reward returns
// once its cooldown has passed. The moment it may be collected again is kept, as a UTC date, in
// the game manager's `peopleRewardDates` under the person's index, so the cooldown runs on
// across levels and restarts.
//
// Order of things: the person reads its index from its name and hides itself at creation; when
// its attraction shows it again (AliveObject.MakeAlive), Start shows either the reward
// sign with an off-screen arrow (ready) or the timer sign with a countdown (waiting). The
// racer's claim volume under a reward sign calls SetNewTime. Hidden and shown again (the base
// goes away and comes back), the person resumes whichever it was, as its tasks stopped.
class PeopleController : public Component {
    MF_COMPONENT(PeopleController)
public:
    // Person indices, and with them the arrows and the reward dates, run 0 to 24.
    static constexpr int PERSON_INDEX_MAX = 24;
    // The countdown's text and arc are renewed this often (seconds of game time).
    static constexpr float COUNTDOWN_STEP = 1.0f;
    // The timer's arc for a full cooldown, in degrees.
    static constexpr int ARC_FULL = 360;
    static constexpr const char* REWARD_DIAMOND = "diamond";
    static constexpr const char* ARC_PROPERTY = "_Arc1";
    static constexpr const char* ANIMATION_FLAGS[] = {"excited", "danceHipHop", "danceRumba",
                                                      "jump"};

    bool excited = false;
    bool danceHipHop = false;
    bool danceRumba = false;
    bool jump = false;
    Ref<TextLabel3D> bricksCount;    // its parent is the brick reward sign
    Ref<TextLabel3D> diamondsCount;  // its parent is the diamond reward sign
    Ref<TextLabel3D> time;           // the countdown; its parent is the timer sign
    Ref<SceneNode> rotObject;        // faces the camera; the off-screen arrow points at it
    std::string reward = "brick";    // "brick" or "diamond"; anything else counts as bricks
    int rewardCount = 0;
    std::chrono::minutes cooldown{0};  // cooldownHours h + cooldownMinutes min, set at start
    int cooldownHours = 0;
    int cooldownMinutes = 30;
    Ref<SpriteRenderer> timer;  // its material's "_Arc1" holds the remaining share in degrees
    // The rotObject of every person of the scene, turned to the camera by the base. The game
    // manager empties it each time it opens a level.
    static inline std::vector<Ref<SceneNode>> rotObjects;
    int personIndex = 0;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // The reward was collected: it returns after the cooldown.
    void SetNewTime();
    int GetPersonIndex() const { return personIndex; }

    // The ready look: the reward's sign, its count and the off-screen arrow.
    void ShowGetReward();
    // The waiting look: the timer sign and its countdown.
    void ShowTimeRemain();

    // The largest number from 24 down to 1 whose decimal text `name` contains, else 0
    // ("Person12" is 12, not 1 or 2).
    static int PersonIndexFromName(std::string_view name);
    // The countdown's text for a positive `remaining`: hours (days left out), minutes and
    // seconds as plain whole numbers ("0:29:5").
    static std::string CountdownText(std::int64_t remainingTicks);
    // The timer's arc: the share of the cooldown still to wait, by whole minutes, in degrees.
    static int ArcDegrees(std::int64_t remainingTicks, int hours, int minutes);
    // The cooldown in ticks, never beyond what a date can hold.
    static std::int64_t CooldownTicks(std::chrono::minutes cooldown);

    // The moment from which this person's reward may be collected. A date more than one
    // cooldown ahead (the clock was set back) counts as now plus one cooldown; the game
    // manager's list takes that date and is saved.
    DateTime RewardDate();
    // True while the reward may be collected (its date not later than now).
    bool RewardReady();

private:
    FrameTask MoveArrow();
    FrameTask TimeCounter();
    void ShowSigns(bool brick, bool diamond, bool waiting);
    void SetArc(int degrees);
    void ShowArrowImage(bool shown);

    bool startedUp_ = false;
    TaskHandle arrowTask_;
    TaskHandle countdownTask_;
};

}  // namespace mf
