#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "assembly/PartProperties.h"
#include "assembly/PartsPick.h"
#include "assembly/PreviewFrame.h"
#include "assembly/SideCheck.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestSupport.h"
#include "race/RaceTestSupport.h"

namespace mf::test {
namespace {

constexpr float STEP = 2.3f;
constexpr float NEAR = 1e-4f;

// The assembly screen read from scene data (tests/fixtures/scenes/assembly/AssemblySmall.json),
// wired only through the controller's described fields, next to the racer and the HUD.
class PartsPickScene : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        game->currentLevel = 2;
        BuildLevel();
    }
    bool Load() {
        if (!AttachFixtureScene(engine, "scenes/assembly/AssemblySmall.json")) return false;
        RunFor(0.2);
        return PartsPick::Instance.get() != nullptr;
    }
    SceneNode* Find(const std::string& path) const { return engine.FindPath("PartsPick/" + path); }
    float X(const std::string& path) const { return Find(path)->Position().x; }
    PartProperties* Record(const std::string& path) const {
        return Find(path)->GetComponent<PartProperties>();
    }
};

TEST_F(PartsPickScene, IsLaidOutAndPutsOnThePicksOfTheLevelBefore) {
    game->storePartsOwned.Set(2, true);
    PartsPick::pickedParts = {1, 0, 1, 0};
    ASSERT_TRUE(Load());
    PartsPick* parts = PartsPick::Instance.get();

    // Common strip: heads and legs to the left of head 3, body and hands to the right, the
    // locked body of packet 3 after them, dark and out of the taps' way.
    EXPECT_NEAR(X("CommonStrip/HeadFast3"), 0.0f, NEAR);
    EXPECT_NEAR(X("CommonStrip/HeadSpecialFast"), -2 * STEP, NEAR);
    EXPECT_NEAR(X("CommonStrip/LegsFast1"), -3 * STEP, NEAR);
    EXPECT_NEAR(X("CommonStrip/BodyStrong1"), STEP, NEAR);
    EXPECT_NEAR(X("CommonStrip/BodyFly2"), 3 * STEP, NEAR);
    EXPECT_EQ(Find("CommonStrip/BodyFly2")->Layer(), Layers::IGNORE_RAYCAST);
    EXPECT_EQ(Find("CommonStrip/BodyFly2/Mesh")->GetComponent<MeshRenderer>()->materials[0],
              parts->darkMaterial);
    EXPECT_NEAR(X("commonL"), -5 * STEP, NEAR);
    EXPECT_NEAR(X("commonR"), 5 * STEP, NEAR);

    // The picks of the level before: head 1 and hands 1 on the holder, their part 0 on the
    // strip in their places.
    EXPECT_EQ(PartsPick::pickedParts, (std::array<int, 4>{1, 0, 1, 0}));
    EXPECT_TRUE(Find("MoveObject/HeadSwim1"));
    EXPECT_TRUE(Find("MoveObject/HandClimb1"));
    EXPECT_NEAR(X("CommonStrip/HeadFast0"), -STEP, NEAR);
    EXPECT_NEAR(X("CommonStrip/HandFast0"), 2 * STEP, NEAR);
    EXPECT_EQ(parts->propertiesHead.get(), Record("MoveObject/HeadSwim1/PickHead1"));
    EXPECT_NEAR(hud->propertyValuesReal[0], 0.33f, NEAR) << "head 0 gave no speed: none lost";
    EXPECT_NEAR(hud->propertyValuesReal[1], 0.33f + 1.0f / 3.0f, NEAR);

    // Epic strip: the first head stays, locked as a store part not owned; the owned one
    // stands to the right; the strip is hidden again.
    EXPECT_NEAR(X("EpicStrip/HeadScienceStrong4"), 0.0f, NEAR);
    EXPECT_EQ(Find("EpicStrip/HeadScienceStrong4")->Layer(), Layers::IGNORE_RAYCAST);
    EXPECT_NEAR(X("EpicStrip/BodyFlyClimb3"), STEP, NEAR);
    EXPECT_EQ(Find("EpicStrip/BodyFlyClimb3")->Layer(), Layers::DEFAULT);
    EXPECT_NEAR(X("epicR"), 2 * STEP, NEAR);
    EXPECT_FALSE(Find("EpicStrip")->ActiveSelf());

    PreviewFrame* frame = PreviewFrame::Instance.get();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->commonStartProperty.get(), Record("CommonStrip/HeadFast3/PickHead3"));
    EXPECT_EQ(frame->epicStartProperty.get(), Record("EpicStrip/HeadScienceStrong4/PickHead4"));
    EXPECT_TRUE(hud->RegisteredButton("TapToPlayButton")->interactable);
    EXPECT_EQ(parts->noSpeedLevels, (std::vector<int>{7, 2, 3, 10, 13}));
}

TEST_F(PartsPickScene, AWornPartDrawsNoCardAndThePartItLeftOnTheStripDoes) {
    PartsPick::pickedParts = {1, 0, 0, 0};
    ASSERT_TRUE(Load());
    auto card = [&](const std::string& part) {
        return Find(part)->FindInChildrenWithWord<SpriteRenderer>("PreviewFrame", true);
    };
    ASSERT_NE(card("MoveObject/HeadSwim1"), nullptr);
    EXPECT_FALSE(card("MoveObject/HeadSwim1")->Enabled());
    EXPECT_TRUE(card("MoveObject/HeadSwim1")->Node().ActiveSelf()) << "the frame still finds it";
    EXPECT_TRUE(card("CommonStrip/HeadFast0")->Enabled());
}

TEST_F(PartsPickScene, AtTheStartTheStripsGoAndTheWornPartsStayOnTheHolder) {
    PartsPick::pickedParts = {1, 0, 1, 0};
    ASSERT_TRUE(Load());
    PartsPick::Instance->OnGameStarted();
    EXPECT_FALSE(Find("CommonStrip")->ActiveSelf());
    EXPECT_FALSE(Find("EpicStrip")->ActiveSelf());
    for (const char* worn : {"MoveObject/HeadSwim1", "MoveObject/HandClimb1", "MoveObject/BodyFast0"})
        EXPECT_TRUE(Find(worn) && Find(worn)->ActiveInHierarchy()) << worn;
}

TEST_F(PartsPickScene, PowerIconsGoToTheDepthTheSceneGives) {
    ASSERT_TRUE(Load());
    EXPECT_NEAR(PartsPick::Instance->powerIconZ, -2.5f, NEAR);
    for (const char* part : {"CommonStrip/BodyStrong1", "CommonStrip/HeadFast3"}) {
        SceneNode* icon = Find(std::string(part) + "/PowerIcon");
        ASSERT_NE(icon, nullptr) << part;
        EXPECT_NEAR(icon->Position().z, -2.5f, NEAR) << part;
        EXPECT_NEAR(icon->Position().x, Find(part)->Position().x, NEAR) << part << ": x is kept";
    }
}

}  // namespace
}  // namespace mf::test
