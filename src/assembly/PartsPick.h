#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

// The assembly screen's controller. Still a stub: the worn parts (which outlive levels), the
// nodes the HUD switches, the strip's mode, the part lists the rivals draw from and the
// hand-over to the countdown; the strips, exchanges and set-up are missing.
class PartsPick : public Component {
    MF_COMPONENT(PartsPick)
public:
    // The character's start animation before the countdown.
    static constexpr float PICKED_ANIMATION_TIME = 2.0f;

    Ref<SceneNode> moveObject;
    Ref<SceneNode> scrollObject;
    Ref<SceneNode> previewFrame;
    // The part nodes of each slot, by part number; each carries its PartProperties below it.
    std::vector<Ref<SceneNode>> heads;
    std::vector<Ref<SceneNode>> bodies;
    std::vector<Ref<SceneNode>> hands;
    std::vector<Ref<SceneNode>> legs;
    // Levels on which rivals wear no part that adds speed.
    std::vector<int> noSpeedLevels;
    // The part number worn in each slot: 0 head, 1 body, 2 hands, 3 legs. Never reset, not saved.
    static inline std::array<int, 4> pickedParts{0, 0, 0, 0};
    static inline std::string mode = "common";  // the strip on show: "common" or "epic"
    static inline Ref<PartsPick> Instance;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnDestroy() override;

    // Lays out both strips.
    void Init();
    void ShowCommon();
    void ShowEpic();
    // The end of the assembly: the character is handed to the countdown.
    void OnGameStarted();
    // Chooses and puts on the best available parts for the powers the level uses.
    void AutoEquip();

private:
    FrameTask WaitForPickedAnimationFinish();
};

}  // namespace mf
