#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

class PartProperties;

// The assembly screen's controller. Still a stub: the worn parts (which outlive levels), the
// nodes the HUD switches, the strip's mode, the part lists the rivals draw from and the
// hand-over to the countdown; the strips, exchanges and set-up are missing.
class PartsPick : public Component {
    MF_COMPONENT(PartsPick)
public:
    // The character's start animation before the countdown.
    static constexpr float PICKED_ANIMATION_TIME = 2.0f;
    static constexpr int HEADS_COUNT = 8;
    static constexpr int BODIES_COUNT = 9;
    static constexpr int HANDS_COUNT = 7;
    static constexpr int LEGS_COUNT = 7;

    bool transforming = false;
    // The worn records of the slots as far as power sums go; none when the level gives none.
    Ref<PartProperties> propertiesHead;
    Ref<PartProperties> propertiesBody;
    Ref<PartProperties> propertiesHand;
    Ref<PartProperties> propertiesLeg;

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
    // Missing: the exchanges of a tapped part.
    bool TryMoveHead(int index);
    bool TryMoveBody(int index);
    bool TryMoveHands(int index);
    bool TryMoveLegs(int index);
    void SetPropertiesHead(PartProperties* newProperties);
    void SetPropertiesBody(PartProperties* newProperties);
    void SetPropertiesHand(PartProperties* newProperties);
    void SetPropertiesLeg(PartProperties* newProperties);
    // The end of the assembly: the character is handed to the countdown.
    void OnGameStarted();

private:
    FrameTask WaitForPickedAnimationFinish();
};

}  // namespace mf
