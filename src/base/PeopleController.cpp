#include "base/PeopleController.h"

#include <algorithm>
#include <cmath>

#include "game/Singleton.h"
#include "platform/anim/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Material.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/ui/Image.h"
#include "race/Arrows.h"

namespace mf {
namespace {

constexpr std::int64_t TICKS_PER_MINUTE = 60 * DateTime::TICKS_PER_SECOND;

DateTime UtcNow() {
    return DateTime::FromUnixUtc(Clock::UtcNow());
}

// `date` moved by `ticks`, kept inside the range a date can hold.
DateTime Later(DateTime date, std::int64_t ticks) {
    const std::int64_t room = DateTime::MAX_TICKS - date.ticks;
    return {ticks >= room ? DateTime::MAX_TICKS : date.ticks + ticks, DateTimeKind::Utc};
}

void SetShown(TextLabel3D* label, bool shown) {
    if (!label) return;
    if (SceneNode* sign = label->Node().Parent()) sign->SetActive(shown);
}

}  // namespace

void PeopleController::Describe(FieldList& f) {
    f.Field("excited", &PeopleController::excited)
        .Field("danceHipHop", &PeopleController::danceHipHop)
        .Field("danceRumba", &PeopleController::danceRumba)
        .Field("jump", &PeopleController::jump)
        .Field("bricksCount", &PeopleController::bricksCount)
        .Field("diamondsCount", &PeopleController::diamondsCount)
        .Field("time", &PeopleController::time)
        .Field("rotObject", &PeopleController::rotObject)
        .Field("reward", &PeopleController::reward)
        .Field("rewardCount", &PeopleController::rewardCount)
        .Field("cooldownHours", &PeopleController::cooldownHours)
        .Field("cooldownMinutes", &PeopleController::cooldownMinutes)
        .Field("timer", &PeopleController::timer);
    f.Method("SetNewTime", &PeopleController::SetNewTime);
}

// People are active in the scene data and wait hidden until their attraction shows them. The
// index is known from here on: the base hides the person's arrow by it as it shows the person,
// before the person's Start.
void PeopleController::Awake() {
    personIndex = PersonIndexFromName(Node().Name());
    Node().SetActive(false);
}

// Shown again after the person's tasks stopped with a hidden base: whichever look it had is
// started again, countdown or arrow included.
void PeopleController::OnEnable() {
    if (!startedUp_) return;
    if (RewardReady())
        ShowGetReward();
    else
        ShowTimeRemain();
}

void PeopleController::Start() {
    cooldown = std::chrono::hours(cooldownHours) + std::chrono::minutes(cooldownMinutes);
    startedUp_ = true;
    // Earlier than now: a date equal to now shows the timer, which turns ready at its first
    // tick.
    if (RewardDate().ticks < UtcNow().ticks)
        ShowGetReward();
    else
        ShowTimeRemain();

    if (Animator* animator = Node().GetComponentInChildren<Animator>(true)) {
        const bool flags[] = {excited, danceHipHop, danceRumba, jump};
        for (std::size_t i = 0; i < std::size(flags); ++i)
            if (flags[i]) animator->SetBool(ANIMATION_FLAGS[i], true);
    }
    rotObjects.push_back(rotObject);
    if (Arrows* arrows = Arrows::Instance.get()) {
        if (reward == REWARD_DIAMOND)
            arrows->SetPurpleColor(personIndex);
        else
            arrows->SetBlueColor(personIndex);
    }
}

int PeopleController::PersonIndexFromName(std::string_view name) {
    for (int i = PERSON_INDEX_MAX; i >= 1; --i)
        if (Contains(name, std::to_string(i))) return i;
    return 0;
}

std::int64_t PeopleController::CooldownTicks(std::chrono::minutes cooldown) {
    const std::int64_t minutes = cooldown.count();
    if (minutes <= 0) return 0;
    if (minutes >= DateTime::MAX_TICKS / TICKS_PER_MINUTE) return DateTime::MAX_TICKS;
    return minutes * TICKS_PER_MINUTE;
}

DateTime PeopleController::RewardDate() {
    Singleton* game = Singleton::Instance.get();
    // Without a game manager, or with a list too short for the index, nothing is kept and the
    // reward counts as ready.
    if (!game || personIndex < 0 || personIndex >= game->peopleRewardDates.Count())
        return DateTime::Min();
    const DateTime stored = game->peopleRewardDates[personIndex];
    const DateTime now = UtcNow();
    const DateTime latest = Later(now, CooldownTicks(cooldown));
    if (stored.ticks <= latest.ticks) return stored;
    // Saved at once: a restart must not read the far date again and start one more cooldown
    // from then, which restarts a cooldown apart would do for ever.
    game->peopleRewardDates.Set(personIndex, latest);
    game->SaveGame();
    return latest;
}

bool PeopleController::RewardReady() {
    return RewardDate().ticks <= UtcNow().ticks;
}

void PeopleController::SetNewTime() {
    if (Singleton* game = Singleton::Instance.get()) {
        if (personIndex >= 0 && personIndex < game->peopleRewardDates.Count())
            game->peopleRewardDates.Set(personIndex, Later(UtcNow(), CooldownTicks(cooldown)));
        game->SaveGame();
    }
    ShowTimeRemain();
}

void PeopleController::ShowSigns(bool brick, bool diamond, bool waiting) {
    SetShown(bricksCount.get(), brick);
    SetShown(diamondsCount.get(), diamond);
    SetShown(time.get(), waiting);
}

void PeopleController::ShowArrowImage(bool shown) {
    Arrows* arrows = Arrows::Instance.get();
    if (!arrows || personIndex < 0 || std::size_t(personIndex) >= arrows->arrows.size()) return;
    if (Image* arrow = arrows->arrows[std::size_t(personIndex)].get())
        arrow->Node().SetActive(shown);
}

void PeopleController::SetArc(int degrees) {
    SpriteRenderer* renderer = timer.get();
    if (!renderer) return;
    if (std::shared_ptr<Material> material = renderer->OwnMaterial())
        material->SetInt(ARC_PROPERTY, degrees);
}

void PeopleController::ShowGetReward() {
    StopTask(countdownTask_);
    StopTask(arrowTask_);
    Arrows* arrows = Arrows::Instance.get();
    const std::string count = std::to_string(rewardCount);
    if (reward == REWARD_DIAMOND) {
        ShowSigns(false, true, false);
        if (TextLabel3D* label = diamondsCount.get()) label->text = count;
        if (arrows) arrows->SetPurpleColor(personIndex);
    } else {
        ShowSigns(true, false, false);
        if (TextLabel3D* label = bricksCount.get()) label->text = count;
        if (arrows) arrows->SetBlueColor(personIndex);
    }
    // The arrow is shown first and then placed, so that a person on the screen never shows
    // its arrow for a frame.
    ShowArrowImage(true);
    if (Node().ActiveInHierarchy()) arrowTask_ = StartTask(MoveArrow());
}

void PeopleController::ShowTimeRemain() {
    StopTask(arrowTask_);
    StopTask(countdownTask_);
    ShowSigns(false, false, true);
    ShowArrowImage(false);
    if (Node().ActiveInHierarchy()) countdownTask_ = StartTask(TimeCounter());
}

FrameTask PeopleController::MoveArrow() {
    while (RewardReady()) {
        if (Arrows* arrows = Arrows::Instance.get()) {
            const SceneNode* target = rotObject ? rotObject.get() : &Node();
            arrows->UpdateArrowPositions(target->Position(), personIndex);
        }
        co_await NextFrame();
    }
    // A claim switches to the timer itself; this is the clock set back before the date while
    // the reward showed. The person then waits, as it would after a restart, rather than show
    // a reward sign without its arrow. This task ends here.
    ShowTimeRemain();
}

FrameTask PeopleController::TimeCounter() {
    for (;;) {
        const DateTime date = RewardDate();
        const std::int64_t remaining = date.ticks - UtcNow().ticks;
        if (remaining <= 0) {
            if (TextLabel3D* label = time.get()) label->text = "0:00:00";
            SetArc(0);
            ShowGetReward();
            co_return;
        }
        if (TextLabel3D* label = time.get()) label->text = CountdownText(remaining);
        if (cooldown.count() > 0) SetArc(ArcDegrees(remaining, cooldownHours, cooldownMinutes));
        co_await Wait(COUNTDOWN_STEP);
    }
}

std::string PeopleController::CountdownText(std::int64_t remainingTicks) {
    const std::int64_t seconds =
        std::max<std::int64_t>(0, remainingTicks) / DateTime::TICKS_PER_SECOND;
    return std::to_string(seconds / 3600 % 24) + ":" + std::to_string(seconds / 60 % 60) + ":" +
           std::to_string(seconds % 60);
}

int PeopleController::ArcDegrees(std::int64_t remainingTicks, int hours, int minutes) {
    const double whole = double(hours) * 60.0 + double(minutes);
    if (whole <= 0.0) return 0;
    const std::int64_t seconds =
        std::max<std::int64_t>(0, remainingTicks) / DateTime::TICKS_PER_SECOND;
    const double left = double(seconds / 3600 % 24) * 60.0 + double(seconds / 60 % 60);
    return int(std::floor(double(ARC_FULL) * std::clamp(left / whole, 0.0, 1.0)));
}

}  // namespace mf
