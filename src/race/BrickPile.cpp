/*
 * Draws the size of a brick offer when a level starts, shows it on the label and the HUD, and
 * decides whether the pile appears. Other code then reads the drawn count through `Instance` when
 * it grants the bricks, and SetPosition can move the pile at another time.
 */
#include "race/BrickPile.h"

#include "platform/core/Application.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/TextLabel3D.h"
#include "screens/HUD.h"

namespace mf {

void BrickPile::Describe(FieldList& f) {
    f.Field("text", &BrickPile::text)
        .Field("positionsEnv0", &BrickPile::positionsEnv0)
        .Field("positionsEnv1", &BrickPile::positionsEnv1)
        .Field("positionsEnv2", &BrickPile::positionsEnv2)
        .Field("positionsEnv3", &BrickPile::positionsEnv3)
        .Field("positionsEnv4", &BrickPile::positionsEnv4)
        .Field("positionsEnv5", &BrickPile::positionsEnv5)
        .Field("effect", &BrickPile::effect)
        .Field("brickRewardCount", &BrickPile::brickRewardCount);
}

void BrickPile::Awake() {
    Instance = this;
    brickRewardCount = REWARD_MIN;
}

// In Start, not Awake: the HUD of the scene may attach after the pile, and it is told the
// count. Hiding the pile is the last thing done here.
void BrickPile::Start() {
    // A draw of 3 gives 5 × 3 + 10 = 25 bricks; draws 6, 7 and 8 give 40, 45 and 50, which reach
    // the effect.
    brickRewardCount = REWARD_STEP * Random::RangeInclusive(0, REWARD_STEPS) + REWARD_MIN;
    SetBrickCount(brickRewardCount);
    if (HUD::Instance) HUD::Instance->SetGetBricksCount(brickRewardCount);
    const bool hidden = Random::RangeInclusive(1, SHOW_DRAW_MAX) <= HIDE_DRAW_MAX;
    if (brickRewardCount >= EFFECT_MIN_COUNT && effect) {
        effect->Node().SetActive(true);
        effect->Play();
    }
    if (hidden) Node().SetActive(false);
}

void BrickPile::OnDestroy() {
    // A newer pile may have registered itself already; its reference must survive this one's end.
    if (Instance.get() == this) Instance = nullptr;
}

void BrickPile::SetBrickCount(int count) {
    if (text) text->text = LABEL_PREFIX + std::to_string(count);
}

const std::vector<Ref<SceneNode>>* BrickPile::Places(int env) const {
    switch (env) {
        case 0:
            return &positionsEnv0;
        case 1:
            return &positionsEnv1;
        case 2:
            return &positionsEnv2;
        case 3:
            return &positionsEnv3;
        case 4:
            return &positionsEnv4;
        case 5:
            return &positionsEnv5;
        default:
            return nullptr;
    }
}

void BrickPile::SetPosition(int env) {
    const std::vector<Ref<SceneNode>>* places = Places(env);
    // This also keeps the draw below from getting the range 0 … -1.
    if (!places || places->empty()) return;
    // Both ends can be drawn, hence the size less one: three places draw 0, 1 or 2.
    const SceneNode* place =
        (*places)[std::size_t(Random::RangeInclusive(0, int(places->size()) - 1))].get();
    if (!place) return;
    Node().SetPosition(place->Position());
    Node().SetRotation(place->Rotation());
}

}  // namespace mf
