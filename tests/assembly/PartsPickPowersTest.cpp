/*
 * Checks how the worn parts become the racer's power values and which power icons fly to the HUD.
 * The fixture brings the screen to rest first; the tests then rewrite records or node names and
 * either call the controller directly or go through taps and buttons. Results are read from two
 * places: the numbers and words held in powers, and the active icon nodes of powerAnimation.
 * Values are fixed once by SetPowers, so a test must change the records before the first call or
 * before the start button.
 */
#include <gtest/gtest.h>

#include "assembly/PickScreenTestKit.h"

namespace mf::test {
namespace {

class PartsPickPowersTest : public PickScreenTest {
protected:
    void SetUp() override {
        PickScreenTest::SetUp();
        BuildAssembly();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
        // screen that is still moving.
        ASSERT_TRUE(Settle());
    }
    // Four worn records with these speed and swim values.
    void Wear(std::array<float, 4> speed, std::array<float, 4> swim) {
        // Both arrays and the two parameters share one order: head, body, hands, legs. It is also
        // the order of slots 0 to 3 in UpdatePartPower, so an entry moved in one array must move
        // in the other.
        const char* names[] = {"PickHead0", "PickBody0", "PickHands0", "PickLegs0"};
        Ref<PartProperties>* worn[] = {&parts->propertiesHead, &parts->propertiesBody,
                                       &parts->propertiesHand, &parts->propertiesLeg};
        for (int i = 0; i < 4; ++i) {
            PartProperties* r = Record(names[i]);
            // Only speed and swim are written; the other powers keep what the record was built
            // with.
            r->partSpeed = speed[i];
            r->partSwim = swim[i];
            *worn[i] = r;
        }
    }
    // The result follows the fixed order of this list, not the order in which icons were launched,
    // so expected vectors must list run, swim, climb, fly, strong, smart in that order.
    std::vector<SceneNode*> FlyingIcons() {
        std::vector<SceneNode*> out;
        for (auto f : {&PowerAnimation::run, &PowerAnimation::swim, &PowerAnimation::climb,
                       &PowerAnimation::fly, &PowerAnimation::strong, &PowerAnimation::smart})
            if ((powerAnimation->*f)->ActiveSelf()) out.push_back((powerAnimation->*f).get());
        return out;
    }
};

TEST_F(PartsPickPowersTest, EachPowerIsItsStartValuePlusTheWornPartsWithinItsBounds) {
    // Speed adds up to 1 + 0.5 + 0 + 2 = 3.5, giving 9.55, which is cut to 8.05. Swim adds up to
    // -2, giving 4.05, which is raised to 5.05.
    Wear({1, 0.5f, 0, 2}, {-1, -0.5f, -0.5f, 0});
    parts->SetPowers();
    EXPECT_FLOAT_EQ(powers->speedVal, 8.05f) << "6.05 + 3.5, at most 8.05";
    EXPECT_FLOAT_EQ(powers->swimVal, 5.05f) << "6.05 - 2, at least 5.05";
    EXPECT_FLOAT_EQ(powers->climbVal, 6.05f);
    EXPECT_TRUE(parts->powersSet);
}

TEST_F(PartsPickPowersTest, ASlotWithoutARecordAddsNothing) {
    Wear({0.5f, 0, 0, 0}, {0, 0, 0, 0.25f});
    // With the head gone its 0.5 of speed no longer counts, so speed stays at 6.05, while the legs
    // still bring swim to 6.05 + 0.25 = 6.3.
    parts->propertiesHead = nullptr;
    parts->propertiesBody = nullptr;
    parts->SetPowers();
    EXPECT_FLOAT_EQ(powers->speedVal, 6.05f);
    EXPECT_FLOAT_EQ(powers->swimVal, 6.3f);
}

TEST_F(PartsPickPowersTest, ThePowersAreFixedOncePerLevel) {
    Wear({1, 0, 0, 0}, {0, 0, 0, 0});
    parts->SetPowers();
    // Summed again, the head's -3 alone would pull speed down to the lower bound of 5.05; the
    // first result, 6.05 + 1 = 7.05, has to stand.
    Record("PickHead0")->partSpeed = -3.0f;
    parts->propertiesBody = Record("PickBody1");
    parts->SetPowers();
    EXPECT_FLOAT_EQ(powers->speedVal, 7.05f);
}

TEST_F(PartsPickPowersTest, TheGameStartFixesThePowersOfThePartsWornThen) {
    Wear({1, 0.5f, 0, 0}, {0, 0, 0, 0});
    Press("TapToPlayButton");
    EXPECT_TRUE(parts->powersSet);
    EXPECT_FLOAT_EQ(powers->speedVal, 7.55f);
    // Read again, this would give 6.05 + 1 + 1 = 8.05 instead of the 7.55 fixed at the start.
    Record("PickBody0")->partSpeed = 1.0f;  // too late
    parts->SetPowers();
    EXPECT_FLOAT_EQ(powers->speedVal, 7.55f);
}

struct PartPowerCase {
    int slot;
    std::string partName;  // of the part worn in the slot
    std::string word;      // recorded
};
// googletest calls this to describe the parameter in its output; without it the struct would be
// printed as raw bytes.
void PrintTo(const PartPowerCase& c, std::ostream* os) {
    *os << c.slot << " " << c.partName;
}

class PartPower : public PartsPickPowersTest,
                  public ::testing::WithParamInterface<PartPowerCase> {};

// The order of the powers decides, not the place of the word in the name: "HandsScienceStrong0"
// gives Strong although Science is written first.
TEST_P(PartPower, TheWornPartsFirstPowerWordInPowerOrderIsRecordedForItsSlot) {
    const PartPowerCase& c = GetParam();
    const char* worn[] = {"PickHead0", "PickBody0", "PickHands0", "PickLegs0"};
    PartNode(worn[c.slot])->SetName(c.partName);
    // The old word shows that a part without a power word, such as "Legs0", clears the slot rather
    // than leaving it alone.
    powers->partPowers[c.slot] = "stale";
    parts->UpdatePartPower(c.slot);
    EXPECT_EQ(powers->partPowers[c.slot], c.word);
}

INSTANTIATE_TEST_SUITE_P(
    PartsPick, PartPower,
    ::testing::Values(PartPowerCase{0, "HeadFast0", "Fast"},
                      PartPowerCase{1, "BodyClimbSwim0", "Swim"},  // Swim comes before Climb
                      PartPowerCase{2, "HandsScienceStrong0", "Strong"},
                      PartPowerCase{3, "LegsFly0", "Fly"}, PartPowerCase{3, "Legs0", ""}));

TEST_F(PartsPickPowersTest, ASlotNumberOutsideTheFourChangesNothing) {
    powers->partPowers = {"Fast", "Swim", "Climb", "Fly"};
    // 4 is the first index past the array and -1 the last one before it.
    parts->UpdatePartPower(4);
    parts->UpdatePartPower(-1);
    EXPECT_EQ(powers->partPowers, (std::array<std::string, 4>{"Fast", "Swim", "Climb", "Fly"}));
}

struct IconCase {
    std::string partName;
    Ref<SceneNode> PowerAnimation::*icon;  // null: none flies
};
void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.partName;
}

class CommonIcon : public PartsPickPowersTest, public ::testing::WithParamInterface<IconCase> {};

// The icon order differs from the order used for the recorded word: here Climb wins over Swim,
// whereas UpdatePartPower records Swim for a name with both.
TEST_P(CommonIcon, ACommonPartFliesTheIconOfItsFirstWordInIconOrderFromItsPowerIcon) {
    SceneNode* part = PartNode("PickBody1");
    part->SetName(GetParam().partName);
    // A power the level does not use flies no icon, so the Science case needs its power switched
    // on.
    powers->usedScience = true;
    parts->MovePowerIcon(part, false);
    const std::vector<SceneNode*> flying = FlyingIcons();
    if (!GetParam().icon) {
        EXPECT_TRUE(flying.empty());
        return;
    }
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0], (powerAnimation->*GetParam().icon).get());
    // Icons are placed in screen coordinates, so the world position goes through the camera. No
    // frame has run since the call, so the icon must still be at its starting point.
    const glm::vec3 from = camera->WorldToScreenPoint(part->FindDeep("PowerIcon")->Position());
    EXPECT_NEAR(flying[0]->Position().x, from.x, 0.01f);
    EXPECT_NEAR(flying[0]->Position().y, from.y, 0.01f);
    RunFor(0.5);
    const glm::vec3 end = hud->obstaclePickedIcons[2]->Node().Position();
    // The end point is the HUD icon at index 2, which is compared only with the climb icon. Being
    // nearer than at the start is enough, so the check does not depend on the exact flight path.
    if (GetParam().icon == &PowerAnimation::climb) {
        EXPECT_LT(glm::distance(glm::vec2(flying[0]->Position()), glm::vec2(end)),
                  glm::distance(glm::vec2(from), glm::vec2(end)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    PartsPick, CommonIcon,
    ::testing::Values(IconCase{"BodySwimClimb1", &PowerAnimation::climb},  // Climb is tested first
                      IconCase{"BodyStrongFast1", &PowerAnimation::strong},
                      IconCase{"BodyScience1", &PowerAnimation::smart},
                      IconCase{"Body1", nullptr}));

TEST_F(PartsPickPowersTest, ACommonPartWithoutAPowerIconFliesFromItsOwnPlace) {
    SceneNode* part = PartNode("PickBody2");  // "BodyFly2"
    // Renaming the node makes the lookup by name fail, which leaves the part's own position as the
    // starting point.
    part->FindDeep("PowerIcon")->SetName("Badge");
    parts->MovePowerIcon(part, false);
    const glm::vec3 from = camera->WorldToScreenPoint(part->Position());
    EXPECT_NEAR(powerAnimation->fly->Position().x, from.x, 0.01f);
    EXPECT_TRUE(powerAnimation->fly->ActiveSelf());
}

TEST_F(PartsPickPowersTest, AnEpicPartFliesOneIconPerPowerIconItCarriesAndHidesEach) {
    Press("EpicButton");
    ASSERT_TRUE(epic->ActiveSelf());
    SceneNode* part = PartNode("PickHead4");
    // For an epic part the power word comes from the name of each icon node, so one part can
    // launch several icons.
    part->FindDeep("PowerIcon")->SetName("PowerIconFly");
    SceneNode* second = SceneNode::Create("PowerIconStrong", part);
    second->AddComponent<SpriteRenderer>();
    Animation* clips = HUDScene::Animated(second, "ShowPowerIcon");
    // The hide clip has to be on the node, or the last check could not find it playing.
    clips->clips.push_back(HUDScene::Clip("HidePowerIcon"));
    SceneNode* plain = SceneNode::Create("PowerIcon", part);  // no power word: skipped
    plain->AddComponent<SpriteRenderer>();
    parts->MovePowerIcon(part, true);
    const std::vector<SceneNode*> flying = FlyingIcons();
    EXPECT_EQ(flying,
              (std::vector<SceneNode*>{powerAnimation->fly.get(), powerAnimation->strong.get()}));
    EXPECT_TRUE(clips->IsPlaying("HidePowerIcon"));
}

// Unlike a common part, an epic one does not fall back to its own position when it has no icon
// node.
TEST_F(PartsPickPowersTest, AnEpicPartWithoutPowerIconsFliesNone) {
    SceneNode* part = PartNode("PickHead4");
    part->FindDeep("PowerIcon")->SetName("Badge");
    parts->MovePowerIcon(part, true);
    EXPECT_TRUE(FlyingIcons().empty());
}

TEST_F(PartsPickPowersTest, APartOfAPowerTheLevelDoesNotUseFliesNoIconButStillCounts) {
    powers->usedFly = false;
    frame->SetCurrentProperty(Record("PickBody2"));  // "BodyFly2"
    Record("PickBody2")->partFly = 1.5f;
    ASSERT_TRUE(Settle());
    Tap(ScreenPointOf(&Record("PickBody2")->Node()));
    // Proves that the tap was accepted, so the empty icon list below is not just the result of a
    // missed tap.
    ASSERT_TRUE(parts->transforming);
    EXPECT_TRUE(FlyingIcons().empty());
    RunFor(1.5);
    EXPECT_EQ(powers->partPowers[1], "Fly");
    Press("TapToPlayButton");
    // The unused power is still summed: 6.05 + 1.5 = 7.55.
    EXPECT_FLOAT_EQ(powers->flyVal, 7.55f);
}

TEST_F(PartsPickPowersTest, TappingTheCentredPartFliesItsIconToTheHUD) {
    frame->SetCurrentProperty(Record("PickHead1"));  // "HeadSwim1"
    ASSERT_TRUE(Settle());
    Tap(ScreenPointOf(&Record("PickHead1")->Node()));
    EXPECT_EQ(FlyingIcons(), std::vector<SceneNode*>{powerAnimation->swim.get()});
    RunFor(0.8);
    EXPECT_TRUE(FlyingIcons().empty());
}

}  // namespace
}  // namespace mf::test
