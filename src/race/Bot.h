#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

class Wall;

// A rival racer. For now only what the player's racer and the level flow call: the rivals'
// list and their group operations. The racing rival (parts, powers, movement, contacts)
// comes with the assembly work.
class Bot : public Component {
    MF_COMPONENT(Bot)
public:
    static inline std::vector<Ref<Bot>> Instances;

    Ref<SceneNode> mesh;
    Ref<Wall> curentWall;
    std::string state = "pick";

    static void Describe(FieldList& f);
    void Awake() override;
    void OnDestroy() override;

    static void ShowBots();
    static void OnRaceStarted();
    static void BotsLose();
    static void BotsLose(Bot* winner);
    static void DisableBots();

    void ShowCharacter();
    void RaceStarted();
    void GameOver();
};

}  // namespace mf
