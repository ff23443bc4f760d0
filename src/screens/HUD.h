#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"

namespace mf {

class Button;
class GetWindow;
class Image;
class LuckyWheel;
class PickWindow;
class Sprite;
class Text;

// The in-level interface and the owner of the level flow: registers the scene's buttons and
// labels by node name, binds the buttons to their handlers, keeps the interface state ("Menu",
// "IG", "Finish", "GameOver") and runs the timed sequences that start a race, end it and
// reopen the level. HUD.cpp: creation, set-up, registration, counters, buttons and the calls
// of the base; HUDFlow.cpp: the level flow; HUDTutorials.cpp: tutorials and the packet phase;
// HUDFields.cpp: its description.
class HUD : public Component {
    MF_COMPONENT(HUD)
public:
    static constexpr float TRANSITION_TIME = 1.0f;
    static constexpr float PLAY_BUTTON_RETRY = 0.1f;
    // Once the bar has reached this fill it stays full.
    static constexpr float PROGRESS_LATCH = 0.975f;
    static constexpr int CAPTION_FONT_SIZE = 16;
    static constexpr float PACKET_FIELD_OF_VIEW = 105.0f;
    static constexpr int POWERS = 6;

    std::optional<std::map<std::string, Ref<Button>>> buttonDict;  // none before set-up
    std::map<std::string, Ref<Text>> textDict;
    Ref<Image> progress;
    Ref<SceneNode> homeTutorial;
    Ref<SceneNode> pickTutorial;
    Ref<SceneNode> levelFinished;
    Ref<SceneNode> gameOver;
    Ref<SceneNode> reward;
    Ref<SceneNode> home;
    Ref<SceneNode> partUnlocked;
    Ref<SceneNode> luckyWheel;
    Ref<SceneNode> packTutorial;
    Ref<Image> newEpicPart;
    std::array<Ref<Image>, POWERS> obstacleIcons;
    std::array<Ref<Image>, POWERS> obstaclePickedIcons;
    std::array<Ref<Image>, POWERS> obstacleLowIcons;
    Ref<SceneNode> propertiesObj;
    std::array<Ref<Image>, POWERS> properties;
    std::array<Ref<Image>, POWERS> propertiesGreen;
    std::array<Ref<Image>, POWERS> propertiesRed;
    Ref<SceneNode> pick;
    Ref<PickWindow> animals;
    Ref<PickWindow> animalsPool;
    Ref<GetWindow> getBricks;
    Ref<GetWindow> getBricks25;
    Ref<GetWindow> getCar;
    Ref<GetWindow> cityUpgrade;
    Ref<GetWindow> diamondReward;
    Ref<GetWindow> brickReward;
    Ref<SceneNode> transition;
    Ref<GetWindow> warning;
    static inline bool abShowWarning = true;
    std::shared_ptr<Sprite> greenButton;
    std::shared_ptr<Sprite> greyButton;
    std::string adRewardedState;
    std::int32_t adRewardedIndex = -1;
    std::array<float, POWERS> propertyValuesReal{0.33f, 0.33f, 0.33f, 0.33f, 0.33f, 0.33f};
    std::array<float, POWERS> propertyValuesGreen{0.33f, 0.33f, 0.33f, 0.33f, 0.33f, 0.33f};
    std::array<float, POWERS> previousValues{};
    glm::vec4 blueColor{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec4 redColor{1.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 transparentColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::string state = "Menu";
    bool askedOnStart = false;
    bool progressEvent = true;
    Ref<SceneNode> raritySlider;
    Ref<Image> unlockedPartImage;
    Ref<Text> getBricksCount;

    static inline Ref<HUD> Instance;

    static void Describe(FieldList& f);
    // Creation: registers the labels. Set-up (Start): registers and binds the buttons and
    // prepares the level's opening.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Level flow (HUDFlow.cpp).
    void OnTapToPlayPressed();
    void OnCharacterPicked();
    void UpdateProgress(float val);
    void HideProgress();
    void LevelFinished();
    void GameOver();
    void OnDoneButtonPressed();
    void OnClosePacketPressed();

    // Counters and buttons.
    void UpdateCoins();
    void SetPlayButtonInteractivity(bool val, bool rarity);
    void SetDoneButtonInteractability(bool val);
    void OnCloseButtonPressed();
    void OnCommonPartsPressed();
    void OnEpicPartsPressed();
    void ShowPartSlider();
    // The lucky wheel (HUDWheel.cpp): opened by a tap on the special head, spun once paid for
    // by a video ("GetSpin") or 10 diamonds, closed 2 seconds after it stops on its prize.
    void CallShowLuckyWheel();
    void OnGetSpinPressed();
    void OnGetSpinDiamondsPressed();
    // The paid spin: the spin buttons are locked for the rest of the level.
    void SpinLuckyWheel();
    // The wheel stopped on store part `rewardIndex`: it is offered to try for this level.
    void OnWheelTurned(int rewardIndex);
    // The diamond counter (the parent of "DiamondsText"), shown and hidden whole.
    void ShowDiamondCounter(bool shown);

    // Tutorials and the packet phase (HUDTutorials.cpp).
    void HidePickTutorial();
    void HidePackTutorial();
    void ShowBaseTutorial();
    void HideHomeTutorial();
    void ShowDoneTutorial();
    void OnStrongBodyPickedStart(SceneNode* strongBody, SceneNode* sportLegs);
    void OnStrongBodyPickedEnd(SceneNode* strongBody, SceneNode* sportLegs);
    void OnSportLegsPickedStart(SceneNode* strongBody, SceneNode* sportLegs);
    void OnSportLegsPickedEnd(SceneNode* strongBody, SceneNode* sportLegs);
    void PackPicked();
    void HideText(const std::string& textName);
    void HideOpenPakcetText();
    void ShowPartsPickUI();

    // Power bars and the start warning.
    bool CanStart();
    // A worn part changed power `index` (0 speed ... 5 science) by `newValue`.
    void CallUpdateProperties(int index, float newValue);
    void PreparePowersUI();
    void SetPowersVisibility();
    // The preview bar of power `index` (0 speed … 5 science) for a power value of `newValue`.
    void CallUpdatePreviewProperties(int index, float newValue);
    // The screen point of the HUD's icon of a power ("run", "swim", "climb", "fly", "strong",
    // "smart"); the zero vector for any other name.
    glm::vec3 GetPowerIconPosition(const std::string& powerName) const;

    // Offers and rewards of the base.
    void ShowGetUI(std::string mode);
    void ShowDiamondReward(int amount);
    void OnRewardedAdSuccess();
    // The ad-loading window's retry, with a video available: the offer `state` runs again.
    void CallRwButton(std::string state);
    // The ad-loading window was closed: the offer is dropped.
    void RwFailed(std::string state);
    void OnClaimButtonPressed();
    void OnGetPacketPressed();
    // The notice of a newly won epic part.
    void ShowNewEpicPart();
    // The brick pile chose how many bricks it gives: the offer's label shows "x" and the count.
    void SetGetBricksCount(int val);

    // The registered label or button of that name, or null.
    Text* Label(const std::string& name) const;
    Button* RegisteredButton(const std::string& name) const;

private:
    void RegisterLabels();
    void RegisterButtons();
    void BeginWithPacket();
    void BeginWithAssembly();
    void ShowLabel(const std::string& name, bool shown);
    void ShowButton(const std::string& name, bool shown);
    // The node that holds a label whole (the coin counter is the parent of "MoneyText").
    void ShowLabelParent(const std::string& name, bool shown);
    void ShowProgressBar(bool shown);
    void ShowPowerIcons(bool shown);
    void SetCaption(const std::string& text);
    void SendDesignEvent(int step);
    // Level 1 tutorial: one part picked, the other maybe not yet.
    void PartPickedStart(SceneNode* picked, SceneNode* other);
    void PartPickedEnd(SceneNode* picked, SceneNode* other);

    FrameTask PlayPickTutorial();
    FrameTask StartGame();
    FrameTask Countdown();
    FrameTask EndLevelUI();
    FrameTask GameOverUI();
    FrameTask OpenLevel();
    FrameTask RetryPlayButton(bool val, bool rarity, std::uint64_t version);
    FrameTask ShowLuckyWheel();
    FrameTask HideWheel();
    LuckyWheel* Wheel() const;
    void StartOpenLevel();

    // Each call of SetPlayButtonInteractivity counts; a retry applies only if no call came
    // after the one it retries.
    std::uint64_t playButtonVersion_ = 0;
    bool openingLevel_ = false;
    // The wheel's opening; a new opening replaces one still running.
    TaskHandle showWheelTask_;
};

}  // namespace mf
