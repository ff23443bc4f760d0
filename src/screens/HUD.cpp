#include "screens/HUD.h"

#include "base/PlayerBase.h"
#include "game/Singleton.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"

// Missing: the screens, counters, tutorials and the level flow's timed sequences.

namespace mf {

void HUD::Describe(FieldList& f) {
    f.Field("state", &HUD::state);
    f.Method("OnDoneButtonPressed", &HUD::OnDoneButtonPressed);
}

void HUD::Awake() {
    Instance = this;
}

void HUD::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void HUD::UpdateProgress(float val) {
    lastProgress = val;
}

void HUD::HideProgress() {
    calls.push_back("HideProgress");
}

void HUD::UpdateCoins() {
    calls.push_back("UpdateCoins");
}

void HUD::GameOver() {
    if (state == "GameOver") return;
    state = "GameOver";
    if (Singleton* game = Singleton::Instance.get()) game->gamePaused = true;
    calls.push_back("GameOver");
}

void HUD::ShowBaseTutorial() {
    calls.push_back("ShowBaseTutorial");
}

void HUD::HideHomeTutorial() {
    calls.push_back("HideHomeTutorial");
}

void HUD::ShowDiamondReward(int amount) {
    calls.push_back("ShowDiamondReward " + std::to_string(amount));
    Singleton* game = Singleton::Instance.get();
    if (!game || amount <= 0) return;
    game->diamonds = Singleton::CurrencyInRange(game->diamonds + amount);
    game->SaveGame();
}

void HUD::OnDoneButtonPressed() {
    calls.push_back("OnDoneButtonPressed");
    if (PlayerBase* base = PlayerBase::Instance.get()) base->canAddBrick = false;
}

void HUD::ShowGetUI(std::string mode) {
    calls.push_back("ShowGetUI " + mode);
}

}  // namespace mf
