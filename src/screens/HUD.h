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
// HUDPowers.cpp: the power bars and the start warning; HUDOffers.cpp: the offers and rewarded
// actions; HUDUnlocks.cpp: part unlocks and the reward bar; HUDFields.cpp: its description.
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

    // Power bars and the start warning (HUDPowers.cpp; the rest at the end of the class).
    bool CanStart();
    void PreparePowersUI();
    void SetPowersVisibility();

    // Offers, rewards and part unlocks: declared with the rest of their Parts at the end of
    // the class (HUDOffers.cpp, HUDUnlocks.cpp).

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

    // === Power bars and the start warning (HUDPowers.cpp) =============================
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

    // === Offers and rewarded actions (HUDOffers.cpp) ========================================
public:
    // Every diamond offer costs this many diamonds.
    static constexpr int DIAMOND_PRICE = 10;

    // The racer has stood in an offer zone of the base: "GetBricks", "GetPets", "GetPetsPool"
    // or "GetCar" opens that window; the racer stands still in any case.
    void ShowGetUI(std::string mode);
    // Rewarded offers: each records what is pending (`adRewardedState`, `adRewardedIndex`)
    // and asks for a video; nothing is granted until the video is reported watched.
    void OnGetBricksPressed();
    void OnGetBricks25Pressed();
    void OnGetCarPressed(int index);
    void OnGetPetPressed(int index);
    void OnGetPetPoolPressed(int index);
    void OnGetPacketPressed();
    // A watched video grants what is pending, once: the record is cleared with the grant, so
    // a late or repeated report grants nothing.
    void OnRewardedAdSuccess();
    // Diamond offers: 10 diamonds, and nothing at all with fewer.
    void OnGetCarDiamondsPressed(int index);
    void OnGetPetDiamondsPressed(int index);
    void OnGetPetPoolDiamondsPressed(int index);
    // The ad-loading window's retry runs the offer `state` again; its close changes nothing.
    void CallRwButton(std::string state);
    void RwFailed(std::string state);
    // The city upgrade: the racer stands, the window opens; its free get button upgrades.
    void ShowBaseUpgradeUI();
    void OnUnlockBasePressed();
    // Free reward windows (bound by the scene data only).
    void DiamondReward();
    void ShowBrickReward(int val);
    void OnGetDiamondPressed();
    void OnGetBricksRewardPressed();
    // A person's diamonds: credited and saved at once, then flown to the counter.
    void ShowDiamondReward(int val);
    // The brick pile chose how many bricks it gives: the offer's label shows "x" and the count.
    void SetGetBricksCount(int val);

    // One rewarded offer: its state and its three analytics events (the suffix follows them).
    struct RewardedOffer {
        const char* state;
        const char* attempt;
        const char* show;
        const char* failure;
    };
    void RunRewardedOffer(const RewardedOffer& offer, const std::string& suffix);

private:
    // Takes DIAMOND_PRICE diamonds if the player has them.
    bool PayDiamonds();
    FrameTask BaseUnlocked();

    // === Part unlocks and reward progress (HUDUnlocks.cpp) ==================================
public:
    // Seconds before the play button comes back on the level-complete screen.
    static constexpr float GET_REWARD_WAIT = 2.0f;
    static constexpr float PERCENT_WAIT = 1.0f;
    static constexpr int OPEN_CAPTION_FONT_SIZE = 20;
    static constexpr int STORE_PARTS = 6;

    // A completed house's pin unlocks store part `index` (0 to 5; any other unlocks nothing).
    void TryUnlockPart(int index);
    void ShowPartUnlocked(int index);
    void OnClaimButtonPressed();
    // The notice of a newly won epic part.
    void ShowNewEpicPart();
    // The reward bar's hand-over of the play button.
    void CallShowPercent();
    void CallShowGetReward();
    void UpdateRewardText();
    void OnCloseRewardPressed();

private:
    FrameTask ShowGetReward();
    FrameTask ShowGetPercent();
    // The wheel's opening; a new opening replaces one still running.
    TaskHandle showWheelTask_;
};

}  // namespace mf
