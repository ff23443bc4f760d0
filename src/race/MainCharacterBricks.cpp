#include "race/MainCharacter.h"

#include <algorithm>

#include "base/PlayerBase.h"
#include "game/Singleton.h"
#include "platform/anim/Motion.h"
#include "platform/core/SceneNode.h"
#include "race/BrickPile.h"
#include "screens/HUD.h"

namespace mf {

namespace {

constexpr float GROW_TIME = 0.15f;
const glm::vec3 GRANT_SCALE{50.0f, 50.0f, 50.0f};  // a stack brick's scale in the level data
constexpr int GRANT_25 = 25;

int Coins() {
    const Singleton* game = Singleton::Instance.get();
    return game ? game->coins : 0;
}

}  // namespace

void MainCharacter::ShowPickedBricks() {
    StartTask(StackDisplay());
}

void MainCharacter::ShowExtraPickedBricks() {
    StartTask(PileGrant());
    if (PlayerBase* base = PlayerBase::Instance.get()) base->canAddBrick = true;
}

void MainCharacter::ShowExtraPickedBricks25() {
    StartTask(BrickGrant(GRANT_25, false));
    if (PlayerBase* base = PlayerBase::Instance.get()) base->canAddBrick = true;
}

void MainCharacter::OnExtraBricksClaimed(int val) {
    StartTask(BrickGrant(val, true));
}

void MainCharacter::HideBrick() {
    StartTask(ShrinkBrick());
}

// The carried bricks pop up one after another, each to its own scale; then every brick's place
// is recorded for the grants.
FrameTask MainCharacter::StackDisplay() {
    for (int i = 0; i < Coins() && i < int(collectibleBricks.size()); ++i) {
        Ref<SceneNode> brick = collectibleBricks[std::size_t(i)];
        SceneNode* node = brick.get();
        if (!node) continue;
        const glm::vec3 scale = node->LocalScale();
        node->SetLocalScale(glm::vec3(0.0f));
        node->SetActive(true);
        co_await Motion::ScaleTo(brick, scale, GROW_TIME);
    }
    for (const Ref<SceneNode>& brick : collectibleBricks)
        brickStartPositions.push_back(brick ? brick->LocalPosition() : glm::vec3(0.0f));
}

FrameTask MainCharacter::BrickGrant(int amount, bool reward) {
    Singleton* game = Singleton::Instance.get();
    if (!game) co_return;
    const int first = game->coins;
    game->coins = Singleton::CurrencyInRange(game->coins + std::max(amount, 0));
    if (HUD* hud = HUD::Instance.get()) hud->UpdateCoins();
    PlayerBase* base = PlayerBase::Instance.get();
    if (base) base->EnableAddbrick();
    if (!reward && base) StartBuildSequence(HOUSE, base->currentHouse);
    co_await GrowBricksFrom(first);
}

FrameTask MainCharacter::PileGrant() {
    Singleton* game = Singleton::Instance.get();
    if (!game) co_return;
    const int first = game->coins;
    // The pile's offer volume lies under the pile; with no pile in the level there is nothing
    // to grant.
    const BrickPile* pile = BrickPile::Instance.get();
    game->coins = Singleton::CurrencyInRange(game->coins + (pile ? std::max(pile->brickRewardCount, 0) : 0));
    if (HUD* hud = HUD::Instance.get()) hud->UpdateCoins();
    co_await GrowBricksFrom(first);
}

// A grant before the stack was first shown has no recorded places: those bricks stay at
// their own local positions.
FrameTask MainCharacter::GrowBricksFrom(int first) {
    for (int i = std::max(first, 0); i < Coins() && i < int(collectibleBricks.size()); ++i) {
        Ref<SceneNode> brick = collectibleBricks[std::size_t(i)];
        SceneNode* node = brick.get();
        if (!node) continue;
        if (i < int(brickStartPositions.size()))
            node->SetLocalPosition(brickStartPositions[std::size_t(i)]);
        node->SetLocalScale(glm::vec3(0.0f));
        node->SetActive(true);
        co_await Motion::ScaleTo(brick, GRANT_SCALE, GROW_TIME);
    }
}

// With `coins` already lowered by a placed brick, brick `coins` is the one just above those
// still carried.
FrameTask MainCharacter::ShrinkBrick() {
    const int i = Coins();
    if (i < 0 || i >= int(collectibleBricks.size())) co_return;
    Ref<SceneNode> brick = collectibleBricks[std::size_t(i)];
    if (!brick) co_return;
    co_await Motion::ScaleTo(brick, glm::vec3(0.0f), GROW_TIME);
    if (SceneNode* node = brick.get()) node->SetActive(false);
}

}  // namespace mf
