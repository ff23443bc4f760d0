// Part unlocks and the reward bar's hand-over of the play button: a completed house unlocks a
// store part and shows the part-unlocked panel; the reward bar decides when the play button
// of the level-complete screen comes back, and with which caption.

#include "screens/HUD.h"

#include "base/PlayerBase.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/MainCharacter.h"

namespace mf {

void HUD::TryUnlockPart(int index) {
    // A pin wired to no store part unlocks nothing (and names no new part).
    if (index < 0 || index >= STORE_PARTS) return;
    Singleton* game = Singleton::Instance.get();
    if (!game) return;
    game->storePartsOwned.Set(index, true);
    game->newStorePart = index;
    ShowPartUnlocked(index);
    game->SaveGame();
}

void HUD::ShowPartUnlocked(int index) {
    if (SceneNode* panel = partUnlocked.get()) {
        panel->SetActive(true);
        if (Animation* a = panel->GetComponent<Animation>()) a->Play();
    }
    if (Image* picture = unlockedPartImage.get())
        picture->sprite = Resources::Sprite("UI/part" + std::to_string(index));
    if (Singleton* game = Singleton::Instance.get()) {
        if (!game->newParts) game->newParts.emplace();
        game->newParts->push_back(index);
    }
}

void HUD::OnClaimButtonPressed() {
    if (SceneNode* panel = partUnlocked.get()) panel->SetActive(false);
    PlayerBase* base = PlayerBase::Instance.get();
    if (base) base->EnableAddbrick();
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->state = "base";
    if (base) base->TryShowUpgradeUI();
}

void HUD::ShowNewEpicPart() {
    if (Image* badge = newEpicPart.get()) badge->Node().SetActive(true);
}

void HUD::CallShowGetReward() {
    StartTask(ShowGetReward());
}

FrameTask HUD::ShowGetReward() {
    ShowButton("TapToPlayButton", false);
    ShowButton("CloseRewardButton", false);
    if (Singleton* game = Singleton::Instance.get()) {
        game->showPacket = true;
        game->SaveGame();
    }
    co_await Wait(GET_REWARD_WAIT);
    ShowButton("TapToPlayButton", true);
    if (Text* t = Label("TapToPlayText")) {
        t->text = "打开";
        t->fontSize = OPEN_CAPTION_FONT_SIZE;
    }
}

void HUD::CallShowPercent() {
    StartTask(ShowGetPercent());
}

FrameTask HUD::ShowGetPercent() {
    if (Text* t = Label("TapToPlayText")) {
        if (SceneNode* holder = t->Node().Parent()) holder->SetActive(false);
    }
    co_await Wait(PERCENT_WAIT);
    ShowButton("TapToPlayButton", true);
}

void HUD::UpdateRewardText() {
    ShowButton("CloseRewardButton", false);
}

void HUD::OnCloseRewardPressed() {
    StartOpenLevel();
}

}  // namespace mf
