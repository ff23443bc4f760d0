/*
 * Moves the packet bar on after a level and decides what follows. ShowReward adds one step to the
 * saved count `nextUnlock`, RewardedPercent adds two, and both animate the bar from the old fill
 * to the new one. A full bar goes through EarnPacket, which marks the packet, resets the count and
 * lets the HUD bring the play button back. Short of full, ShowReward leaves the next step to the
 * HUD, while RewardedPercent opens the level itself after a wait.
 */
#include "screens/Reward.h"

#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/looks/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/HUD.h"

#include <algorithm>
#include <cmath>

namespace mf {
namespace {

// Gives null for an index outside the list, which callers take as "keep the present sprite".
std::shared_ptr<Sprite> At(const std::vector<std::shared_ptr<Sprite>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[std::size_t(index)] : nullptr;
}

// How the bar moves in the first levels, by the number of the level about to be played.
struct FirstLevelStep {
    int currentLevel;
    float start, end;
    // The count stored after the level, set apart from the fill shown: level 2 ends at half a bar
    // but stores 2.
    int nextUnlock;
};
constexpr FirstLevelStep FIRST_LEVELS[] = {
    {2, 0.0f, 1.0f, 3},  // level 1 done: the first packet at once
    {3, 0.0f, 0.5f, 2},  // level 2 done: half way
    {4, 0.5f, 1.0f, 3},  // level 3 done: the second packet
};

}  // namespace

void Reward::Describe(FieldList& f) {
    f.Field("progressFill", &Reward::progressFill)
        .Field("rewardImage", &Reward::rewardImage)
        .Field("rewardImages", &Reward::rewardImages)
        .Field("fillOutlineImages", &Reward::fillOutlineImages)
        .Field("bgOutlineImages", &Reward::bgOutlineImages)
        .Field("percentText", &Reward::percentText)
        .Field("rewardUnlocked", &Reward::rewardUnlocked)
        .Field("rewardIndex", &Reward::rewardIndex);
    f.Method("ShowReward", &Reward::ShowReward).Method("RewardedPercent", &Reward::RewardedPercent);
}

void Reward::Awake() {
    Instance = this;
}

void Reward::OnDestroy() {
    // Cleared only by the panel that holds it, so a late destruction does not wipe out a newer
    // panel's registration.
    if (Instance.get() == this) Instance = nullptr;
}

void Reward::ShowReward() {
    Singleton* game = Singleton::Instance.get();
    if (!game) return;
    // With no packet to work towards the bar is skipped and the count stays as it was.
    if (!game->canShowReward || game->GetRewardIndex() == -1) {
        game->OpenLevel();
        return;
    }
    if (SceneNode* banner = rewardUnlocked.get()) banner->SetActive(false);
    if (Animation* a = Node().GetComponent<Animation>()) a->Play();
    // Kept in the field because EarnPacket reads it later, also when it is reached through
    // RewardedPercent; ShowReward has to run first.
    rewardIndex = game->GetRewardIndex();
    SetRewardSprite(rewardIndex);

    game->nextUnlock += 1;
    const FirstLevelStep* first = nullptr;
    for (const FirstLevelStep& step : FIRST_LEVELS)
        if (step.currentLevel == game->currentLevel) first = &step;
    if (first) {
        StartPercentAnimation(first->start, first->end);
        // Replaces the increment made above, so in the first levels the table alone sets the
        // count.
        game->nextUnlock = first->nextUnlock;
    } else {
        // The count is already raised here: a stored 1 has become 2, and the bar runs from 1/3 to
        // 2/3.
        StartPercentAnimation(float(game->nextUnlock - 1) / 3.0f, float(game->nextUnlock) / 3.0f);
    }

    // A stored count above a full bar (a damaged save) still earns the packet.
    if (game->nextUnlock >= Singleton::NEXT_UNLOCK_MAX) {
        EarnPacket();
    } else {
        if (HUD* hud = HUD::Instance.get()) hud->CallShowPercent();
        if (!game->disableAds) game->showInterstitial = true;
    }
    game->SaveGame();
}

// Both callers have checked the Singleton and started the bar before this. The bar holds its start
// and end by value, so resetting the count does not stop it from filling up.
void Reward::EarnPacket() {
    Singleton* game = Singleton::Instance.get();
    if (HUD* hud = HUD::Instance.get()) hud->CallShowGetReward();
    game->nextUnlock = 0;
    game->packetsUnlocked.Set(rewardIndex, true);
    game->SaveGame();
    ShowRewardUnlocked();
}

void Reward::RewardedPercent() {
    Singleton* game = Singleton::Instance.get();
    if (!game) return;
    // Clamped before the addition so the bar starts from a valid fill. From 0 the count becomes 2
    // and the bar runs from empty to 2/3.
    const int before = std::clamp(game->nextUnlock, 0, Singleton::NEXT_UNLOCK_MAX);
    game->nextUnlock = std::clamp(before + 2, 0, Singleton::NEXT_UNLOCK_MAX);
    StartPercentAnimation(float(before) / 3.0f, float(game->nextUnlock) / 3.0f);
    if (game->nextUnlock >= Singleton::NEXT_UNLOCK_MAX) {
        EarnPacket();
    } else {
        if (HUD* hud = HUD::Instance.get()) hud->UpdateRewardText();
        // Must come after StartPercentAnimation, whose StopAllTasks would otherwise cancel this
        // wait.
        StartTask(OpenLevelAfterTwoSeconds());
    }
    game->SaveGame();
}

void Reward::SetRewardSprite(int loadIndex) {
    if (Image* fill = progressFill.get()) {
        if (auto s = At(fillOutlineImages, loadIndex)) fill->sprite = s;
        if (SceneNode* bar = fill->Node().Parent())
            if (Image* back = bar->GetComponent<Image>())
                if (auto s = At(bgOutlineImages, loadIndex)) back->sprite = s;
    }
    if (Image* picture = rewardImage.get())
        if (auto s = At(rewardImages, loadIndex)) picture->sprite = s;
}

// A fill of 1/3 reads "34%".
std::string Reward::PercentRoundedUp(float value) {
    return std::to_string(static_cast<int>(std::ceil(value * 100.0f))) + "%";
}

// A fill of 1/3 reads "33%".
std::string Reward::PercentTruncated(float value) {
    return std::to_string(static_cast<int>(value * 100.0f)) + "%";
}

void Reward::StartPercentAnimation(float start, float end) {
    // A bar is never more than full nor less than empty, whatever a save held.
    start = std::clamp(start, 0.0f, 1.0f);
    end = std::clamp(end, 0.0f, 1.0f);
    if (Image* fill = progressFill.get()) fill->fillAmount = start;
    if (Text* t = percentText.get()) t->text = PercentTruncated(start);
    // Ends an earlier animation, so that two tasks never write to the same bar, and with it a
    // pending OpenLevelAfterTwoSeconds.
    StopAllTasks();
    StartTask(PercentAnimation(start, end));
}

// Moves the fill linearly over PERCENT_TIME: from 0 to 0.5, half the time gives 0.25 and "25%".
FrameTask Reward::PercentAnimation(float start, float end) {
    for (float elapsed = 0.0f; elapsed < PERCENT_TIME; elapsed += Time::deltaTime) {
        const float k = std::clamp(elapsed / PERCENT_TIME, 0.0f, 1.0f);
        const float value = start + (end - start) * k;
        // Looked up again each frame, since the widgets may go away while the task waits.
        Image* fill = progressFill.get();
        Text* t = percentText.get();
        if (fill && t) {
            fill->fillAmount = value;
            t->text = PercentRoundedUp(value);
        }
        co_await NextFrame();
    }
    // The loop ends without drawing the full time's value, so the exact end is set here.
    if (Image* fill = progressFill.get()) fill->fillAmount = end;
    if (Text* t = percentText.get()) t->text = end > FULL ? "100%" : PercentRoundedUp(end);
}

void Reward::ShowRewardUnlocked() {
    if (SceneNode* banner = rewardUnlocked.get()) {
        banner->SetActive(true);
        if (Animation* a = banner->GetComponent<Animation>()) a->Play();
    }
    if (HUD* hud = HUD::Instance.get()) hud->UpdateRewardText();
}

FrameTask Reward::OpenLevelAfterTwoSeconds() {
    co_await Wait(OPEN_LEVEL_WAIT);
    // The flag is cleared before OpenLevel, undoing what ShowReward may have set for this level.
    if (Singleton* game = Singleton::Instance.get()) {
        game->showInterstitial = false;
        game->OpenLevel();
    }
}

}  // namespace mf
