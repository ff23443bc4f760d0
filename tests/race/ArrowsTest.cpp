#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Camera.h"
#include "platform/looks/Sprite.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "race/Arrows.h"

namespace mf {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int ARROWS = 25;

// A 540×960 screen, a camera at the origin looking along +z with a vertical field of view
// of 60° (tan 30° = 0.57735), and the 25 arrows of the base on a canvas. A point (x, y, z)
// in front of the camera lands at screen x = 270 + 270 · x / (z · 0.57735 · 0.5625) and
// y = 480 + 480 · y / (z · 0.57735).
class ArrowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        Screen::width = 540;
        Screen::height = 960;
        auto cameraNode = std::make_unique<SceneNode>("Main Camera");
        cameraNode->AddComponent<Camera>()->fieldOfView = 60.0f;
        engine.AttachRoot(std::move(cameraNode));

        auto canvas = std::make_unique<SceneNode>("Canvas");
        canvas->AddComponent<Canvas>();
        auto holder = std::make_unique<SceneNode>("Arrows");
        holder->AddComponent<RectTransform>();
        arrows = holder->AddComponent<Arrows>();
        arrows->pinBrick = std::make_shared<Sprite>();
        arrows->pinDiamond = std::make_shared<Sprite>();
        for (int i = 0; i < ARROWS; ++i) {
            auto arrow = std::make_unique<SceneNode>("Arrow" + std::to_string(i));
            arrow->AddComponent<RectTransform>()->sizeDelta = {60.0f, 60.0f};
            arrows->arrows.emplace_back(arrow->AddComponent<Image>());
            holder->AddChild(std::move(arrow));
        }
        canvas->AddChild(std::move(holder));
        engine.AttachRoot(std::move(canvas));
        engine.Step(FRAME);
    }
    SceneNode& Arrow(int i) const { return arrows->arrows[std::size_t(i)]->Node(); }
    // The arrow's turn about the screen axis, in [0, 360).
    float Turn(int i) const { return Arrow(i).EulerAngles().z; }
    // Frames in which person `i` at `position` moves its arrow, as the people do.
    void Frames(int n, glm::vec3 position, int i) {
        for (int f = 0; f < n; ++f) {
            arrows->UpdateArrowPositions(position, i);
            engine.Step(FRAME);
        }
    }

    Engine engine;
    Arrows* arrows = nullptr;
};

TEST_F(ArrowsTest, StartsWithOneHiddenFlagPerArrowAllClear) {
    ASSERT_EQ(arrows->hideArrows.size(), std::size_t(ARROWS));
    for (bool hidden : arrows->hideArrows) EXPECT_FALSE(hidden);
    EXPECT_EQ(Arrows::Instance.get(), arrows);
}

struct EdgeCase {
    const char* name;
    glm::vec3 person;  // world position
    bool shown;
    float turn;    // degrees in [0, 360)
    glm::vec2 at;  // the arrow's screen position
};

class ArrowsEdge : public ArrowsTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ArrowsEdge, PointsFromTheEdgeOfTheScreenTowardsThePerson) {
    const EdgeCase c = GetParam();
    Arrow(3).SetEulerAngles({0.0f, 0.0f, 45.0f});
    arrows->UpdateArrowPositions(c.person, 3);
    EXPECT_EQ(Arrow(3).ActiveSelf(), c.shown);
    EXPECT_NEAR(Turn(3), c.turn, 1e-3f);
    EXPECT_NEAR(Arrow(3).Position().x, c.at.x, 0.05f);
    EXPECT_NEAR(Arrow(3).Position().y, c.at.y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    People, ArrowsEdge,
    ::testing::Values(
        // y = 480 + 480 · 0.8 / 0.57735 = 1145.1: above the screen, 5 px below its top.
        EdgeCase{"StraightAbove", {0, 8, 10}, true, 90.0f, {270.0f, 955.0f}},
        // 1.1 / 0.57735 = 1.905 screen half-heights up: y = 1394.5, still within 1440.
        EdgeCase{"AboveWithinOneAndAHalfHeights", {0, 11, 10}, true, 90.0f, {270.0f, 955.0f}},
        // 1.2 / 0.57735 = 2.078: y = 1477.7, beyond 1.5 × 960 = 1440: no arrow.
        EdgeCase{"FarAbove", {0, 12, 10}, false, 90.0f, {270.0f, 955.0f}},
        // y = 480 - 665.1 = -185.1.
        EdgeCase{"Below", {0, -8, 10}, true, 270.0f, {270.0f, 5.0f}},
        // x = 270 - 270 · 1 / 0.32476 = -561.4.
        EdgeCase{"Left", {-10, 0, 10}, true, 180.0f, {5.0f, 480.0f}},
        EdgeCase{"Right", {10, 0, 10}, true, 0.0f, {535.0f, 480.0f}},
        // Above and left: above decides the turn, both edges clamp.
        EdgeCase{"AboveLeft", {-10, 8, 10}, true, 90.0f, {5.0f, 955.0f}},
        // Below and right: below decides.
        EdgeCase{"BelowRight", {10, -8, 10}, true, 270.0f, {535.0f, 5.0f}},
        // (270 + 270 · 0.30792, 480 + 480 · 0.34641) = (353.1, 646.3) is on the screen: no arrow,
        // its turn stays.
        EdgeCase{"OnTheScreen", {1, 2, 10}, false, 45.0f, {353.14f, 646.28f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Behind the camera a plain projection mirrors the person into the screen; the arrow shows on
// the side to turn to instead. Straight behind counts as below.
INSTANTIATE_TEST_SUITE_P(
    BehindTheCamera, ArrowsEdge,
    ::testing::Values(EdgeCase{"StraightBehind", {0, 0, -10}, true, 270.0f, {270.0f, 5.0f}},
                      // Mirrored: x = 540 + 561.4; the way from the centre is to the right.
                      EdgeCase{"BehindRight", {10, 0, -10}, true, 0.0f, {535.0f, 480.0f}},
                      EdgeCase{"BehindLeft", {-10, 0, -10}, true, 180.0f, {5.0f, 480.0f}},
                      // Far behind and a little to the right: the plain projection, (261.7, 480),
                      // is on the screen; the way (8.3, 0) leaves it on the right.
                      EdgeCase{"FarBehindALittleRight", {1, 0, -100}, true, 0.0f, {535.0f, 480.0f}},
                      // Behind and above: the way (0, 665.1) leaves at the top.
                      EdgeCase{"BehindAbove", {0, 8, -10}, true, 90.0f, {270.0f, 955.0f}},
                      // Beside the camera, in its plane: the way is straight right.
                      EdgeCase{"BesideTheCamera", {5, 0, 0}, true, 0.0f, {535.0f, 480.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArrowsTest, AnArrowHiddenByABuildingComesBackAfterOneAndAHalfSeconds) {
    const glm::vec3 left{-10.0f, 0.0f, 10.0f};
    Frames(1, left, 4);
    ASSERT_TRUE(Arrow(4).ActiveSelf());
    arrows->CallHideArrow(4);
    EXPECT_TRUE(arrows->hideArrows[4]);
    EXPECT_FALSE(Arrow(4).ActiveSelf());
    Frames(89, left, 4);  // 1.483 s
    EXPECT_TRUE(arrows->hideArrows[4]);
    EXPECT_FALSE(Arrow(4).ActiveSelf());
    Frames(1, left, 4);  // 1.5 s: the flag clears after this frame's move
    EXPECT_FALSE(arrows->hideArrows[4]);
    Frames(1, left, 4);
    EXPECT_TRUE(Arrow(4).ActiveSelf());
    EXPECT_FALSE(arrows->hideArrows[5]) << "only that arrow";
}

TEST_F(ArrowsTest, HidingAgainCountsTheMomentFromTheLatestCall) {
    const glm::vec3 left{-10.0f, 0.0f, 10.0f};
    arrows->CallHideArrow(4);
    Frames(60, left, 4);  // 1 s
    arrows->CallHideArrow(4);
    Frames(60, left, 4);  // 2 s: 1.5 s after the first call, 1 s after the second
    EXPECT_TRUE(arrows->hideArrows[4]);
    Frames(31, left, 4);  // 2.52 s
    EXPECT_FALSE(arrows->hideArrows[4]);
}

TEST_F(ArrowsTest, AnArrowHiddenWhileTheArrowsGoAwayComesBackWithThem) {
    arrows->CallHideArrow(6);
    Frames(30, {0, 8, 10}, 6);
    arrows->Node().SetActive(false);  // the finish hides the arrows, and their tasks end
    Frames(300, {0, 8, 10}, 6);
    arrows->Node().SetActive(true);  // at the base's entry
    EXPECT_TRUE(arrows->hideArrows[6]);
    Frames(91, {0, 8, 10}, 6);
    EXPECT_FALSE(arrows->hideArrows[6]);
    EXPECT_TRUE(Arrow(6).ActiveSelf());
}

TEST_F(ArrowsTest, AnArrowHiddenWhileTheArrowsAreAwayComesBackOnceTheyAreShown) {
    arrows->Node().SetActive(false);
    arrows->CallHideArrow(7);
    Frames(120, {0, 8, 10}, 7);
    arrows->Node().SetActive(true);
    Frames(89, {0, 8, 10}, 7);
    EXPECT_TRUE(arrows->hideArrows[7]);
    Frames(2, {0, 8, 10}, 7);
    EXPECT_FALSE(arrows->hideArrows[7]);
}

TEST_F(ArrowsTest, PinsShowWhatAPersonGives) {
    arrows->SetBlueColor(2);
    EXPECT_EQ(arrows->arrows[2]->sprite, arrows->pinBrick);
    arrows->SetPurpleColor(2);
    EXPECT_EQ(arrows->arrows[2]->sprite, arrows->pinDiamond);
}

class ArrowsIndex : public ArrowsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ArrowsIndex, APersonWithoutAnArrowChangesNothing) {
    const int index = GetParam();
    arrows->UpdateArrowPositions({-10, 0, 10}, index);
    arrows->SetBlueColor(index);
    arrows->SetPurpleColor(index);
    arrows->CallHideArrow(index);
    engine.Step(FRAME);
    for (int i = 0; i < ARROWS; ++i) {
        EXPECT_TRUE(Arrow(i).ActiveSelf()) << i;
        EXPECT_FALSE(arrows->hideArrows[std::size_t(i)]) << i;
        EXPECT_EQ(arrows->arrows[std::size_t(i)]->sprite, nullptr) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, ArrowsIndex, ::testing::Values(-1, 25, 100));

TEST_F(ArrowsTest, WithoutACameraTheArrowHides) {
    engine.Destroy(engine.FindRoot("Main Camera"));
    engine.Step(FRAME);
    arrows->UpdateArrowPositions({-10, 0, 10}, 0);
    EXPECT_FALSE(Arrow(0).ActiveSelf());
}

TEST_F(ArrowsTest, ThePrefabHoldsAnArrowForEveryPersonIndexWithItsTwoPins) {
    std::string error;
    SceneNode* canvas = engine.FindRoot("Canvas");
    SceneNode* node = Prefabs::Instantiate("Arrows", canvas, false, &error);
    ASSERT_NE(node, nullptr) << error;
    Arrows* fromPrefab = node->GetComponent<Arrows>();
    ASSERT_NE(fromPrefab, nullptr);
    ASSERT_EQ(fromPrefab->arrows.size(), std::size_t(ARROWS));
    for (int i = 0; i < ARROWS; ++i) {
        ASSERT_TRUE(fromPrefab->arrows[std::size_t(i)]) << i;
        EXPECT_TRUE(fromPrefab->arrows[std::size_t(i)]->Node().IsDescendantOf(node)) << i;
    }
    ASSERT_TRUE(fromPrefab->pinBrick);
    ASSERT_TRUE(fromPrefab->pinDiamond);
    EXPECT_NE(fromPrefab->pinBrick, fromPrefab->pinDiamond);
    // An arrow placed at the right edge lies on the screen: its tip is its pivot.
    fromPrefab->UpdateArrowPositions({10, 0, 10}, 0);
    const auto* rect = fromPrefab->arrows[0]->Node().GetComponent<RectTransform>();
    const UiRect box = rect->ScreenRect();
    EXPECT_GE(box.min.x, 0.0f);
    EXPECT_LE(box.min.x + box.size.x, 540.0f);
}

}  // namespace
}  // namespace mf
