#include "screens/HUD.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "assembly/PartsPick.h"
#include "platform/ui/HorizontalLayout.h"
#include "race/RaceTestSupport.h"
#include "screens/GetWindow.h"
#include "screens/HUDTestKit.h"

namespace mf::test {
namespace {

// The bars' start value as the scene shows it: the value of a character without parts.
constexpr float START_FILL = 0.33f;

// A level's HUD with the power bars as a level scene holds them (each bar: the whole bar, its
// back, and the current, preview and overlay fills on the back; a picked icon with its pop
// animation and a low icon per power) and the start warning (a row of the six power icons
// and its three buttons). The HUD starts in the first frame of `Open`.
class HUDPowersTest : public RaceTest {
protected:
    // `used` is the level's need of each power (speed is forced on when the Powers wake, so
    // the flags are set after that).
    void Open(int level,
              std::array<bool, HUD::POWERS> used = {true, true, true, true, true, false}) {
        game->currentLevel = level;
        parts = SceneNode::Create("PartsPick")->AddComponent<PartsPick>();
        BuildLevel();
        scene = hudScene.get();
        powers->usedSpeed = used[0];
        powers->usedSwim = used[1];
        powers->usedClimb = used[2];
        powers->usedFly = used[3];
        powers->usedStrong = used[4];
        powers->usedScience = used[5];
        BuildBars();
        BuildWarning();
        Frame(FRAME);
    }

    void BuildBars() {
        hud->blueColor = BLUE;
        hud->redColor = RED;
        SceneNode* icons = hud->obstacleIcons[0]->Node().Parent();
        for (int i = 0; i < HUD::POWERS; ++i) {
            const std::string n = std::to_string(i);
            SceneNode* back = hud->properties[i]->Node().Parent();
            hud->properties[i]->fillAmount = START_FILL;
            for (auto [field, name] : {std::pair{&hud->propertiesGreen, "Preview"},
                                       std::pair{&hud->propertiesRed, "Overlay"}}) {
                Image* fill = HUDScene::Box(name + n, back, {0, 0}, {0, 0})->AddComponent<Image>();
                fill->fillAmount = START_FILL;
                (*field)[i] = fill;
            }
            SceneNode* picked =
                HUDScene::Box("Picked" + n, icons, {40.0f + 80.0f * float(i), 700}, {40, 40});
            HUDScene::Animated(picked, "Pop");
            hud->obstaclePickedIcons[i] = picked->AddComponent<Image>();
            hud->obstacleLowIcons[i] =
                HUDScene::Box("Low" + n, icons, {0, 0}, {0, 0})->AddComponent<Image>();
        }
    }

    // The warning's buttons sit above the HUD's own, 120×60 pixels each.
    static glm::vec2 WarningButtonAt(const std::string& name) {
        if (name == "WarningGet") return {20, 600};
        if (name == "WarningAutoEquip") return {190, 600};
        return {360, 600};  // "WarningClose"
    }
    void BuildWarning() {
        SceneNode* window = &hud->warning->Node();
        row = HUDScene::Box("IconRow", window, {20, 500}, {500, 60})
                  ->AddComponent<HorizontalLayout>();
        row->padding = {1, 1, 0, 0};
        for (const char* name : HUD::WARNING_ICONS)
            HUDScene::Box(name, &row->Node(), {0, 0}, {60, 60})->AddComponent<Image>();
        // An image of the row that is no power icon is left alone.
        HUDScene::Box("RowBackground", &row->Node(), {0, 0}, {0, 0})->AddComponent<Image>();
        for (auto [field, name] : {std::pair{&hud->warning->getButton, "WarningGet"},
                                   std::pair{&hud->warning->getDiamondButton, "WarningAutoEquip"},
                                   std::pair{&hud->warning->closeButton, "WarningClose"}}) {
            SceneNode* node = HUDScene::Box(name, window, WarningButtonAt(name), {120, 60});
            node->AddComponent<Image>();
            *field = node->AddComponent<Button>();
        }
    }

    // A finger down and up at the middle of a HUD button or of a warning button.
    void Tap(const std::string& button) {
        const bool warningButton = button.rfind("Warning", 0) == 0;
        const glm::vec2 at =
            (warningButton ? WarningButtonAt(button) : HUDScene::ButtonAt(button)) +
            glm::vec2(60, 30);
        Input().PointerDown(0, at);
        Frame(FRAME);
        Input().PointerUp(0, at);
        Frame(FRAME);
    }

    void SetFills(std::array<float, HUD::POWERS> fills) {
        for (int i = 0; i < HUD::POWERS; ++i) hud->properties[i]->fillAmount = fills[i];
    }
    bool WarningShown() const { return hud->warning->Node().ActiveInHierarchy(); }
    std::set<std::string> ShownWarningIcons() const {
        std::set<std::string> shown;
        for (const char* name : HUD::WARNING_ICONS)
            if (scene->Find(name)->ActiveSelf()) shown.insert(name);
        return shown;
    }
    float Fill(int i) const { return hud->properties[i]->fillAmount; }
    bool Popping(int i) const {
        return hud->obstaclePickedIcons[i]->Node().GetComponent<Animation>()->IsPlaying();
    }
    bool PlayInteractable() const { return hud->RegisteredButton("TapToPlayButton")->interactable; }

    static constexpr glm::vec4 BLUE{0.2f, 0.4f, 1.0f, 1.0f};
    static constexpr glm::vec4 RED{1.0f, 0.2f, 0.2f, 1.0f};

    PartsPick* parts = nullptr;
    HUDScene* scene = nullptr;
    HorizontalLayout* row = nullptr;
};

// --- the bars of the worn parts ---------------------------------------------------------------

struct BarCase {
    const char* name;
    std::vector<float> changes;  // sent in one frame, in this order
    float value;                 // the bar's value afterwards, unclamped
    float fill;
};

class HUDBarValues : public HUDPowersTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HUDBarValues, ABarShowsAThirdOfThePowerAboveItsStart) {
    const BarCase& c = GetParam();
    Open(2);
    for (float change : c.changes) hud->CallUpdateProperties(3, change);
    RunFor(1.0);
    EXPECT_NEAR(hud->propertyValuesReal[3], c.value, 1e-5f);
    EXPECT_NEAR(Fill(3), c.fill, 1e-5f);
    for (int other : {0, 1, 2, 4, 5}) EXPECT_FLOAT_EQ(Fill(other), START_FILL) << other;
}

INSTANTIATE_TEST_SUITE_P(
    HUD, HUDBarValues,
    ::testing::Values(BarCase{"APartOfTwoPointZeroOneAloneFillsIt", {2.01f}, 1.0f, 1.0f},
                      BarCase{"NoChangeKeepsTheStart", {0.0f}, 0.33f, 0.33f},
                      BarCase{"AWeakerPartLowersIt", {1.5f, -0.9f}, 0.53f, 0.53f},
                      BarCase{"BelowZeroShowsEmptyAndKeepsTheValue", {-1.5f}, -0.17f, 0.0f},
                      BarCase{"AboveOneShowsFullAndKeepsTheValue", {3.0f}, 1.33f, 1.0f},
                      BarCase{"TwoChangesInOneFrameAddUp", {0.6f, 0.3f}, 0.63f, 0.63f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HUDPowersTest, APowerOutsideTheSixIsIgnored) {
    Open(2);
    hud->CallUpdateProperties(6, 1.0f);
    hud->CallUpdateProperties(-1, 1.0f);
    hud->CallUpdatePreviewProperties(6, 1.0f);
    RunFor(1.0);
    for (int i = 0; i < HUD::POWERS; ++i) {
        EXPECT_FLOAT_EQ(hud->propertyValuesReal[i], 0.33f) << i;
        EXPECT_FLOAT_EQ(Fill(i), START_FILL) << i;
    }
}

TEST_F(HUDPowersTest, ABarGlidesToItsNewFillInOverHalfASecond) {
    Open(2);
    hud->CallUpdateProperties(0, 1.5f);  // 0.33 to 0.83
    EXPECT_FLOAT_EQ(Fill(0), START_FILL);
    Frames(25);  // 25/60 of 0.85 s: about half way
    EXPECT_NEAR(Fill(0), 0.33f + 0.5f * 25.0f / 60.0f / 0.85f, 1e-3f);
    RunFor(0.5);
    EXPECT_NEAR(Fill(0), 0.83f, 1e-5f);
}

// The glide starts from the bar's value, not from its full fill: a bar above 1 stays full
// until its value falls below 1.
TEST_F(HUDPowersTest, ABarAboveOneGlidesDownFromItsValue) {
    Open(2);
    hud->CallUpdateProperties(4, 3.0f);  // 1.33
    RunFor(1.0);
    ASSERT_FLOAT_EQ(Fill(4), 1.0f);
    hud->CallUpdateProperties(4, -1.5f);  // 1.33 to 0.83
    Frames(25);
    EXPECT_FLOAT_EQ(Fill(4), 1.0f) << "the value on the way is still above 1";
    Frames(20);  // 45/60 of 0.85 s: 1.33 - 0.5 * 0.88
    EXPECT_NEAR(Fill(4), 1.33f - 0.5f * 45.0f / 60.0f / 0.85f, 1e-3f);
    RunFor(0.5);
    EXPECT_NEAR(Fill(4), 0.83f, 1e-5f);
}

// Each glide runs from the value it found to its own end; the later one, started while the
// other runs, draws over it and ends last.
TEST_F(HUDPowersTest, OfTwoGlidesTheLaterOneSetsTheFillAndTheValueHoldsBoth) {
    Open(2);
    hud->CallUpdateProperties(1, 1.5f);
    RunFor(0.4);
    EXPECT_LT(Fill(1), 0.6f);
    hud->CallUpdateProperties(1, -1.5f);  // from the value 0.83, back to 0.33
    EXPECT_NEAR(Fill(1), 0.83f, 1e-5f);
    RunFor(0.6);
    EXPECT_NEAR(Fill(1), 0.83f - 0.5f * 0.6f / 0.85f, 0.02f) << "the first one has ended";
    RunFor(0.5);
    EXPECT_NEAR(Fill(1), 0.33f, 1e-5f);
    EXPECT_NEAR(hud->propertyValuesReal[1], 0.33f, 1e-5f);
}

// --- the preview bars -------------------------------------------------------------------------

struct PreviewCase {
    const char* name;
    float power;  // the character's power value with the previewed part
    float value;
    float fill;
};

class HUDPreviewValues : public HUDPowersTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(HUDPreviewValues, ThePreviewShowsThePowerItWouldBe) {
    const PreviewCase& c = GetParam();
    Open(2);
    hud->CallUpdatePreviewProperties(2, c.power);
    RunFor(0.3);
    EXPECT_NEAR(hud->propertyValuesGreen[2], c.value, 1e-5f);
    EXPECT_NEAR(hud->propertiesGreen[2]->fillAmount, c.fill, 1e-5f);
    EXPECT_NEAR(hud->propertiesRed[2]->fillAmount, c.fill, 1e-5f) << "the overlay follows";
    EXPECT_FLOAT_EQ(Fill(2), START_FILL) << "the current bar is left alone";
}

INSTANTIATE_TEST_SUITE_P(
    HUD, HUDPreviewValues,
    ::testing::Values(PreviewCase{"NothingExtraIsTheStart", 0.0f, 0.33f, 0.33f},
                      PreviewCase{"TwoPointZeroOneFillsIt", 2.01f, 1.0f, 1.0f},
                      PreviewCase{"AboveOneShowsFull", 3.0f, 1.33f, 1.0f},
                      PreviewCase{"ANegativeSumShowsEmpty", -1.2f, -0.07f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HUDPowersTest, ThePreviewGlidesInAFifthOfASecond) {
    Open(2);
    hud->CallUpdatePreviewProperties(5, 1.5f);  // 0.33 to 0.83
    Frames(6);                                  // half of 0.2 s
    EXPECT_NEAR(hud->propertiesGreen[5]->fillAmount, 0.58f, 1e-3f);
    EXPECT_NEAR(hud->propertiesRed[5]->fillAmount, 0.58f, 1e-3f);
    Frames(7);
    EXPECT_NEAR(hud->propertiesGreen[5]->fillAmount, 0.83f, 1e-5f);
}

// Red marks what the previewed part would take away: the current bar turns red and the
// overlay, as long as the preview, blue over it.
struct ColourCase {
    const char* name;
    float worn;     // the change the worn parts brought
    float preview;  // the power with the previewed part
    bool weaker;
};

class HUDBarColours : public HUDPowersTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(HUDBarColours, AWeakerPreviewTurnsTheBarRed) {
    const ColourCase& c = GetParam();
    Open(2);
    hud->CallUpdateProperties(0, c.worn);
    RunFor(1.0);
    hud->CallUpdatePreviewProperties(0, c.preview);
    RunFor(0.3);
    const glm::vec4 clear{1, 1, 1, 0};
    EXPECT_EQ(hud->properties[0]->color, c.weaker ? RED : BLUE);
    EXPECT_EQ(hud->propertiesRed[0]->color, c.weaker ? BLUE : clear);
}

INSTANTIATE_TEST_SUITE_P(
    HUD, HUDBarColours,
    ::testing::Values(ColourCase{"AWeakerPreview", 1.5f, 0.5f, true},
                      ColourCase{"AStrongerPreview", 0.3f, 1.5f, false},
                      ColourCase{"AStrongerPreviewOfAFullBar", 3.0f, 2.5f, false},
                      ColourCase{"AnEqualPreview", 1.0f, 1.0f, false},
                      ColourCase{"AnEqualPreviewOfAFullBar", 2.01f, 2.01f, false},
                      ColourCase{"AnEmptyPreviewOfAWornPower", 0.6f, -1.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the picked and low icons -----------------------------------------------------------------

struct IconCase {
    const char* name;
    std::vector<float> changes;  // each glide ends before the next starts
    float picked;                // alpha of the picked icon
    float low;                   // alpha of the low icon
    bool pops;                   // the last change plays the picked icon's animation
};

class HUDPowerIcons : public HUDPowersTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(HUDPowerIcons, TheIconsFollowTheBarAndThePickedOnePopsOnARise) {
    const IconCase& c = GetParam();
    Open(2);
    Animation* pop = hud->obstaclePickedIcons[1]->Node().GetComponent<Animation>();
    for (float change : c.changes) {
        pop->Stop();
        hud->CallUpdateProperties(1, change);
        RunFor(0.9);
    }
    EXPECT_EQ(hud->obstaclePickedIcons[1]->color, glm::vec4(1, 1, 1, c.picked));
    EXPECT_EQ(hud->obstacleLowIcons[1]->color, glm::vec4(1, 1, 1, c.low));
    EXPECT_EQ(Popping(1), c.pops);
    for (int other : {0, 2, 3, 4, 5}) EXPECT_FALSE(Popping(other)) << other;
}

INSTANTIATE_TEST_SUITE_P(
    HUD, HUDPowerIcons,
    ::testing::Values(
        IconCase{"BelowAQuarterIsLow", {-0.5f}, 0, 1, false},                       // 0.16
        IconCase{"AtAQuarterIsNeither", {-0.24f}, 0, 0, false},                     // 0.25
        IconCase{"FromLowToTheMiddlePops", {-0.5f, 0.6f}, 0, 0, true},              // to 0.36
        IconCase{"WithinTheMiddleDoesNotPop", {0.3f}, 0, 0, false},                 // 0.43
        IconCase{"FromLowToPickedPops", {-0.5f, 1.5f}, 1, 0, true},                 // to 0.66
        IconCase{"FromTheMiddleToPickedPops", {0.9f}, 1, 0, true},                  // 0.63
        IconCase{"FromHalfWayToPickedDoesNotPop", {0.6f, 0.6f}, 1, 0, false},       // 0.53 to 0.73
        IconCase{"AtSixTenthsIsPicked", {0.81f}, 1, 0, true},                       // 0.60
        IconCase{"FallingFromPickedToLowDoesNotPop", {1.5f, -2.0f}, 0, 1, false}),  // to 0.16
    [](const auto& info) { return std::string(info.param.name); });

// --- which bars and icons show ----------------------------------------------------------------

struct VisibilityCase {
    const char* name;
    int level;
    std::vector<int> packets;  // the unlocked packets
    std::set<int> bars;        // the bars shown
};

class HUDBarVisibility : public HUDPowersTest,
                         public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(HUDBarVisibility, TheBarsFollowTheUnlockedPackets) {
    const VisibilityCase& c = GetParam();
    for (int i = 0; i < Singleton::PACKETS_COUNT; ++i) game->packetsUnlocked.Set(i, false);
    for (int p : c.packets) game->packetsUnlocked.Set(p, true);
    Open(c.level);
    for (int i = 0; i < HUD::POWERS; ++i)
        EXPECT_EQ(scene->Shown("Bar" + std::to_string(i)), c.bars.count(i) == 1) << i;
}

INSTANTIATE_TEST_SUITE_P(
    HUD, HUDBarVisibility,
    ::testing::Values(VisibilityCase{"LevelOneShowsSpeedAndStrongOnly", 1, {0, 1, 2, 3, 4}, {0, 4}},
                      VisibilityCase{"TheFirstTwoPacketsAddFly", 2, {0, 1}, {0, 3, 4}},
                      VisibilityCase{"PacketTwoAddsSwimAndClimb", 2, {0, 1, 2}, {0, 1, 2, 3, 4}},
                      VisibilityCase{
                          "PacketFourAddsScience", 5, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}},
                      VisibilityCase{"PacketFourWithoutTwo", 5, {0, 1, 4}, {0, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HUDPowersTest, TheSpeedAndStrongBarsAreLeftAsTheSceneHasThem) {
    game->packetsUnlocked.Set(2, true);
    game->currentLevel = 3;
    parts = SceneNode::Create("PartsPick")->AddComponent<PartsPick>();
    BuildLevel();
    scene = hudScene.get();
    BuildBars();
    scene->Find("Bar4")->SetActive(false);
    Frame(FRAME);
    EXPECT_FALSE(scene->Shown("Bar4"));
    EXPECT_TRUE(scene->Shown("Bar0"));
    EXPECT_TRUE(scene->Shown("Bar1"));
}

TEST_F(HUDPowersTest, OnlyThePowersTheLevelNeedsShowTheirIcon) {
    Open(4, {true, false, true, false, true, true});
    const bool expected[HUD::POWERS] = {true, false, true, false, true, true};
    for (int i = 0; i < HUD::POWERS; ++i)
        EXPECT_EQ(scene->Shown("Icon" + std::to_string(i)), expected[i]) << i;
}

// --- the start warning ------------------------------------------------------------------------

struct WarningCase {
    const char* name;
    std::array<bool, HUD::POWERS> used;
    std::array<float, HUD::POWERS> fills;
    bool starts;
    std::set<std::string> icons;  // the weak powers the warning shows
};

class HUDStartWarning : public HUDPowersTest, public ::testing::WithParamInterface<WarningCase> {};

// The race starts at once when fewer than half of the needed powers are weak (their bar below
// one half); otherwise the warning shows the weak ones, centred in its row.
TEST_P(HUDStartWarning, ThePlayButtonStartsUnlessHalfTheNeededPowersAreWeak) {
    const WarningCase& c = GetParam();
    Open(3, c.used);
    SetFills(c.fills);
    Tap("TapToPlayButton");
    EXPECT_EQ(hud->state, c.starts ? "IG" : "Menu");
    EXPECT_EQ(WarningShown(), !c.starts);
    EXPECT_EQ(racer->state == "", !c.starts) << "the strip waits while the warning is up";
    EXPECT_EQ(ShownWarningIcons(), c.icons);
    const float margin = 4.0f + 12.0f * float(6 - c.icons.size());
    EXPECT_FLOAT_EQ(row->padding.left, margin);
    EXPECT_FLOAT_EQ(row->padding.right, margin);
    EXPECT_TRUE(scene->Find("RowBackground")->ActiveSelf());
}

constexpr std::array<bool, 6> ONLY_SPEED{true, false, false, false, false, false};
constexpr std::array<bool, 6> SPEED_AND_SWIM{true, true, false, false, false, false};
constexpr std::array<bool, 6> THREE{true, true, true, false, false, false};
constexpr std::array<bool, 6> ALL{true, true, true, true, true, true};

INSTANTIATE_TEST_SUITE_P(
    HUD, HUDStartWarning,
    ::testing::Values(
        WarningCase{"NoNeededPowerWarns", {}, {1, 1, 1, 1, 1, 1}, false, {}},
        WarningCase{"TheOneNeededPowerWeakWarns",
                    ONLY_SPEED,
                    {0.4f, 1, 1, 1, 1, 1},
                    false,
                    {"ObstacleSpeed"}},
        WarningCase{"TheOneNeededPowerAtHalfStarts", ONLY_SPEED, {0.5f, 0, 0, 0, 0, 0}, true, {}},
        WarningCase{
            "OneOfTwoWeakWarns", SPEED_AND_SWIM, {1, 0.2f, 1, 1, 1, 1}, false, {"ObstacleSwim"}},
        WarningCase{"OneOfThreeWeakStarts", THREE, {1, 1, 0.49f, 0, 0, 0}, true, {"ObstacleClimb"}},
        WarningCase{"TwoOfThreeWeakWarns",
                    THREE,
                    {0.1f, 1, 0.3f, 0, 0, 0},
                    false,
                    {"ObstacleSpeed", "ObstacleClimb"}},
        WarningCase{"AllSixWeakWarnsWithEveryIcon",
                    ALL,
                    {0.33f, 0.33f, 0.33f, 0.33f, 0.33f, 0.33f},
                    false,
                    {"ObstacleSpeed", "ObstacleSwim", "ObstacleClimb", "ObstacleFly",
                     "ObstacleStrong", "ObstacleSmart"}},
        WarningCase{"TwoOfFiveWeakStarts",
                    {true, true, true, true, true, false},
                    {1, 1, 1, 0.3f, 0.3f, 0},
                    true,
                    {"ObstacleFly", "ObstacleStrong"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HUDPowersTest, TheWarningShowsOnceAndTheNextTapStarts) {
    Open(3);  // every bar at its start value: all needed powers are weak
    Tap("TapToPlayButton");
    ASSERT_TRUE(WarningShown());
    EXPECT_EQ(hud->state, "Menu");
    EXPECT_TRUE(hud->askedOnStart);

    Tap("WarningClose");
    EXPECT_FALSE(WarningShown());
    EXPECT_EQ(racer->state, "pick") << "the strip takes input again";
    EXPECT_EQ(hud->state, "Menu");

    Tap("TapToPlayButton");
    EXPECT_EQ(hud->state, "IG") << "the powers are as weak as before";
    EXPECT_FALSE(WarningShown());
}

TEST_F(HUDPowersTest, TheWarningsPlayButtonStartsTheRace) {
    Open(3);
    Tap("TapToPlayButton");
    ASSERT_TRUE(WarningShown());
    Tap("WarningGet");
    EXPECT_EQ(hud->state, "IG");
    EXPECT_FALSE(WarningShown());
    EXPECT_FALSE(scene->Shown("TapToPlayButton"));
    Frame(FRAME);
    EXPECT_FALSE(game->gamePaused);
}

TEST_F(HUDPowersTest, ASwitchedOffWarningNeverShowsAndStaysOffForTheNextLevel) {
    Open(3);
    hud->UpdateShowWarningParam(false);
    Tap("TapToPlayButton");
    EXPECT_EQ(hud->state, "IG");
    EXPECT_FALSE(WarningShown());
    EXPECT_FALSE(hud->askedOnStart) << "nothing was asked";
    EXPECT_FALSE(HUD::abShowWarning) << "kept by the class, not by the level's HUD";
}

// The warning's second button puts on the best parts, starts the race a second later and gives
// the play button back a second after that.
TEST_F(HUDPowersTest, AutoEquipPutsOnTheBestPartsAndStartsTheRace) {
    Open(3);
    Tap("TapToPlayButton");
    ASSERT_TRUE(WarningShown());
    Tap("WarningAutoEquip");
    const double pressed = engine.GameTime();
    EXPECT_FALSE(WarningShown());
    EXPECT_FALSE(scene->Shown("PickTutorial")) << "the parts were chosen";
    EXPECT_FALSE(PlayInteractable());
    EXPECT_EQ(hud->state, "Menu");

    RunFor(pressed + 0.95 - engine.GameTime());
    EXPECT_EQ(hud->state, "Menu");
    RunFor(pressed + 1.05 - engine.GameTime());
    EXPECT_EQ(hud->state, "IG");
    EXPECT_FALSE(PlayInteractable());
    RunFor(pressed + 2.05 - engine.GameTime());
    EXPECT_TRUE(PlayInteractable());
    EXPECT_TRUE(hud->RegisteredButton("CommonButton")->interactable);
}

TEST_F(HUDPowersTest, TheSceneMayBindTheWarningsStartToAnyButton) {
    Open(3);
    Tap("TapToPlayButton");
    ASSERT_TRUE(WarningShown());
    hud->OnWarningStartPressed();
    EXPECT_EQ(hud->state, "IG");
}

// A level whose scene lacks the warning window starts at once: there is nothing to warn with.
TEST_F(HUDPowersTest, WithoutAWarningWindowTheRaceStarts) {
    Open(3);
    hud->warning = nullptr;
    Tap("TapToPlayButton");
    EXPECT_EQ(hud->state, "IG");
}

}  // namespace
}  // namespace mf::test
