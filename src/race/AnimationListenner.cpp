/*
 * Passes left and right hit events from a model to the wall its parent node is currently at. The
 * parent is taken once in Awake, and the wall is looked up afresh on each hit.
 */
#include "race/AnimationListenner.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "race/Bot.h"
#include "race/MainCharacter.h"
#include "race/Wall.h"

namespace mf {

void AnimationListenner::Describe(FieldList& f) {
    f.Field("listenner", &AnimationListenner::listenner);
    f.Method("HitEffectRight", &AnimationListenner::HitEffectRight)
        .Method("HitEffectLeft", &AnimationListenner::HitEffectLeft);
}

void AnimationListenner::Awake() {
    listenner = Node().Parent();
}

void AnimationListenner::HitEffectRight() {
    HitEffect(true);
}

void AnimationListenner::HitEffectLeft() {
    HitEffect(false);
}

void AnimationListenner::HitEffect(bool right) {
    SceneNode* racer = listenner.get();
    if (!racer) return;
    Wall* wall = nullptr;
    if (Bot* bot = racer->GetComponent<Bot>()) {
        wall = bot->curentWall.get();
    } else if (racer->GetComponent<MainCharacter>()) {
        // The component only identifies the racer as the player; the wall comes from the shared
        // Instance, which may be null.
        if (MainCharacter* player = MainCharacter::Instance.get()) wall = player->curentWall.get();
    }
    if (!wall) return;
    if (right)
        wall->PlayEffectHitR();
    else
        wall->PlayEffectHitL();
}

}  // namespace mf
