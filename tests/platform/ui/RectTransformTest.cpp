/*
 * Checks where interface boxes end up on the screen, in pixels from the bottom left, and how that
 * ties in with node positions. The tests build a small node tree under a canvas, set anchors,
 * pivot, offset and size, and compare the resulting rectangle with numbers worked out by hand.
 * Later tests go the other way: they move a node by screen or local position and check the
 * anchoredPosition that results. Screen size is shared static state, so a test that changes it
 * puts 540×960 back before the next one runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/RectTransform.h"

#include "platform/anim/AnimTestKit.h"
#include "platform/anim/Animation.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestSupport.h"

namespace mf {
namespace {

using test::UiWorld;

::testing::AssertionResult Near(glm::vec3 got, glm::vec3 want, float tolerance = 1e-3f) {
    // Each component has its own tolerance check, so this is a box around the wanted point and not
    // a distance. A NaN component compares false and fails the check.
    if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.x << ", " << got.y << ", " << got.z << ") is not near (" << want.x << ", "
           << want.y << ", " << want.z << ")";
}

// Checks the four numbers separately, so a failure shows whether the corner or the size is off,
// and on which axis.
void ExpectRect(const UiRect& got, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(got.min.x, min.x, 1e-3f);
    EXPECT_NEAR(got.min.y, min.y, 1e-3f);
    EXPECT_NEAR(got.size.x, size.x, 1e-3f);
    EXPECT_NEAR(got.size.y, size.y, 1e-3f);
}

// One row of the table below: the inputs copied onto the child, then the rectangle they must give.
struct PlacementCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 min, size;  // expected screen rectangle
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// The parent is a 200×100 box in the middle of a 540×960 screen: (170, 430) to (370, 530).
TEST_P(Placement, GivesTheScreenRectangle) {
    // Only sizeDelta is set on the parent, since its default anchors and pivot already keep it in
    // the middle. The child gets all five layout values from the row, so it relies on no defaults.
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
    // The middle of the expected box must count as inside, and a point one pixel below and left of
    // its lower-left corner as outside.
    EXPECT_TRUE(rt->ContainsScreenPoint(c.min + c.size * 0.5f));
    EXPECT_FALSE(rt->ContainsScreenPoint(c.min - glm::vec2(1.0f)));
}

// The size is the parent's size times the anchor span, plus sizeDelta. The pivot goes to the
// matching point between the anchors, plus anchoredPosition. For StretchedWithAMargin the size is
// (200 - 20, 100 - 10) = (180, 90), the pivot is at (270, 480), and half the size back from there
// is (180, 435). For TopRightCorner the pivot is at (370 - 5, 530 - 5) = (365, 525), and the whole
// size back from there is (315, 505).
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

// The node has no parent at all, so its anchors are measured on the 540×960 screen. With anchor
// and pivot both at the lower right, the left edge is at 540 - 40 = 500.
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
    // The leaf's anchors are resolved against the canvas, the nearest ancestor that has a
    // rectangle. Were the group's position added, the box would start at (1010, 1010).
    SceneNode* leaf = test::Box("Leaf", group, {10, 10}, {5, 5});
    ExpectRect(leaf->GetComponent<RectTransform>()->ScreenRect(), {10, 10}, {5, 5});
}

// The node's own turn and scale act on the box after layout, with the pivot as the fixed point.
// Here that is the centre, (270, 480).
TEST(RectTransform, NodeTurnAndScaleApplyAboutThePivot) {
    test::UiWorld world;
    SceneNode* arrow = SceneNode::Create("Arrow", world.canvas);
    auto* rt = arrow->AddComponent<RectTransform>();
    rt->sizeDelta = {100, 20};  // centred on the screen, pointing right
    arrow->SetLocalEulerAngles({0, 0, 90});
    ExpectRect(rt->ScreenRect(), {260, 430}, {20, 100});
    // The first point lies in the turned box only. The second lies in the box as it was before the
    // turn, from x 220 to 320, so a hit test that ignored the turn would fail on both.
    EXPECT_TRUE(rt->ContainsScreenPoint({270, 520}));
    EXPECT_FALSE(rt->ContainsScreenPoint({310, 480}));
    // Corners keep their identity when the box turns: corner 0 starts at (-50, -10) from the
    // pivot, and a quarter turn takes it to (10, -50), which is (280, 430) on the screen.
    const auto corners = rt->ScreenCorners();
    EXPECT_NEAR(corners[0].x, 280, 1e-3f) << "bottom-left corner turned counter-clockwise";
    EXPECT_NEAR(corners[0].y, 430, 1e-3f);

    arrow->SetLocalEulerAngles({0, 0, 0});
    arrow->SetLocalScale({2, 0.5f, 1});
    // About the centre, 100×20 becomes 200×10, so the lower-left corner is at (270 - 100, 480 -
    // 5).
    ExpectRect(rt->ScreenRect(), {170, 475}, {200, 10});
    // With x scaled to 0 the box has no width and its transform has no inverse, yet the hit test
    // must still answer, even for a point at the pivot.
    arrow->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(rt->ContainsScreenPoint({270, 480})) << "a box scaled to nothing holds nothing";
}

// SetScreenPosition works back from a screen point to anchoredPosition. The anchor is the panel's
// top-right corner, (300, 300), so (150, 420) is an offset of (-150, 120).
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

// One screen size and canvas setting, with the scale factor they must give against the 540×960
// reference.
struct ScaleCase {
    int width, height;
    CanvasScaleMode mode;
    float match;
    float expected;
};

// With match 0 only the width counts, with 1 only the height. In between, the two ratios are
// blended as powers: at 0.5, widths of ×2 and heights of ×½ give √2 × √½ = 1, where a plain
// average would give 1.25.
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
        // Set in each case, though only the ConstantPixelSize row expects it back. The other rows
        // show that this field has no say when the canvas scales with the screen.
        canvas->scaleFactor = 1.5f;
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-5f) << c.width << "x" << c.height;
    }
    // Screen is static and outlives each world. The checks above are EXPECTs, which don't leave
    // the test, so these lines are reached even after a failure.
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
    // The factor is 1080 / 540 = 2, and it applies to the offset as well as the size.
    ExpectRect(corner->GetComponent<RectTransform>()->ScreenRect(), {20, 40}, {200, 100});
    // A full-width bar stays full width in pixels.
    auto* bar = SceneNode::Create("Bar", world.canvas)->AddComponent<RectTransform>();
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    bar->sizeDelta = {0, 30};
    // The anchors span the canvas, so the width follows the screen and is not 1080 doubled. The
    // height of 30 units becomes 60 pixels, and the top edge stays at 1920, which puts the bottom
    // at 1860.
    ExpectRect(bar->ScreenRect(), {0, 1860}, {1080, 60});
    Screen::width = 540;
    Screen::height = 960;
}

// --- positions of interface nodes ------------------------------------------------------------

// A 1080×1920 screen with a canvas that scales to the 540×960 reference: one canvas unit is
// two pixels.
struct DoubleScaleWorld : UiWorld {
    DoubleScaleWorld() {
        Screen::width = 1080;
        Screen::height = 1920;
        canvas->GetComponent<Canvas>()->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    }
    ~DoubleScaleWorld() {
        Screen::width = 540;
        Screen::height = 960;
    }
};

// Sets the size alone and leaves anchors and pivot at their defaults, so the node sits with its
// pivot in the middle of its parent until a test moves it.
SceneNode* Centred(const std::string& name, SceneNode* parent, glm::vec2 size) {
    SceneNode* node = SceneNode::Create(name, parent);
    node->AddComponent<RectTransform>()->sizeDelta = size;
    return node;
}

// Follows one point through its three forms: the screen position, the local position measured from
// the parent's pivot, and the anchoredPosition measured from the anchors.
TEST(InterfacePosition, PositionIsThePivotOnTheScreenInPixelsFromTheBottomLeft) {
    test::UiWorld world;
    SceneNode* icon = Centred("Icon", world.canvas, {40, 40});
    auto* rt = icon->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};  // anchored at the screen's lower-left corner
    rt->anchoredPosition = {100, 200};
    EXPECT_TRUE(Near(icon->Position(), {100, 200, 0}));
    // Locally: canvas units from the canvas's pivot, the middle of the 540×960 screen.
    EXPECT_TRUE(Near(icon->LocalPosition(), {100 - 270, 200 - 480, 0}));

    // The anchor is the screen's corner and the scale is 1, so anchoredPosition equals the screen
    // point. The local point is (400 - 270, 50 - 480).
    icon->SetPosition({400, 50, 7});
    EXPECT_NEAR(rt->anchoredPosition.x, 400, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, 50, 1e-3f);
    EXPECT_TRUE(Near(icon->Position(), {400, 50, 7}));
    EXPECT_TRUE(Near(icon->LocalPosition(), {130, -430, 7})) << "z is the node's own, not placed";
    const UiRect box = rt->ScreenRect();
    EXPECT_NEAR(box.Center().x, 400, 1e-3f);
    EXPECT_NEAR(box.Center().y, 50, 1e-3f);

    // The move is added to the position in force, (400, 50, 7), and the z of 7 survives it.
    icon->Translate({-10, 5, 0});
    EXPECT_TRUE(Near(icon->Position(), {390, 55, 7}));
}

// Reading multiplies the offset from the canvas's middle, (540, 960), by 2. Writing must divide by
// 2 again, so (100, 100) is stored as (-220, -430).
TEST(InterfacePosition, APositionReadAfterACanvasScaleGivesPixels) {
    DoubleScaleWorld world;
    SceneNode* icon = Centred("Icon", world.canvas, {40, 40});
    icon->GetComponent<RectTransform>()->anchoredPosition = {10, 20};
    EXPECT_TRUE(Near(icon->Position(), {540 + 20, 960 + 40, 0}));
    EXPECT_TRUE(Near(icon->LocalPosition(), {10, 20, 0})) << "local positions stay in canvas units";

    icon->SetPosition({100, 100, 0});
    EXPECT_NEAR(icon->GetComponent<RectTransform>()->anchoredPosition.x, (100 - 540) / 2.0f, 1e-3f);
    EXPECT_NEAR(icon->GetComponent<RectTransform>()->anchoredPosition.y, (100 - 960) / 2.0f, 1e-3f);
    EXPECT_TRUE(Near(icon->Position(), {100, 100, 0}));
}

// The joystick: its ring is put at the touch, its knob moved relative to the ring.
TEST(InterfacePosition, NestedRectsPlaceThroughEveryParentTurnAndScale) {
    DoubleScaleWorld world;
    SceneNode* ring = Centred("Ring", world.canvas, {100, 100});
    SceneNode* knob = Centred("Knob", ring, {30, 30});

    // The ring is placed in pixels and the knob in canvas units from the ring's pivot, so a knob
    // at local zero is exactly on the touch.
    ring->SetPosition({300, 400, 0});
    knob->SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(Near(knob->Position(), {300, 400, 0}));
    knob->SetLocalPosition({18.5f, 0, 0});
    EXPECT_TRUE(Near(knob->Position(), {300 + 37, 400, 0})) << "18.5 canvas units are 37 pixels";

    // Turned a quarter counter-clockwise, the ring's +x points up the screen.
    ring->SetLocalEulerAngles({0, 0, 90});
    // Only the parent was turned, so the knob's local position stays as it was while its screen
    // point swings round to 37 pixels above the ring's centre.
    EXPECT_TRUE(Near(knob->Position(), {300, 437, 0}, 1e-2f));
    EXPECT_TRUE(Near(knob->LocalPosition(), {18.5f, 0, 0}));
    // 40 pixels left of the ring's centre is 20 units along the ring's +y.
    knob->SetPosition({260, 400, 0});
    // The pixel offset (-40, 0) is (-20, 0) in canvas units, and taking the ring's quarter turn
    // back out gives (0, 20).
    EXPECT_TRUE(Near(knob->LocalPosition(), {0, 20, 0}, 1e-3f));
    const UiRect box = knob->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(box.Center().x, 260, 1e-2f);
    EXPECT_NEAR(box.Center().y, 400, 1e-2f);
    // 30 units are 60 pixels. The knob turns with the ring, but a square turned by a quarter still
    // has the same width.
    EXPECT_NEAR(box.size.x, 60, 1e-2f);
}

// Local positions start at the parent's pivot, while anchoredPosition starts at the anchors. With
// these at opposite corners of the panel the two differ by (200, 200).
TEST(InterfacePosition, LocalPositionIsRelativeToTheParentsPivot) {
    test::UiWorld world;
    SceneNode* panel = test::Box("Panel", world.canvas, {100, 100}, {200, 200});  // pivot at (0, 0)
    SceneNode* badge = Centred("Badge", panel, {20, 20});
    auto* rt = badge->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    EXPECT_TRUE(Near(badge->LocalPosition(), {200, 200, 0})) << "the panel's top-right corner";
    EXPECT_TRUE(Near(badge->Position(), {300, 300, 0}));
    badge->SetLocalPosition({50, 20, 0});
    // The local point (50, 20) less the anchor point (200, 200) gives (-150, -180). On the screen
    // it is (50, 20) from the panel's corner at (100, 100).
    EXPECT_NEAR(rt->anchoredPosition.x, -150, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, -180, 1e-3f);
    EXPECT_TRUE(Near(badge->Position(), {150, 120, 0}));
}

TEST(InterfacePosition, AMovedElementIsHitWhereItWasPutAndNoLongerWhereItWas) {
    test::UiWorld world;
    Button* button = world.MakeButton("Icon", {100, 100}, {50, 50});  // pivot at its lower-left
    Graphic* face = button->Node().GetComponent<Graphic>();
    // Shows that the point hits before the move. Without this, the later miss at the same point
    // would prove nothing.
    ASSERT_EQ(UiSystem::Raycast({125, 125}), face);
    button->Node().SetPosition({400, 700, 0});
    // No frame runs between the move and these raycasts, so hit testing must use the new place at
    // once. The pivot is the lower-left corner, so the middle is at (425, 725).
    EXPECT_EQ(UiSystem::Raycast({425, 725}), face);
    EXPECT_EQ(UiSystem::Raycast({125, 125}), nullptr);

    // Through the whole input path: a tap at the old point does nothing, at the new one clicks.
    world.Play(R"({"events": [{"frame": 2, "tap": [125, 125]}, {"frame": 6, "tap": [425, 725]}]})");
    // Five frames take in the tap on the old place but stop short of the one at frame 6, so the
    // two taps are judged separately.
    world.Steps(5);
    EXPECT_TRUE(world.clicks.empty());
    world.Steps(5);
    EXPECT_EQ(world.clicks, std::vector<std::string>{"Icon"});
}

// The track writes the local position, in canvas units from the parent's pivot, so its keys are
// scaled like any other local position.
TEST(InterfacePosition, APositionTrackMovesTheElementOnTheScreen) {
    DoubleScaleWorld world;
    SceneNode* icon = Centred("Icon", world.canvas, {40, 40});
    // The raycasts at the end need a graphic on the node to hit.
    icon->AddComponent<Image>();
    auto* anim = world.canvas->AddComponent<Animation>();
    anim->AddClip(test::ClipFrom(R"({"name": "Fly", "length": 1, "tracks": [{"path": "Icon",
        "property": "position", "keys": [[0, [0, 0, 0]], [1, [100, 50, 0]]]}]})"));
    anim->Play();
    world.Steps(1, 0.25f);  // the clip's first frame: time 0
    // Half way the track gives (50, 25) units, which is (100, 50) pixels from the middle of the
    // screen.
    world.Steps(2, 0.25f);  // time 0.5
    EXPECT_TRUE(Near(icon->Position(), {540 + 100, 960 + 50, 0})) << "half way, 2 pixels a unit";
    // Three more frames go past the one-second end, where the element must hold the last key,
    // (100, 50). The picture is 80 pixels wide, so after moving (200, 100) pixels it no longer
    // covers its starting point.
    world.Steps(3, 0.25f);
    EXPECT_TRUE(Near(icon->Position(), {540 + 200, 960 + 100, 0}));
    EXPECT_NE(UiSystem::Raycast({740, 1060}), nullptr);
    EXPECT_EQ(UiSystem::Raycast({540, 960}), nullptr) << "no longer where it started";
}

// With true, the screen point is held and the local one recomputed: (50, 50) less Right's pivot at
// (300, 500) is (-250, -450). With false, the local point is held, and since Left's pivot is at
// the screen's corner the same numbers become the screen point.
TEST(InterfacePosition, ReparentingKeepsTheScreenPointOrTheLocalPoint) {
    test::UiWorld world;
    SceneNode* left = test::Box("Left", world.canvas, {0, 0}, {100, 100});
    SceneNode* right = test::Box("Right", world.canvas, {300, 500}, {100, 100});
    SceneNode* icon = Centred("Icon", left, {10, 10});  // at the middle of Left: (50, 50)
    EXPECT_TRUE(Near(icon->Position(), {50, 50, 0}));
    icon->SetParent(right, true);
    EXPECT_TRUE(Near(icon->Position(), {50, 50, 0}));
    EXPECT_TRUE(Near(icon->LocalPosition(), {-250, -450, 0}));
    icon->SetParent(left, false);
    EXPECT_TRUE(Near(icon->LocalPosition(), {-250, -450, 0}));
    EXPECT_TRUE(Near(icon->Position(), {-250, -450, 0}));
}

// Instantiate takes the same choice as SetParent. With false, the copy sits in Right as the
// original sits in Left, in the middle.
TEST(InterfacePosition, ACopyKeepsItsScreenPointWhenAskedTo) {
    test::UiWorld world;
    SceneNode* left = test::Box("Left", world.canvas, {0, 0}, {100, 100});
    SceneNode* right = test::Box("Right", world.canvas, {300, 500}, {100, 100});
    SceneNode* icon = Centred("Icon", left, {10, 10});
    SceneNode* kept = world.engine.Instantiate(*icon, right, true);
    EXPECT_TRUE(Near(kept->Position(), {50, 50, 0}));
    SceneNode* local = world.engine.Instantiate(*icon, right, false);
    EXPECT_TRUE(Near(local->Position(), {350, 550, 0})) << "the middle of Right";
}

TEST(InterfacePosition, ANodeWhoseRectTransformIsGoneHasItsOwnPositionAgain) {
    test::UiWorld world;
    SceneNode* icon = Centred("Icon", world.canvas, {10, 10});
    icon->SetLocalPosition({5, 6, 0});
    auto* rt = icon->GetComponent<RectTransform>();
    // Anchor and canvas pivot are both in the middle, so while the RectTransform is there the
    // local position and anchoredPosition are the same.
    EXPECT_NEAR(rt->anchoredPosition.x, 5, 1e-3f);
    world.engine.Destroy(rt);
    icon->SetLocalPosition({1, 2, 3});  // the RectTransform no longer places the node
    // Checked before and after a frame, so the result may not depend on when the destroyed
    // component is actually taken off the node.
    EXPECT_TRUE(Near(icon->LocalPosition(), {1, 2, 3}));
    world.Steps(1);
    EXPECT_TRUE(Near(icon->LocalPosition(), {1, 2, 3}));
    // The canvas's middle, (270, 480), is no longer added.
    EXPECT_TRUE(Near(icon->Position(), {1, 2, 3}));
}

TEST(InterfacePosition, APointThatIsNotANumberMovesNothing) {
    test::UiWorld world;
    SceneNode* icon = Centred("Icon", world.canvas, {10, 10});
    icon->SetPosition({20, 30, 0});
    // One bad component voids the whole point: the finite 1 beside the NaN, or beside the
    // infinity, must not be applied either.
    icon->SetPosition({std::nanf(""), 1, 0});
    icon->SetLocalPosition({1, INFINITY, 0});
    EXPECT_TRUE(Near(icon->Position(), {20, 30, 0}));
}

}  // namespace
}  // namespace mf
