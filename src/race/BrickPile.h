#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

class ParticleEffect;
class TextLabel3D;

// The pile of bricks in the home base that offers extra bricks for a rewarded video. At its
// start it draws how many bricks it gives (10, 15, ..., 50), shows that on its label and in
// the HUD's offer, and stays only in four levels out of ten; big piles sparkle. The base
// moves it to one of the places of its environment. One per level scene at most.
class BrickPile : public Component {
    MF_COMPONENT(BrickPile)
public:
    static inline Ref<BrickPile> Instance;  // the brick pile of the current level scene

    static constexpr int REWARD_STEPS = 8;  // counts 10 + 5 × (0 … 8)
    static constexpr int REWARD_STEP = 5;
    static constexpr int REWARD_MIN = 10;
    static constexpr int SHOW_DRAW_MAX = 10;              // a draw of 1 … 10,
    static constexpr int HIDE_DRAW_MAX = 6;               // of which 1 … 6 hide the pile
    static constexpr int EFFECT_MIN_COUNT = 40;           // piles this big show the effect
    static constexpr int ENVIRONMENTS = 6;                // place sets, base upgrade levels 0 … 5
    static inline const std::string LABEL_PREFIX = "拿";  // "take"

    Ref<TextLabel3D> text;
    std::vector<Ref<SceneNode>> positionsEnv0;
    std::vector<Ref<SceneNode>> positionsEnv1;
    std::vector<Ref<SceneNode>> positionsEnv2;
    std::vector<Ref<SceneNode>> positionsEnv3;
    std::vector<Ref<SceneNode>> positionsEnv4;
    std::vector<Ref<SceneNode>> positionsEnv5;
    Ref<ParticleEffect> effect;
    int brickRewardCount = REWARD_MIN;

    static void Describe(FieldList& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The label reads "拿" followed by `count`.
    void SetBrickCount(int count);
    // Moves the pile to a place of environment `env` (0 … 5) drawn at random, taking its
    // position and rotation. Other environments, and one without places, leave it standing.
    void SetPosition(int env);

    // The places of environment `env`, or null outside 0 … 5.
    const std::vector<Ref<SceneNode>>* Places(int env) const;
};

}  // namespace mf
