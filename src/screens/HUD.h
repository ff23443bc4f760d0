#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

// The in-level interface and the level flow. Still a stub: it keeps the interface state and
// answers the race's calls; the screens, counters, tutorials and timed sequences are missing.
class HUD : public Component {
    MF_COMPONENT(HUD)
public:
    static inline Ref<HUD> Instance;

    std::string state = "Menu";  // "Menu", "IG", "Finish", "GameOver"

    // What the stub was asked, in order ("UpdateCoins", "ShowGetUI GetCar", ...), and the last
    // progress value: all the stub keeps of the calls that will draw something.
    std::vector<std::string> calls;
    float lastProgress = 0.0f;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnDestroy() override;

    void UpdateProgress(float val);
    void HideProgress();
    void UpdateCoins();
    // The player lost: once per level, the game pauses.
    void GameOver();
    void ShowBaseTutorial();
    void HideHomeTutorial();
    // Diamonds from a person in the base: added and saved.
    void ShowDiamondReward(int amount);
    // The base visit ends: no more bricks are laid.
    void OnDoneButtonPressed();
    void ShowGetUI(std::string mode);
};

}  // namespace mf
