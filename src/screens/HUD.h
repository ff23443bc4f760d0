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
class PickWindow;
class Sprite;
class Text;

// The in-level interface and the owner of the level flow: registers the scene's buttons and
// labels by node name, binds the buttons to their handlers, keeps the interface state ("Menu",
// "IG", "Finish", "GameOver") and runs the timed sequences that start a race, end it and
// reopen the level. HUD.cpp: creation, set-up, registration, counters, buttons and the calls
// of the base; HUDFlow.cpp: the level flow; HUDTutorials.cpp: tutorials and the packet phase;
// HUDPowers.cpp: the power bars and the start warning; HUDFields.cpp: its description.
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
    // The lucky wheel, opened by a tap on the special head.
    void CallShowLuckyWheel();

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

    // Power bars and the start warning (HUDPowers.cpp; the rest at the end of the class).
    bool CanStart();
    void PreparePowersUI();
    void SetPowersVisibility();

    // Offers and rewards of the base.
    void ShowGetUI(std::string mode);
    void ShowDiamondReward(int amount);
    void OnRewardedAdSuccess();
    void OnClaimButtonPressed();
    // A completed house unlocks store part `index`: owned, remembered as new, shown, saved.
    void TryUnlockPart(int index);
    void ShowPartUnlocked(int index);
    // The racer stands and the city-upgrade window opens.
    void ShowBaseUpgradeUI();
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
    void StartOpenLevel();

    // Each call of SetPlayButtonInteractivity counts; a retry applies only if no call came
    // after the one it retries.
    std::uint64_t playButtonVersion_ = 0;
    bool openingLevel_ = false;

    // === Power bars and the start warning (HUDPowers.cpp) ====================================
public:
    // How long a bar glides to a worn part's value, and the preview bars to a previewed one.
    static constexpr float PROPERTIES_TIME = 0.85f;
    static constexpr float PREVIEW_TIME = 0.2f;
    // A bar shows a power value v as v / 3 + 0.33: a part of 2.01 alone fills it.
    static constexpr float BAR_PER_POWER = 3.0f;
    static constexpr float BAR_START = 0.33f;
    // Below this fill a power is low; from the second it counts as picked.
    static constexpr float LOW_FILL = 0.25f;
    static constexpr float PICKED_FILL = 0.6f;
    // Below this fill a needed power is weak for the start warning.
    static constexpr float WEAK_FILL = 0.5f;
    // The warning's row of icons keeps the shown ones centred: each hidden icon widens both
    // margins by this much.
    static constexpr float WARNING_PADDING = 4.0f;
    static constexpr float WARNING_PADDING_PER_HIDDEN = 12.0f;
    static constexpr float AUTO_EQUIP_WAIT = 1.0f;
    // The warning row's icon of each power, in power order.
    static constexpr const char* WARNING_ICONS[POWERS] = {"ObstacleSpeed",  "ObstacleSwim",
                                                          "ObstacleClimb",  "ObstacleFly",
                                                          "ObstacleStrong", "ObstacleSmart"};

    // A worn part changed power `index` (0 speed ... 5 science) by `newValue`: its bar glides
    // to the new sum.
    void CallUpdateProperties(int index, float newValue);
    // The character would have the power value `newValue` with the part under the preview
    // frame: the preview bar of power `index` glides to it.
    void CallUpdatePreviewProperties(int index, float newValue);
    // The picked and low icons of power `index`, by its bar's fill.
    void UpdatePowersUI(int index);
    // Where a power's picked icon is ("run", "swim", "climb", "fly", "strong", "smart"); the
    // zero vector for any other name.
    glm::vec3 GetPowerIconPosition(const std::string& powerName) const;
    // Fewer than half of the powers the level needs are weak; shows the warning row's icons of
    // the weak ones.
    bool ArePowersInGreen();
    // The warning window's buttons (and any button the scene binds to them).
    void OnAutoEquipButtonPressed();
    void OnWarningStartPressed();
    void UpdateShowWarningParam(bool val);

private:
    FrameTask UpdateProperties(int index, float newValue);
    FrameTask UpdatePreviewProperties(int index, float newValue);
    FrameTask OnAutoEquip();
    // Bar i red when its preview is weaker (the overlay blue), else blue (the overlay clear).
    void ApplyBarColours(int index);
};

}  // namespace mf
