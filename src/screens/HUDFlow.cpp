// The level flow of the HUD: tap to play, the countdown, level progress, level complete, game
// over and the reopening of the level scene.

#include "screens/HUD.h"

#include "assembly/PartsPick.h"
#include "base/PlayerBase.h"
#include "game/Singleton.h"
#include "platform/anim/Animation.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Camera.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/services/ServiceHub.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/Bot.h"
#include "race/Joystick.h"
#include "race/MainCharacter.h"
#include "screens/GetWindow.h"
#include "screens/Reward.h"
#include "ads/IronsourceAdvertisementSystem.h"

namespace mf {
namespace {

// Accepts null, so callers can pass the get() of a scene reference that was left empty.
void Show(SceneNode* node, bool shown) {
    if (node) node->SetActive(shown);
}

void PlayDefault(SceneNode* node) {
    if (!node) return;
    if (Animation* a = node->GetComponent<Animation>()) a->Play();
}

std::string LevelName(int level) {
    return "Level" + std::to_string(level);
}

AnalyticsService& Analytics() {
    return ServiceHub::Current().Analytics();
}

}  // namespace

// One button serves as start, next level and retry, and the state string decides which. In "IG"
// neither branch matches, so a tap during a race does nothing.
void HUD::OnTapToPlayPressed() {
    if (state == "Menu")
        StartTask(StartGame());
    else if (state == "GameOver" || state == "Finish")
        StartOpenLevel();
}

// A refusal by CanStart leaves the state at "Menu", so the next tap tries again. Once accepted,
// the state becomes "IG" before the wait, and a further tap no longer matches the start branch.
FrameTask HUD::StartGame() {
    if (!CanStart()) co_return;
    state = "IG";
    ShowButton("TapToPlayButton", false);
    ShowPowerIcons(false);
    Show(raritySlider.get(), false);
    Show(propertiesObj.get(), false);
    if (GetWindow* w = warning.get()) w->Node().SetActive(false);
    HidePickTutorial();
    if (PartsPick* parts = PartsPick::Instance.get()) parts->OnGameStarted();
    Singleton* game = Singleton::Instance.get();
    if (game && game->currentLevel == 1)
        if (Button* play = RegisteredButton("TapToPlayButton"))
            if (auto* hint = play->Node().FindInChildrenWithWord<Animation>("Tutorial", true))
                hint->Node().SetActive(false);
    // The task is suspended here and other code runs meanwhile, so the game pointer is fetched
    // again afterwards instead of being reused.
    co_await Wait(0.0f);
    game = Singleton::Instance.get();
    if (!game) co_return;
    game->gamePaused = false;
    Bot::ShowBots();
    Analytics().NewProgressionEvent(ProgressionStatus::Start, LevelName(game->currentLevel));
    SendDesignEvent(1);
    if (IronsourceAdvertisementSystem* ads = game->adManager.get()) ads->UpdateInterTimerValue();
}

void HUD::OnCharacterPicked() {
    StartTask(Countdown());
}

// The digits take one second each, so the racer is released 3 seconds in, together with the last
// caption. That caption stays for one more second, and the coin counter appears at 4 seconds. The
// label is looked up again after each wait because it may have gone in between.
FrameTask HUD::Countdown() {
    ShowProgressBar(true);
    ShowLabel("Countdown", true);
    Text* label = Label("Countdown");
    for (const char* step : {"3", "2", "1"}) {
        if (label) label->text = step;
        co_await Wait(1.0f);
        label = Label("Countdown");
    }
    if (label) label->text = "冲鸭!";
    if (MainCharacter* racer = MainCharacter::Instance.get()) racer->RaceStarted();
    co_await Wait(1.0f);
    ShowLabel("Countdown", false);
    ShowLabelParent("MoneyText", true);
}

void HUD::UpdateProgress(float val) {
    Image* fill = progress.get();
    if (!fill) return;
    // The test reads the fill stored by the previous call, not the new value. With a stored 0.97,
    // a call with 0.98 stores 0.98; the call after that finds 0.98, above the latch, and stores
    // 1.0 even if it brings 0.5.
    fill->fillAmount = fill->fillAmount < PROGRESS_LATCH ? val : 1.0f;
    // The flag is lowered with the first fill above one half, so later updates do not send the
    // halfway event again.
    if (fill->fillAmount > 0.5f && progressEvent) {
        progressEvent = false;
        SendDesignEvent(2);
    }
}

void HUD::HideProgress() {
    ShowProgressBar(false);
    SendDesignEvent(3);
}

// A repeated press stops early inside LevelFinished, while the steps around it run again; they set
// fixed values, so repeating them changes nothing further.
void HUD::OnDoneButtonPressed() {
    MainCharacter* racer = MainCharacter::Instance.get();
    if (racer) racer->SetAnimationState("Celebrate");
    LevelFinished();
    if (racer) racer->state = "";
    if (Joystick* stick = Joystick::Instance.get()) stick->Node().SetActive(false);
    ShowButton("DoneButton", false);
    if (PlayerBase* base = PlayerBase::Instance.get()) base->canAddBrick = false;
}

void HUD::LevelFinished() {
    // The first call wins: a second one would raise the level number twice and send the completion
    // events again. Finishing level 4 reports "Level4" and saves 5.
    if (state == "Finish") return;
    state = "Finish";
    Singleton* game = Singleton::Instance.get();
    if (!game) return;
    game->gamePaused = true;
    // The events name the level just played; the number goes up after them.
    Analytics().NewProgressionEvent(ProgressionStatus::Complete, LevelName(game->currentLevel));
    SendDesignEvent(4);
    game->currentLevel += 1;
    game->SaveGame();
    StartTask(EndLevelUI());
}

FrameTask HUD::EndLevelUI() {
    Show(levelFinished.get(), true);
    PlayDefault(levelFinished.get());
    if (Camera* camera = Camera::Main())
        if (auto* effect = camera->Node().GetComponentInChildren<ParticleEffect>()) effect->Play();
    if (Singleton* game = Singleton::Instance.get()) game->canShowReward = true;
    ShowLabelParent("MoneyText", false);
    ShowLabelParent("DiamondsText", false);
    co_await Wait(1.0f);
    ShowProgressBar(false);
    co_await Wait(0.0f);
    SetCaption("下一关");
    Singleton* game = Singleton::Instance.get();
    Reward* bar = reward ? reward->GetComponent<Reward>() : nullptr;
    // The flag set at the start of this task is read again after the waits. With a reward index of
    // 0 or more and a Reward component present, the reward bar takes over and the play button
    // stays hidden here. Otherwise the button appears at once, and an interstitial is requested
    // unless ads are disabled.
    if (game && game->canShowReward && game->GetRewardIndex() >= 0 && bar) {
        reward->SetActive(true);
        bar->ShowReward();
    } else {
        ShowButton("TapToPlayButton", true);
        if (game && !game->disableAds) game->showInterstitial = true;
    }
}

// Unlike LevelFinished, this neither raises currentLevel nor saves, so the failed level stays the
// current one for the retry.
void HUD::GameOver() {
    if (state == "GameOver") return;
    state = "GameOver";
    Singleton* game = Singleton::Instance.get();
    if (!game) return;
    game->gamePaused = true;
    Analytics().NewProgressionEvent(ProgressionStatus::Fail, LevelName(game->currentLevel));
    StartTask(GameOverUI());
}

FrameTask HUD::GameOverUI() {
    Show(gameOver.get(), true);
    PlayDefault(gameOver.get());
    ShowLabelParent("MoneyText", false);
    co_await Wait(1.0f);
    ShowProgressBar(false);
    SetCaption("TRY AGAIN");
    ShowButton("TapToPlayButton", true);
}

void HUD::OnClosePacketPressed() {
    // The flags are set and saved before the reopening is requested, so they are already in place
    // when OpenLevel runs after the transition.
    if (Singleton* game = Singleton::Instance.get()) {
        game->showPacket = false;
        game->showInterstitial = true;
        game->skipPack = true;
        game->SaveGame();
    }
    StartOpenLevel();
}

void HUD::StartOpenLevel() {
    // One opening per HUD: a second press, or a press meeting a timed call, would load the
    // scene twice (and the reward bar's opening would follow a level already opened).
    if (openingLevel_) return;
    // OpenLevel does not lower this flag again, so further requests to this HUD are ignored even
    // after the wait is over.
    openingLevel_ = true;
    StartTask(OpenLevel());
}

// The play button is locked first; that call also outdates any retry still pending from an earlier
// one. The wait gives the closing animation its second before the scene is replaced. Without a
// transition node the level still opens, after the same wait.
FrameTask HUD::OpenLevel() {
    SetPlayButtonInteractivity(false, true);
    Show(transition.get(), true);
    if (transition)
        if (Animation* a = transition->GetComponent<Animation>()) a->Play("EndTransition");
    co_await Wait(TRANSITION_TIME);
    if (Singleton* game = Singleton::Instance.get()) game->OpenLevel();
}

}  // namespace mf
