#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

class Image;
class Sprite;
class Text;

// The reward-progress panel of the level-complete screen: a bar that fills towards the next
// locked packet, a third (`Singleton::nextUnlock`) per level, faster in the first levels. A
// full bar unlocks the packet and the next level opens with it.
class Reward : public Component {
    MF_COMPONENT(Reward)
public:
    static constexpr float PERCENT_TIME = 1.0f;
    static constexpr float OPEN_LEVEL_WAIT = 2.0f;
    // Above this the bar's last text reads "100%".
    static constexpr float FULL = 0.99f;

    Ref<Image> progressFill;  // its parent's image is the bar's background
    Ref<Image> rewardImage;
    std::vector<std::shared_ptr<Sprite>> rewardImages;       // by packet index
    std::vector<std::shared_ptr<Sprite>> fillOutlineImages;  // by packet index
    std::vector<std::shared_ptr<Sprite>> bgOutlineImages;    // by packet index
    Ref<Text> percentText;
    Ref<SceneNode> rewardUnlocked;
    std::int32_t rewardIndex = 0;

    static inline Ref<Reward> Instance;

    static void Describe(FieldList& f);
    void Awake() override;
    void OnDestroy() override;

    // The progress of the level just completed.
    void ShowReward();
    // Two more thirds (the scene data may bind it to a button).
    void RewardedPercent();
    void SetRewardSprite(int loadIndex);
    void StartPercentAnimation(float start, float end);
    void ShowRewardUnlocked();

    // The bar's text for a fill: the whole percent, rounded up or cut off.
    static std::string PercentRoundedUp(float value);
    static std::string PercentTruncated(float value);

private:
    // The packet being earned is unlocked; the next level opens with it.
    void EarnPacket();
    FrameTask PercentAnimation(float start, float end);
    FrameTask OpenLevelAfterTwoSeconds();
};

}  // namespace mf
