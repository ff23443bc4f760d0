#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestSupport.h"

namespace mf {
namespace {

using test::UiWorld;

void ExpectRect(const UiRect& got, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(got.min.x, min.x, 1e-3f);
    EXPECT_NEAR(got.min.y, min.y, 1e-3f);
    EXPECT_NEAR(got.size.x, size.x, 1e-3f);
    EXPECT_NEAR(got.size.y, size.y, 1e-3f);
}

struct PlacementCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 min, size;  // expected screen rectangle
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// The parent is a 200×100 box in the middle of a 540×960 screen: (170, 430) to (370, 530).
TEST_P(Placement, GivesTheScreenRectangle) {
    const PlacementCase& c = GetParam();
    UiWorld world;
    SceneNode* parent = SceneNode::Create("Panel", world.canvas);
    auto* prt = parent->AddComponent<RectTransform>();
    prt->sizeDelta = {200, 100};
    SceneNode* child = SceneNode::Create("Child", parent);
    auto* rt = child->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    ExpectRect(rt->ScreenRect(), c.min, c.size);
    EXPECT_TRUE(rt->ContainsScreenPoint(c.min + c.size * 0.5f));
    EXPECT_FALSE(rt->ContainsScreenPoint(c.min - glm::vec2(1.0f)));
}

INSTANTIATE_TEST_SUITE_P(
    RectTransform, Placement,
    ::testing::Values(
        PlacementCase{"CentredOnTheParent", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50},
                      {220, 455}, {100, 50}},
        PlacementCase{"LowerLeftPivotAndOffset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40},
                      {180, 450}, {30, 40}},
        PlacementCase{"StretchedWithAMargin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10},
                      {180, 435}, {180, 90}},
        PlacementCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 20},
                      {315, 505}, {50, 20}},
        PlacementCase{"TopBarAcrossTheWidth", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 30},
                      {170, 500}, {200, 30}},
        PlacementCase{"PivotOffCentreMovesTheBox", {.5f, .5f}, {.5f, .5f}, {1, 0}, {0, 0}, {40, 40},
                      {230, 480}, {40, 40}},
        PlacementCase{"AnchorsAtQuarters", {.25f, 0}, {.75f, .5f}, {0, 0}, {0, 0}, {0, 0},
                      {220, 430}, {100, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, WithoutCanvasTheScreenIsTheParent) {
    test::UiWorld world;
    SceneNode* loose = SceneNode::Create("Loose");
    auto* rt = loose->AddComponent<RectTransform>();
    rt->anchorMin = {1, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {1, 0};
    rt->sizeDelta = {40, 20};
    ExpectRect(rt->ScreenRect(), {500, 0}, {40, 20});
}

TEST(RectTransform, PlainNodesBetweenElementsAreSkipped) {
    test::UiWorld world;
    SceneNode* group = SceneNode::Create("Group", world.canvas);
    group->SetLocalPosition({1000, 1000, 0});  // the node's own position is not used
    SceneNode* leaf = test::Box("Leaf", group, {10, 10}, {5, 5});
    ExpectRect(leaf->GetComponent<RectTransform>()->ScreenRect(), {10, 10}, {5, 5});
}

TEST(RectTransform, NodeTurnAndScaleApplyAboutThePivot) {
    test::UiWorld world;
    SceneNode* arrow = SceneNode::Create("Arrow", world.canvas);
    auto* rt = arrow->AddComponent<RectTransform>();
    rt->sizeDelta = {100, 20};  // centred on the screen, pointing right
    arrow->SetLocalEulerAngles({0, 0, 90});
    ExpectRect(rt->ScreenRect(), {260, 430}, {20, 100});
    EXPECT_TRUE(rt->ContainsScreenPoint({270, 520}));
    EXPECT_FALSE(rt->ContainsScreenPoint({310, 480}));
    const auto corners = rt->ScreenCorners();
    EXPECT_NEAR(corners[0].x, 280, 1e-3f) << "bottom-left corner turned counter-clockwise";
    EXPECT_NEAR(corners[0].y, 430, 1e-3f);

    arrow->SetLocalEulerAngles({0, 0, 0});
    arrow->SetLocalScale({2, 0.5f, 1});
    ExpectRect(rt->ScreenRect(), {170, 475}, {200, 10});
    arrow->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(rt->ContainsScreenPoint({270, 480})) << "a box scaled to nothing holds nothing";
}

TEST(RectTransform, SetScreenPositionPutsThePivotThere) {
    test::UiWorld world;
    SceneNode* panel = test::Box("Panel", world.canvas, {100, 100}, {200, 200});
    SceneNode* knob = SceneNode::Create("Knob", panel);
    auto* rt = knob->AddComponent<RectTransform>();
    rt->anchorMin = {1, 1};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {10, 10};
    rt->SetScreenPosition({150, 420});
    EXPECT_NEAR(rt->ScreenPosition().x, 150, 1e-3f);
    EXPECT_NEAR(rt->ScreenPosition().y, 420, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.x, -150, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, 120, 1e-3f);
}

struct ScaleCase {
    int width, height;
    CanvasScaleMode mode;
    float match;
    float expected;
};

TEST(Canvas, ScaleFactorMatchesTheReferenceByWidthOrHeight) {
    const std::vector<ScaleCase> cases = {
        {540, 960, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1.0f},
        {1080, 1920, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 2.0f},
        {1080, 960, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 2.0f},
        {1080, 960, CanvasScaleMode::ScaleWithScreenSize, 1.0f, 1.0f},
        {1080, 480, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1.0f},  // ×2 and ×½ cancel out
        {1080, 1920, CanvasScaleMode::ConstantPixelSize, 0.0f, 1.5f},
    };
    for (const ScaleCase& c : cases) {
        test::UiWorld world;
        Screen::width = c.width;
        Screen::height = c.height;
        Canvas* canvas = world.canvas->GetComponent<Canvas>();
        canvas->scaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        canvas->scaleFactor = 1.5f;
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-5f) << c.width << "x" << c.height;
    }
    Screen::width = 540;
    Screen::height = 960;
}

TEST(Canvas, ScaledCanvasScalesItsElements) {
    test::UiWorld world;
    Screen::width = 1080;
    Screen::height = 1920;
    Canvas* canvas = world.canvas->GetComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    SceneNode* corner = test::Box("Corner", world.canvas, {10, 20}, {100, 50});
    ExpectRect(corner->GetComponent<RectTransform>()->ScreenRect(), {20, 40}, {200, 100});
    // A full-width bar stays full width in pixels.
    auto* bar = SceneNode::Create("Bar", world.canvas)->AddComponent<RectTransform>();
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    bar->sizeDelta = {0, 30};
    ExpectRect(bar->ScreenRect(), {0, 1860}, {1080, 60});
    Screen::width = 540;
    Screen::height = 960;
}

}  // namespace
}  // namespace mf
