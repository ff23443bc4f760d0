#include "race/MainCharacter.h"

#include "platform/core/SceneNode.h"
#include "platform/physics/Collider.h"

namespace mf {

void MainCharacter::Awake() {}
void MainCharacter::Start() {}
void MainCharacter::Update() {}
void MainCharacter::OnContactEnter(Collider&) {}
void MainCharacter::OnContactExit(Collider&) {}
void MainCharacter::OnDestroy() {}
void MainCharacter::PickState() {}
void MainCharacter::BaseMove() {}
void MainCharacter::BaseIdle() {}
void MainCharacter::ResetOnce() {}
void MainCharacter::RaceStarted() {}
void MainCharacter::ShowCharacter() {}
void MainCharacter::SetCharacterParts() {}
void MainCharacter::SetAnimationState(const std::string&) {}
void MainCharacter::PlayWindEffect() {}
void MainCharacter::CloudsEffects(bool) {}
void MainCharacter::GameOver() {}
void MainCharacter::ShowPortal() {}
void MainCharacter::HidePortal() {}
SceneNode* MainCharacter::GetCurrentPortal() const {
    return currentPortal.get();
}
void MainCharacter::ShowExtraPickedBricks() {}
void MainCharacter::ShowExtraPickedBricks25() {}
void MainCharacter::OnExtraBricksClaimed(int) {}
void MainCharacter::ShowPickedBricks() {}
void MainCharacter::HideBrick() {}

}  // namespace mf
